// An interface element that slides back and forth along its local x (`isMove`) or shakes its scale
// once, each time it is activated, and then hides its parent panel after `secondsToDisable`. In the
// swing it can show the drag controls as it hides (the drag hint). A sliding element goes back to
// where it stood before its first frame when it is deactivated.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"

namespace dash {

class CustomTween : public Component {
 public:
  bool shouldDisable = true;
  bool isMove = false;
  float movePositionX = 0;  // local x the slide moves to
  bool shouldShowDragUI = false;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void PlayMotion();

 private:
  REGISTRY_FRIEND(CustomTween);
  void disableObject();

  float secondsToDisable = 1;  // 0 or less: the parent is never hidden
  bool AnimateOnEnable = true;
  Vec3 pos{0, 0, 0};  // world position recorded before the first frame
};

}  // namespace dash
