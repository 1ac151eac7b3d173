// Drag steering in the pipe, on the runner: while a finger is down, a horizontal drag of more than
// 0.5 on the "Mouse X" axis in one frame (5 reference pixels) sets the runner's sideways drift to
// 0.8 units per second towards that side and tells the drag bars. Enabled only in the pipe (the
// runner's StartShear); disabling it hides the instruction panel and the drag bars.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"

namespace dash {

class SwipeMiniGameScript : public Component {
 public:
  static constexpr float kDragAxisThreshold = 0.5f;  // "Mouse X" per frame that counts as a drag
  static constexpr float kSteeredDrift = 0.8f;       // units per second

  Ref<GameObject> miniGameUI;
  Ref<GameObject> dragBarPanel;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  REGISTRY_FRIEND(SwipeMiniGameScript);
};

}  // namespace dash
