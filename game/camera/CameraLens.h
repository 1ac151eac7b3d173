// The main camera's own object, below the rig's view mount (the rig's first child, which the view
// easing moves). After every frame it takes the mount's pose and blends it towards each blend-list
// shot that has weight, in list order (the initial view last), so following, view easing and the
// blend-list shots each do their part without writing over one another. With no shot on it sits
// exactly on the mount.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace dash {

class CameraMovement;
class CameraShot;

class CameraLens : public Component {
 public:
  void Start() override;
  void LateUpdate() override;

 private:
  // Advances `shotObject`'s shot (if it has one) and blends the pose towards it.
  void BlendTowards(GameObject* shotObject, float seconds, Vec3& position, Quat& rotation, bool& moved);

  Ref<CameraMovement> rig;
};

}  // namespace dash
