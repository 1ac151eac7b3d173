#include "game/camera/CameraMovement.h"

#include "engine/core/camera.h"
#include "engine/core/engine.h"

namespace dash {

Ref<CameraMovement> CameraMovement::instance;

void CameraMovement::Start() {
  instance = this;
  if (Transform* child = GetTransform().GetChild(0)) camera = child->GetGameObject().GetComponent<Camera>();
  initialPos = GetTransform().Position();
  if (Player) diff = Player->Position() - GetTransform().Position();
  initialPlayerDiff = diff;
}

void CameraMovement::LateUpdate() {
  if (!followPlayer || !Player) return;
  const Vec3 p = Player->Position();
  const Vec3 r = GetTransform().Position();
  const Vec3 target(p.x - (diff.x - 0.2f), p.y - diff.y, p.z - 7.5f);
  GetTransform().SetPosition(r + (target - r) * Clamp01(GetEngine().GetTime().Delta() * 5.5f));
}

void CameraMovement::changeDiff() {
  if (Player) diff = Player->Position() - GetTransform().Position();
}

void CameraMovement::ResetCameraChild() {
  if (Transform* child = GetTransform().GetChild(0)) {
    child->SetLocalPosition({0, 0, 0});
    child->SetLocalRotation(Quat(1, 0, 0, 0));
  }
}

void CameraMovement::AllowFollow(bool resetChildCam, bool ischangeDiff) {
  if (ischangeDiff) {
    changeDiff();
  } else {
    diff = initialPlayerDiff;
  }
  if (resetChildCam) ResetCameraChild();
  followPlayer = true;
}

void CameraMovement::ShowDefaultView() {
  StopAllRoutines();
  followPlayer = true;
  StartRoutine(LerpToTranform(CameraRef, OrignalCameraTransform, CameraViewSwitchSpeed));
}

void CameraMovement::ShowDeathCameraView() {
  followPlayer = true;
  StopAllRoutines();
  StartRoutine(LerpToTranform(CameraRef, DeathCameraViewTransform, CameraViewSwitchSpeed));
}

Routine CameraMovement::LerpToTranform(Ref<Transform> lerpObject, Ref<Transform> target, float lerpSpeed) {
  auto differences = [&](float& posDiff, float& rotDiff) {
    const Vec3 dp = lerpObject->LocalPosition() - target->LocalPosition();
    const Vec3 de = lerpObject->EulerAngles() - target->EulerAngles();
    posDiff = glm::dot(dp, dp);
    rotDiff = glm::dot(de, de);
  };
  if (!lerpObject || !target) co_return;
  float posDiff = 0, rotDiff = 0;
  differences(posDiff, rotDiff);
  while (posDiff > 0.0001f || rotDiff > 0.0001f) {
    if (!lerpObject || !target) co_return;
    differences(posDiff, rotDiff);
    const float t = Clamp01(GetEngine().GetTime().Delta() * lerpSpeed);
    lerpObject->SetLocalPosition(Lerp(lerpObject->LocalPosition(), target->LocalPosition(), t));
    Quat from = lerpObject->LocalRotation();
    Quat to = target->LocalRotation();
    if (glm::dot(from, to) < 0) to = -to;
    lerpObject->SetLocalRotation(glm::normalize(from * (1 - t) + to * t));
    co_await EndOfFrame{};
  }
}

void CameraMovement::SetBlendList(size_t index, bool active) {
  if (index < obstacle_Blendlists.size() && obstacle_Blendlists[index]) {
    obstacle_Blendlists[index]->GetGameObject().SetActive(active);
  }
}

void CameraMovement::HideAll() {
  for (size_t i = 0; i < obstacle_Blendlists.size(); ++i) SetBlendList(i, false);
}

void CameraMovement::EnableCameraPositionEnd() { SetBlendList(2, true); }

void CameraMovement::EnableEndCameraMovement() {
  SetBlendList(2, false);
  SetBlendList(3, true);
}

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
      .Operation("changeDiff", &CameraMovement::changeDiff)
      .Operation("ShowDefaultView", &CameraMovement::ShowDefaultView)
      .Operation("ShowDeathCameraView", &CameraMovement::ShowDeathCameraView)
      .Operation("EnableCameraPositionEnd", &CameraMovement::EnableCameraPositionEnd)
      .Operation("EnableEndCameraMovement", &CameraMovement::EnableEndCameraMovement);
}

}  // namespace dash
