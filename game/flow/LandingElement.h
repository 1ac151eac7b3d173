// Receives the runner after a swing or a jump and puts it back into running a second later.
#pragma once

#include "engine/core/component.h"

namespace dash {

class LandingElement : public Component {
 public:
  bool setDefaultCameraView = false;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace dash
