/*
 * Moves the camera on separate levels: LateUpdate draws the rig after the runner, while a routine
 * eases the local pose of CameraRef towards a chosen view, so both can run at once. A third group
 * of methods switches blend-list objects on and off, some after a delay. Start measures the offset
 * `diff` that following relies on and remembers the starting height for undoing the salmon-ladder
 * re-basing. The view methods stop all routines before easing, which also ends delayed switch-offs
 * still waiting.
 */
#include "game/camera/CameraMovement.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/player/CharacterMovement.h"

namespace dash {

Ref<CameraMovement> CameraMovement::instance;

namespace {

// Following eases 5.5 of the remaining way per second towards a point this far behind the runner.
constexpr float kFollowRate = 5.5f;
// Following uses this fixed distance along z; the z part of `diff` plays no role.
constexpr float kFollowDistance = 7.5f;
constexpr float kFollowSideShift = 0.2f;
// The view easing ends once both differences, measured before the latest step, are this small.
constexpr float kEasingThreshold = 0.0001f;

// The angle between two orientations in degrees, whatever Euler readings they give (359.9° and
// 0.1° are 0.2° apart). atan2 of the relative rotation's halves stays exact for tiny angles.
float AngleBetween(const Quat& a, const Quat& b) {
  // The conjugate is the inverse only for unit quaternions, so both inputs must be normalized.
  const Quat relative = glm::conjugate(a) * b;
  const double vector = std::sqrt(double(relative.x) * relative.x + double(relative.y) * relative.y +
                                  double(relative.z) * relative.z);
  // A quaternion and its negative are the same orientation, so the sign of w is dropped. For a
  // quarter turn both halves are 0.7071: atan2 gives 45°, doubled 90°. With w at -0.7071 and no
  // abs it would read 270°.
  return static_cast<float>(glm::degrees(2.0 * std::atan2(vector, std::abs(double(relative.w)))));
}

}  // namespace

// Only reports. Each caller decides itself whether to return or carry on.
void CameraMovement::LogMissing(std::string_view caller, std::string_view reference) const {
  Log::Error("CameraMovement on '" + GetGameObject().Name() + "': " + std::string(caller) + ": no " +
             std::string(reference) + " set; that step is skipped");
}

Camera* CameraMovement::GetCamera() const { return _camera.Get(); }

void CameraMovement::Start() {
  instance = this;
  // The camera sits on the first child, or on the lens object below it.
  if (Transform* child = GetTransform().GetChild(0)) {
    _camera = child->GetGameObject().GetComponentInChildren<Camera>(true);
  }
  if (!_camera) LogMissing("set-up", "camera on the rig's first child");
  // ResetCamParentPos goes back to this height.
  initialPos = GetTransform().Position();
  if (Player) {
    // Replaces a `diff` loaded from the scene data; that value survives only when Player isn't
    // set.
    diff = Player->Position() - GetTransform().Position();
  } else {
    LogMissing("set-up", "Player");
  }
  // Kept apart because changeDiff overwrites `diff`, and AllowFollow can ask for the original
  // offset again.
  initialPlayerDiff = diff;
}

void CameraMovement::LateUpdate() {
  if (!followPlayer) return;
  Transform* player = Player.Get();
  if (!player) {
    // Reported once at set-up (or when the runner goes away); following waits for a runner.
    return;
  }
  const Vec3 p = player->Position();
  const Vec3 r = GetTransform().Position();
  // With the runner at (0, 0, 10) and the rig at (0, 5, 2) at set-up, `diff` is (0, -5, 8) and the
  // target is (0.2, 5, 2.5). The rig therefore moves a little even while the runner stands still.
  const Vec3 target(p.x - (diff.x - kFollowSideShift), p.y - diff.y, p.z - kFollowDistance);
  // A frame of 0.02 s covers 0.11 of the remaining way. The clamp makes frames longer than about
  // 0.18 s land on the target instead of overshooting it.
  GetTransform().SetPosition(r + (target - r) * Clamp01(GetEngine().GetTime().Delta() * kFollowRate));
}

// Following.

// The rig's first child is the view mount, whose rest pose is the default view (tilted down), not
// the rig's own pose: put back there, a reset after a death keeps the running view's tilt.
void CameraMovement::ResetCameraChild(std::string_view caller) {
  Transform* child = GetTransform().GetChild(0);
  if (!child) {
    LogMissing(caller, "camera child");
    return;
  }
  const Transform* rest = OrignalCameraTransform.Get();
  // Local values are copied, so the rest transform has to be expressed in the same space as the
  // child, relative to the rig. Without one the child goes to the rig's own pose; the quaternion's
  // first number is w, which makes it the identity.
  child->SetLocalPosition(rest ? rest->LocalPosition() : Vec3(0));
  child->SetLocalRotation(rest ? rest->LocalRotation() : Quat(1, 0, 0, 0));
}

// Leaves `diff` alone, so following resumes with the offset last in use.
void CameraMovement::StartFollowPlayer() {
  ResetCameraChild("StartFollowPlayer");
  followPlayer = true;
}

void CameraMovement::changeDiff() {
  if (!Player) {
    LogMissing("changeDiff", "Player");
    return;
  }
  // Taken from where the rig stands now, so following keeps the current height and, apart from the
  // side shift, the sideways distance.
  diff = Player->Position() - GetTransform().Position();
}

// The offset is settled before following is switched on. If changeDiff finds no Player, the old
// offset stays and following is enabled all the same.
void CameraMovement::AllowFollow(bool resetChildCam, bool ischangeDiff) {
  if (ischangeDiff) {
    changeDiff();
  } else {
    diff = initialPlayerDiff;
  }
  if (resetChildCam) ResetCameraChild("AllowFollow");
  followPlayer = true;
}

// Views.

void CameraMovement::StartViewEasing(const Ref<Transform>& target, float lerpSpeed, std::string_view caller,
                                     std::string_view targetName) {
  // When either reference is missing the camera stays where it is, but the caller has already
  // stopped the earlier easing and set `followPlayer`.
  if (!CameraRef) {
    LogMissing(caller, "CameraRef");
    return;
  }
  if (!target) {
    LogMissing(caller, targetName);
    return;
  }
  StartRoutine(LerpToTranform(CameraRef, target, lerpSpeed));
}

void CameraMovement::ShowNewCameraView(Ref<Transform> newCameraView, bool CamerafollowsPlayer, float lerpSpeed) {
  // Stopping comes first so that two easings never write the same local pose in turn.
  StopAllRoutines();
  followPlayer = CamerafollowsPlayer;
  StartViewEasing(newCameraView, lerpSpeed, "ShowNewCameraView", "view transform");
}

void CameraMovement::ShowDefaultView() {
  StopAllRoutines();
  followPlayer = true;
  StartViewEasing(OrignalCameraTransform, CameraViewSwitchSpeed, "ShowDefaultView", "OrignalCameraTransform");
}

void CameraMovement::ShowDeathCameraView() {
  // Following can stay on during the death view because the easing writes only the local pose of
  // CameraRef, not the rig's position.
  followPlayer = true;
  StopAllRoutines();
  StartViewEasing(DeathCameraViewTransform, CameraViewSwitchSpeed, "ShowDeathCameraView",
                  "DeathCameraViewTransform");
}

// The references are taken by value because the routine outlives the call that starts it; a
// reference parameter could dangle after the first wait.
Routine CameraMovement::LerpToTranform(Ref<Transform> lerpObject, Ref<Transform> target, float lerpSpeed) {
  float posDiff = 0;
  float rotDiff = 0;
  auto measure = [](const Transform& object, const Transform& view, float& position, float& rotation) {
    const Vec3 d = object.LocalPosition() - view.LocalPosition();
    // Squared, like the angle below, so the threshold of 0.0001 means 0.01 units of distance and
    // 0.01 degrees.
    position = glm::dot(d, d);
    // The angle is compared in world space while the steps below turn the local rotation. Both
    // reach zero together when the object and the view have parents of equal orientation.
    const float angle = AngleBetween(object.Rotation(), view.Rotation());
    rotation = angle * angle;
  };
  if (!lerpObject || !target) co_return;
  // Measured before the loop, so an object already at its view ends the routine without a step.
  measure(*lerpObject, *target, posDiff, rotDiff);
  // The test sees the differences measured before the latest step, so one more step follows once
  // they have fallen under the threshold.
  while (posDiff > kEasingThreshold || rotDiff > kEasingThreshold) {
    // Checked again on each pass, since either object may have been destroyed during the wait.
    if (!lerpObject || !target) {
      LogMissing("view easing", "view transform (it went away while easing)");
      co_return;
    }
    measure(*lerpObject, *target, posDiff, rotDiff);
    // A share of what remains, not of the whole way: speed 2 at 0.05 s covers a tenth each frame.
    // The steps shrink and may never arrive exactly, which is why the loop ends on a threshold.
    const float t = Clamp01(GetEngine().GetTime().Delta() * lerpSpeed);
    lerpObject->SetLocalPosition(Lerp(lerpObject->LocalPosition(), target->LocalPosition(), t));
    const Quat from = lerpObject->LocalRotation();
    Quat to = target->LocalRotation();
    // Both signs stand for the same orientation. With a negative dot product the blend would turn
    // the long way round, so the nearer sign is chosen.
    if (glm::dot(from, to) < 0) to = -to;
    // A weighted sum of unit quaternions is shorter than 1 (about 0.92 halfway through a 90°
    // turn), so it is normalized before use.
    lerpObject->SetLocalRotation(glm::normalize(from * (1 - t) + to * t));
    co_await EndOfFrame{};
  }
}

// Blend lists.

void CameraMovement::SetBlendList(size_t index, bool active, std::string_view caller) {
  // An index past the end and an empty entry are treated alike: logged and skipped, so a level may
  // lack some shots.
  if (index >= obstacle_Blendlists.size() || !obstacle_Blendlists[index]) {
    LogMissing(caller, "obstacle_Blendlists entry " + std::to_string(index));
    return;
  }
  obstacle_Blendlists[index]->GetGameObject().SetActive(active);
}

void CameraMovement::SwitchOffLater(size_t index, float delay, std::function<void()> OnComplete) {
  // A missing entry was reported when it was to be switched on; the completion still runs.
  Ref<GameObject> obj;
  if (index < obstacle_Blendlists.size() && obstacle_Blendlists[index]) {
    // The object is picked now, not after the delay, so later changes to the list don't redirect
    // the switch-off.
    obj = &obstacle_Blendlists[index]->GetGameObject();
  }
  StartRoutine(disableCurrentBlendList(delay, obj, std::move(OnComplete)));
}

Routine CameraMovement::disableCurrentBlendList(float delay, Ref<GameObject> obj, std::function<void()> OnComplete) {
  co_await WaitSeconds{delay};
  // The object may have been destroyed during the wait. The completion doesn't depend on it and
  // runs anyway.
  if (GameObject* object = obj.Get()) object->SetActive(false);
  if (OnComplete) OnComplete();
}

void CameraMovement::HideAll() {
  for (size_t i = 0; i < obstacle_Blendlists.size(); ++i) SetBlendList(i, false, "HideAll");
}

// The obstacle list is on for 0.3 s only. After that both lists are off, unless another call has
// switched one on.
void CameraMovement::EnableCameraMotion() {
  SetBlendList(ObstacleView, true, "EnableCameraMotion");
  SetBlendList(RunningView, false, "EnableCameraMotion");
  SwitchOffLater(ObstacleView, 0.3f);
}

void CameraMovement::DisableCameraMotion() {
  SetBlendList(RunningView, true, "DisableCameraMotion");
  SetBlendList(ObstacleView, false, "DisableCameraMotion");
  SwitchOffLater(RunningView, 0.3f);
}

void CameraMovement::EnableCameraMotionForSalmonLadder() {
  // Following would pull the rig back to the runner's height offset and undo the re-basing.
  followPlayer = false;
  SetBlendList(SalmonLadder, true, "EnableCameraMotionForSalmonLadder");
  SetBlendList(RunningView, false, "EnableCameraMotionForSalmonLadder");
  // The re-basing runs as the completion, 0.3 s later, right after the ladder list is switched
  // off.
  SwitchOffLater(SalmonLadder, 0.3f, [this] { SalmonLadderRebase(); });
}

void CameraMovement::DisableCameraMotionForSalmonLadder() {
  SetBlendList(RunningView, true, "DisableCameraMotionForSalmonLadder");
  SetBlendList(SalmonLadder, false, "DisableCameraMotionForSalmonLadder");
  SwitchOffLater(RunningView, 0.3f);
}

// Everything is switched off first, including the wanted list, so no other shot competes with it.
// If it was already on, it goes off and on again.
void CameraMovement::ShowOnlyFor(size_t index, float seconds, std::string_view caller) {
  HideAll();
  SetBlendList(index, true, caller);
  SwitchOffLater(index, seconds);
}

void CameraMovement::EnableCameraMotionForLadderland() {
  ShowOnlyFor(LadderLanding, 0.2f, "EnableCameraMotionForLadderland");
}

void CameraMovement::EnableCamMotionPipeDie() { ShowOnlyFor(PipeDeath, 0.45f, "EnableCamMotionPipeDie"); }

void CameraMovement::EnableCamMotionLadderDie() { ShowOnlyFor(LadderDeath, 0.45f, "EnableCamMotionLadderDie"); }

// No delayed switch-off here: this list stays on until EnableEndCameraMovement hands over to the
// moving one.
void CameraMovement::EnableCameraPositionEnd() { SetBlendList(CourseEndPosition, true, "EnableCameraPositionEnd"); }

void CameraMovement::EnableEndCameraMovement() {
  SetBlendList(CourseEndPosition, false, "EnableEndCameraMovement");
  SetBlendList(CourseEndMovement, true, "EnableEndCameraMovement");
}

void CameraMovement::DisableCameraMotionFirst() {
  // Scheduled before the runner is looked up, so the first camera goes off even when there is no
  // one to start. The string has to match the operation name registered at the end.
  Invoke("DisableFirstCamera", 0.5f);
  CharacterMovement* runner = Player ? Player->GetGameObject().GetComponent<CharacterMovement>() : nullptr;
  if (!runner) {
    LogMissing("DisableCameraMotionFirst", Player ? "CharacterMovement on Player" : "Player");
    return;
  }
  runner->Run();
}

void CameraMovement::DisableFirstCamera() {
  if (!initialBlendList) {
    LogMissing("DisableFirstCamera", "initialBlendList");
    return;
  }
  initialBlendList->SetActive(false);
}

// Re-basing for the salmon ladder: the rig changes height, the camera stays where it is on screen.

void CameraMovement::MoveRigKeepingCamera(float height, std::string_view caller) {
  Transform& rig = GetTransform();
  const Vec3 rigPosition = rig.Position();
  Transform* child = rig.GetChild(0);
  if (!child) {
    LogMissing(caller, "camera child");
    // With no child to hold in place, the rig still takes the new height.
    rig.SetPosition({rigPosition.x, height, rigPosition.z});
    return;
  }
  // Moving the rig and putting the child back at its world pose is detaching and re-attaching it,
  // without the child losing its place as the rig's first child.
  const Vec3 childPosition = child->Position();
  // The world pose is read before the rig moves, because the move carries the child along.
  const Quat childRotation = child->Rotation();
  rig.SetPosition({rigPosition.x, height, rigPosition.z});
  child->SetPositionAndRotation(childPosition, childRotation);
}

void CameraMovement::SalmonLadderRebase() {
  Transform* child = GetTransform().GetChild(0);
  if (!child) {
    LogMissing("salmon-ladder re-basing", "camera child");
    return;
  }
  // Tells ResetCamParentPos that there is something to undo; without the flag it does nothing.
  isLadder = true;
  // The child's local height becomes the rig's world height. With an unrotated, unscaled rig at
  // height 1 and the child at local 4, the rig goes to 4, the child stays at world height 5 and
  // its local height becomes 1.
  MoveRigKeepingCamera(child->LocalPosition().y, "salmon-ladder re-basing");
}

void CameraMovement::ResetCamParentPos() {
  // Makes repeated calls harmless: only the first one after a re-basing moves the rig.
  if (!isLadder) return;
  MoveRigKeepingCamera(initialPos.y, "ResetCamParentPos");
  isLadder = false;
}

// The strings are the names by which fields and operations are found, so their spelling has to
// stay as it is even where it looks odd.
REGISTER_COMPONENT(CameraMovement) {
  type.Field("Player", &CameraMovement::Player)
      .Field("obstacle_Blendlists", &CameraMovement::obstacle_Blendlists)
      .Field("initialBlendList", &CameraMovement::initialBlendList)
      .Field("diff", &CameraMovement::diff)
      .Field("followPlayer", &CameraMovement::followPlayer)
      .Field("OrignalCameraTransform", &CameraMovement::OrignalCameraTransform)
      .Field("DeathCameraViewTransform", &CameraMovement::DeathCameraViewTransform)
      .Field("CameraRef", &CameraMovement::CameraRef)
      .Field("CameraViewSwitchSpeed", &CameraMovement::CameraViewSwitchSpeed)
      .Operation("StopFollow", &CameraMovement::StopFollow)
      .Operation("StartFollowPlayer", &CameraMovement::StartFollowPlayer)
      .Operation("changeDiff", &CameraMovement::changeDiff)
      .Operation("ShowDefaultView", &CameraMovement::ShowDefaultView)
      .Operation("ShowDeathCameraView", &CameraMovement::ShowDeathCameraView)
      .Operation("EnableCameraMotion", &CameraMovement::EnableCameraMotion)
      .Operation("DisableCameraMotion", &CameraMovement::DisableCameraMotion)
      .Operation("EnableCameraMotionForSalmonLadder", &CameraMovement::EnableCameraMotionForSalmonLadder)
      .Operation("DisableCameraMotionForSalmonLadder", &CameraMovement::DisableCameraMotionForSalmonLadder)
      .Operation("EnableCameraMotionForLadderland", &CameraMovement::EnableCameraMotionForLadderland)
      .Operation("EnableCamMotionPipeDie", &CameraMovement::EnableCamMotionPipeDie)
      .Operation("EnableCamMotionLadderDie", &CameraMovement::EnableCamMotionLadderDie)
      .Operation("EnableCameraPositionEnd", &CameraMovement::EnableCameraPositionEnd)
      .Operation("EnableEndCameraMovement", &CameraMovement::EnableEndCameraMovement)
      .Operation("DisableCameraMotionFirst", &CameraMovement::DisableCameraMotionFirst)
      .Operation("DisableFirstCamera", &CameraMovement::DisableFirstCamera)
      .Operation("ResetCamParentPos", &CameraMovement::ResetCamParentPos);
}

}  // namespace dash
