// The camera rig. Three things place the view, each on its own:
//  - following: after every frame, while followPlayer is on, the rig eases towards a point 7.5 m
//    behind the runner at the offset measured at the start (diff);
//  - view easing: CameraRef eases its local pose towards a view transform (default, death, or a
//    view handed over by a course volume); every view switch stops all of the rig's routines, which
//    also cancels pending blend-list switch-offs;
//  - blend-list objects: eight prepared objects in obstacle_Blendlists (obstacle view, running
//    view, course-end position, course-end movement, salmon ladder, ladder landing, death on the
//    ladder, death in the pipe), switched on around obstacles and mostly off again after a moment.
// For the salmon ladder the rig can be re-based to the camera's height without the camera moving.
// The main camera sits on the rig's first child. A missing reference is logged and its step skipped.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/sched/routine.h"

namespace dash {

class Camera;

class CameraMovement : public Component {
 public:
  // Roles of the entries of obstacle_Blendlists, by index.
  enum BlendList : size_t {
    ObstacleView = 0,
    RunningView = 1,
    CourseEndPosition = 2,
    CourseEndMovement = 3,
    SalmonLadder = 4,
    LadderLanding = 5,
    LadderDeath = 6,
    PipeDeath = 7,
    BlendListCount = 8,
  };

  // The rig of the current scene, set before its first frame.
  static Ref<CameraMovement> instance;

  Ref<Transform> Player;
  std::vector<Ref<Transform>> obstacle_Blendlists;
  Ref<GameObject> initialBlendList;
  Vec3 diff{0};  // runner position minus rig position; x and y give the follow offset
  bool followPlayer = false;

  void Start() override;
  void LateUpdate() override;

  // Following.
  void StopFollow() { followPlayer = false; }
  void StartFollowPlayer();
  void changeDiff();
  void AllowFollow(bool resetChildCam, bool ischangeDiff);

  // Views: each stops every routine of the rig before the new easing starts.
  void ShowNewCameraView(Ref<Transform> newCameraView, bool CamerafollowsPlayer, float lerpSpeed);
  void ShowDefaultView();
  void ShowDeathCameraView();

  // Blend-list switching.
  void EnableCameraMotion();
  void DisableCameraMotion();
  void EnableCameraMotionForSalmonLadder();
  void DisableCameraMotionForSalmonLadder();
  void EnableCameraMotionForLadderland();
  void EnableCamMotionPipeDie();
  void EnableCamMotionLadderDie();
  void EnableCameraPositionEnd();
  void EnableEndCameraMovement();
  void DisableCameraMotionFirst();

  // Undoes the salmon-ladder re-basing; nothing unless the rig is re-based.
  void ResetCamParentPos();

  // Read-only views of private state, for the course elements' tests and tools.
  bool IsLadder() const { return isLadder; }
  const Vec3& InitialPos() const { return initialPos; }
  Camera* GetCamera() const;

 private:
  REGISTRY_FRIEND(CameraMovement);

  void DisableFirstCamera();
  void HideAll();
  Routine LerpToTranform(Ref<Transform> lerpObject, Ref<Transform> target, float lerpSpeed);
  Routine disableCurrentBlendList(float delay, Ref<GameObject> obj, std::function<void()> OnComplete);

  // Switches entry `index` on or off; a missing entry is logged and skipped.
  void SetBlendList(size_t index, bool active, std::string_view caller);
  // Starts the switch-off of entry `index` after `delay` seconds, then `OnComplete` if given.
  void SwitchOffLater(size_t index, float delay, std::function<void()> OnComplete = {});
  // Every entry off, then entry `index` on for `seconds`.
  void ShowOnlyFor(size_t index, float seconds, std::string_view caller);
  void StartViewEasing(const Ref<Transform>& target, float lerpSpeed, std::string_view caller, std::string_view targetName);
  void ResetCameraChild(std::string_view caller);
  // The salmon-ladder re-basing: moves the rig to `height` keeping the camera child's world pose.
  void MoveRigKeepingCamera(float height, std::string_view caller);
  void SalmonLadderRebase();
  void LogMissing(std::string_view caller, std::string_view reference) const;

  Ref<Camera> _camera;
  Vec3 initialPos{0};
  Vec3 initialPlayerDiff{0};
  bool isLadder = false;
  Ref<Transform> OrignalCameraTransform;
  Ref<Transform> DeathCameraViewTransform;
  Ref<Transform> CameraRef;
  float CameraViewSwitchSpeed = 2;
};

}  // namespace dash
