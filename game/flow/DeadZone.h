// A trigger volume that plays the runner's death animation and shows its miss notice.
#pragma once

#include "engine/core/component.h"

namespace dash {

class DeadZone : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace dash
