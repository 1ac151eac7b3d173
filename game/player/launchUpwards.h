// A volume that throws the runner upwards once as it enters: a continuous force for one physics
// step, so the runner gains upwardForce x step length / mass of upward speed.
#pragma once

#include "engine/core/component.h"

namespace dash {

class launchUpwards : public Component {
 public:
  float upwardForce = 0;  // newtons, for one physics step

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace dash
