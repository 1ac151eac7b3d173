// A box of the box-jump course: its trigger volume opens one timed window of the scene's box jump
// when the runner first enters it, then switches itself off.
#pragma once

#include "engine/core/component.h"

namespace dash {

class BoxUnit : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace dash
