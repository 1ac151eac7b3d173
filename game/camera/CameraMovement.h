// The camera rig: after every frame it eases after the runner at a fixed offset; its CameraRef
// eases between prepared views (default, death); blend-list objects are switched around obstacles
// and at the end of the course.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/sched/routine.h"

namespace dash {

class Camera;

class CameraMovement : public Component {
 public:
  static Ref<CameraMovement> instance;

  Ref<Transform> Player;
  std::vector<Ref<Transform>> obstacle_Blendlists;
  Ref<GameObject> initialBlendList;
  Vec3 diff{0};
  bool followPlayer = false;

  void Start() override;
  void LateUpdate() override;

  void StopFollow() { followPlayer = false; }
  void changeDiff();
  void AllowFollow(bool resetChildCam, bool ischangeDiff);
  void ShowDefaultView();
  void ShowDeathCameraView();
  void EnableCameraPositionEnd();
  void EnableEndCameraMovement();

 private:
  REGISTRY_FRIEND(CameraMovement);

  void ResetCameraChild();
  void SetBlendList(size_t index, bool active);
  void HideAll();
  Routine LerpToTranform(Ref<Transform> lerpObject, Ref<Transform> target, float lerpSpeed);

  Ref<Camera> camera;
  Vec3 initialPos{0};
  Vec3 initialPlayerDiff{0};
  Ref<Transform> OrignalCameraTransform;
  Ref<Transform> DeathCameraViewTransform;
  Ref<Transform> CameraRef;
  float CameraViewSwitchSpeed = 2;
};

}  // namespace dash
