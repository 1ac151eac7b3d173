// A crowd member whose animation controller the level data leaves disabled: it starts moving 0,
// 1, 2 or 3 whole seconds after the level starts, so that a crowd comes alive in up to four waves.
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"

namespace dash {

class CrowdAnimatonDelayRandomizer : public Component {
 public:
  void Start() override;

 private:
  REGISTRY_FRIEND(CrowdAnimatonDelayRandomizer);
  void StartAnimator();
};

}  // namespace dash
