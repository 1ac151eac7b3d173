#include "game/minigames/SwingGameManager.h"

#include "engine/anim/animator.h"
#include "engine/core/debug_draw.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/flow/GameManager.h"
#include "game/minigames/HingeJointUnit.h"
#include "game/minigames/SwingRing.h"

namespace dash {

void SwingGameManager::Start() {
  if (Transform* player = PlayerRef.Get()) {
    playerRigidBody = player->GetGameObject().GetComponent<Rigidbody>();
  } else {
    Log::Error("SwingGameManager on " + GetGameObject().Name() + ": PlayerRef is not set");
  }
}

void SwingGameManager::SetBool(const char* name, bool value) const {
  if (Animator* animator = PlayerRef ? PlayerRef->GetGameObject().GetComponent<Animator>() : nullptr) {
    animator->SetBool(name, value);
  }
}

void SwingGameManager::SetTrigger(const char* name) const {
  if (Animator* animator = PlayerRef ? PlayerRef->GetGameObject().GetComponent<Animator>() : nullptr) {
    animator->SetTrigger(name);
  }
}

void SwingGameManager::ShowSlider(bool shown) const {
  if (Slider* slider = SwingSliderUIRef.Get()) slider->GetGameObject().SetActive(shown);
}

void SwingGameManager::Update() {
  const Input* input = GetEngine().GetModule<Input>();
  if (input && input->TouchCount() == 1 && input->GetTouch(0).phase == TouchPhase::Stationary) OnSliderDragged(false);
}

// --- catching a ring ---------------------------------------------------------------------------

void SwingGameManager::OnNewSwingGrabbed(HingeJointUnit* newSwing) {
  if (!newSwing) return;
  SetBool("swingHangIdle", true);
  SetTrigger("inPlaceHung");
  ShowSlider(true);
  if (Transform* player = PlayerRef.Get()) {
    player->SetParent(&newSwing->GetTransform(), true);
    player->SetEulerAngles({0, 0, 0});
    StartRoutine(LerpPlayerRotationToHangingPose());
  }
  if (Rigidbody* body = playerRigidBody.Get()) {
    body->SetUseGravity(false);
    body->SetKinematic(true);
  }
  OnNewHingeGrabbed(newSwing);
}

void SwingGameManager::OnNewHingeGrabbed(HingeJointUnit* newSwing) {
  ToggleSwingBehaviour(false);
  SetBool("swingBack", false);
  SetBool("swingForward", false);
  SetBool("swingHangIdle", true);
  CurrentlyGrabbedHingeRef = newSwing ? newSwing->GetGameObject().GetComponent<Rigidbody>() : nullptr;
  SwingRing::Push(CurrentlyGrabbedHingeRef, SwingRing::kCatchTorque);
}

Routine SwingGameManager::LerpPlayerRotationToHangingPose() {
  const Vec3 targetPosition = kHangingOffset;
  co_await SwingRing::BlendToHangingPose(&GetEngine(), PlayerRef, targetPosition);
}

// --- the slider and the pumping ----------------------------------------------------------------

void SwingGameManager::OnSliderDragged(bool flag) {
  if (flag) {
    isDraggingSlider = true;
    ToggleSwingBehaviour(true);
    if (GameManager* game = GetEngine().FindObjectOfType<GameManager>()) game->ShowDragUI(false);
    return;
  }
  if (isDraggingSlider) StartRoutine(DelayedSliderDragRealeasedCheck());
  isDraggingSlider = false;
}

Routine SwingGameManager::DelayedSliderDragRealeasedCheck() {
  co_await WaitSeconds{1};
  if (isDraggingSlider) co_return;
  Log::Error("stop Swinging");
  ToggleSwingBehaviour(false);
}

void SwingGameManager::ToggleSwingBehaviour(bool flag) {
  SetBool("swing", flag);
  if (flag && !swingModeActive) StartRoutine(SwingPhysicsBehaviour());
  if (!flag) swingModeActive = false;
}

void SwingGameManager::UpdateVignette(float maxAngularVelocityAchieved) {
  const bool held = CurrentlyGrabbedHingeRef.Get() != nullptr;
  SwingRing::SetVignette(GreenVignetteImage,
                         SwingRing::VignetteAlpha(held, SwingRing::SpinX(CurrentlyGrabbedHingeRef), maxAngularVelocityAchieved));
}

Routine SwingGameManager::SwingPhysicsBehaviour() {
  SetBool("swingHangIdle", false);
  swingModeActive = true;
  float swingDelay = SwingRing::kFirstSwingDelay;
  float maxAngularVelocityAchieved = 0;
  while (true) {
    if (!swingModeActive) {
      SetBool("swingHangIdle", true);
      co_return;
    }
    maxAngularVelocityAchieved = SwingRing::SpinX(CurrentlyGrabbedHingeRef);
    SwingRing::Push(CurrentlyGrabbedHingeRef, -forceValue);
    SetBool("swingBack", false);
    SetBool("swingForward", true);
    CurrentSwingDirection = {-1, 0, 0};
    UpdateVignette(maxAngularVelocityAchieved);
    co_await WaitSeconds{swingDelay};

    SwingRing::Push(CurrentlyGrabbedHingeRef, forceValue);
    SetBool("swingForward", false);
    SetBool("swingBack", true);
    CurrentSwingDirection = {-1, 0, 0};
    UpdateVignette(maxAngularVelocityAchieved);
    swingDelay = SwingRing::LowerDelay(swingDelay);
    maxAngularVelocityAchieved = SwingRing::SpinX(CurrentlyGrabbedHingeRef);
    co_await WaitSeconds{swingDelay};
  }
}

void SwingGameManager::OnSwingSliderMoved() { PerformSwing(); }

void SwingGameManager::PerformSwing() {
  const float value = SwingSliderUIRef ? SwingSliderUIRef->Value() : 0.0f;
  SwingRing::Push(CurrentlyGrabbedHingeRef, -forceValue * value);
  CurrentSwingDirection = {-value, 0, 0};
}

// --- letting go --------------------------------------------------------------------------------

void SwingGameManager::OnSwingSliderReleased() { SwingReleasedBehaviour(); }

void SwingGameManager::SwingReleasedBehaviour() {
  SetBool("swingForward", false);
  SetBool("swingBack", false);
  SetBool("swingHangIdle", false);
  SetTrigger("barOff");
  ToggleSwingBehaviour(false);
  ShowSlider(false);
  if (Transform* player = PlayerRef.Get()) player->SetParent(nullptr, true);
  Rigidbody* body = playerRigidBody.Get();
  if (body) {
    body->SetKinematic(false);
    body->SetUseGravity(true);
  }
  SwingRing::ReleaseImpulse(body, CurrentlyGrabbedHingeRef, CurrentSwingDirection.x, SwingJumpForce);
}

void SwingGameManager::ToggleHingeJointsCollider(bool flag) {
  for (const Ref<HingeJointUnit>& ring : AllHingeJoints) {
    if (BoxCollider* box = ring ? ring->GetGameObject().GetComponent<BoxCollider>() : nullptr) box->SetEnabled(flag);
  }
}

void SwingGameManager::OnDrawGizmos(DebugDraw& draw) {
  if (RespawnPoint) draw.SolidCube(RespawnPoint->Position(), Vec3(0.5f), {0, 1, 0, 1});
}

REGISTER_COMPONENT(SwingGameManager) {
  type.Field("PlayerRef", &SwingGameManager::PlayerRef)
      .Field("SwingJumpForce", &SwingGameManager::SwingJumpForce)
      .Field("playerRigidBody", &SwingGameManager::playerRigidBody)
      .Field("CurrentlyGrabbedHingeRef", &SwingGameManager::CurrentlyGrabbedHingeRef)
      .Field("AllHingeJoints", &SwingGameManager::AllHingeJoints)
      .Field("CurrentSwingDirection", &SwingGameManager::CurrentSwingDirection)
      .Field("forceValue", &SwingGameManager::forceValue)
      .Field("swingModeActive", &SwingGameManager::swingModeActive)
      .Field("isDraggingSlider", &SwingGameManager::isDraggingSlider)
      .Field("SwingSliderUIRef", &SwingGameManager::SwingSliderUIRef)
      .Field("GreenVignetteImage", &SwingGameManager::GreenVignetteImage)
      .Field("RespawnPoint", &SwingGameManager::RespawnPoint)
      .Operation("OnSliderDragged", &SwingGameManager::OnSliderDragged)
      .Operation("OnSwingSliderMoved", &SwingGameManager::OnSwingSliderMoved)
      .Operation("OnSwingSliderReleased", &SwingGameManager::OnSwingSliderReleased)
      .Operation("PerformSwing", &SwingGameManager::PerformSwing)
      .Operation("ToggleSwingBehaviour", &SwingGameManager::ToggleSwingBehaviour)
      .Operation("ToggleHingeJointsCollider", &SwingGameManager::ToggleHingeJointsCollider);
}

}  // namespace dash
