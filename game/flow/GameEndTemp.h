// Parks whatever enters it at a fixed height, facing forward, and sets its run trigger.
#pragma once

#include "engine/core/component.h"

namespace dash {

class GameEndTemp : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace dash
