// Plays a particle effect each time the runner passes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/tracked.h"

namespace dash {

class ParticleSystem;

class PlayConfetti : public Component {
 public:
  Ref<ParticleSystem> confetti;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace dash
