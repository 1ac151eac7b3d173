// The volume at the runner's first hanging place on the salmon ladder: hangs the runner once, and
// again only after a death on the ladder has cleared `entered`.
#pragma once

#include "engine/core/component.h"

namespace dash {

class enableHanging : public Component {
 public:
  bool entered = false;  // the runner has been hung by this volume

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace dash
