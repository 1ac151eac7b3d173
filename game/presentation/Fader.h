// A fading, growing image: every frame it loses `speed` alpha and gains `speed` scale per second.
// Faded out, it is destroyed (the touch feedback) or starts over from nothing in opaque white (a
// pulse that never ends). Deactivation stops the fade where it is, and nothing starts it again.
#pragma once

#include "engine/core/component.h"
#include "engine/sched/routine.h"

namespace dash {

class Fader : public Component {
 public:
  float speed = 0;  // alpha lost and scale gained, per second
  bool willDestroy = true;

  void Start() override;
  void OnDisable() override;

 private:
  Routine FadeAway();
};

}  // namespace dash
