// A volume at either end of the pipe: the runner entering it starts the sideways drift if it is
// off, and stops it if it is on, so one kind of volume serves both ends.
#pragma once

#include "engine/core/component.h"

namespace dash {

class MovementSheerInducer : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace dash
