// A solid element on the ramp: touching it ends the runner's slide-back pose without moving it,
// and taps count again.
#pragma once

#include "engine/core/component.h"

namespace dash {

class ResetIdlePose : public Component {
 public:
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace dash
