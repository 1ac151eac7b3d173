#include "game/minigames/SwingChaseGameManager.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/minigames/HingeJointUnit.h"
#include "game/minigames/SwingRing.h"

namespace dash {

void SwingChaseGameManager::Start() {
  if (Transform* player = PlayerRef.Get()) {
    playerRigidBody = player->GetGameObject().GetComponent<Rigidbody>();
  } else {
    Log::Error("SwingChaseGameManager on " + GetGameObject().Name() + ": PlayerRef is not set");
  }
}

void SwingChaseGameManager::Initialize(bool showUI) {
  MiniGameBase::Initialize(showUI);
  GetEngine().GetScheduler().DelayedCall(
      kControlsDelaySeconds,
      [this] {
        if (GameObject* controls = ControlsUI.Get()) controls->SetActive(true);
      },
      {.guard = this});
}

Animator* SwingChaseGameManager::PlayerAnimator() const {
  return PlayerRef ? PlayerRef->GetGameObject().GetComponent<Animator>() : nullptr;
}

void SwingChaseGameManager::SetBool(const char* name, bool value) const {
  if (Animator* animator = PlayerAnimator()) animator->SetBool(name, value);
}

void SwingChaseGameManager::SetTrigger(const char* name) const {
  if (Animator* animator = PlayerAnimator()) animator->SetTrigger(name);
}

void SwingChaseGameManager::ShowSlider(bool shown) const {
  if (Slider* slider = SwingSliderUIRef.Get()) slider->GetGameObject().SetActive(shown);
}

void SwingChaseGameManager::Update() {
  const Slider* slider = SwingSliderUIRef.Get();
  if (!slider || !slider->GetGameObject().ActiveInHierarchy()) return;
  const Input* input = GetEngine().GetModule<Input>();
  if (input && input->TouchCount() == 1 && input->GetTouch(0).phase == TouchPhase::Stationary) OnSliderDragged(false);
}

// --- catching a ring ---------------------------------------------------------------------------

void SwingChaseGameManager::OnNewSwingGrabbed(HingeJointUnit* newSwing) {
  if (!newSwing) return;
  SetBool("swingForward", false);
  SetBool("swingBack", false);
  SetBool("hangIdle", true);
  if (Animator* animator = PlayerAnimator()) animator->applyRootMotion = false;
  ShowSlider(true);
  if (Transform* player = PlayerRef.Get()) {
    player->SetParent(&newSwing->GetTransform(), true);
    player->SetEulerAngles({0, 0, 0});
    // A ring without its hang point has logged that at set-up; the runner then stays where it
    // caught the ring.
    if (newSwing->PlayerPosition) StartRoutine(LerpPlayerRotationToHangingPose(newSwing->PlayerPosition));
  }
  if (Rigidbody* body = playerRigidBody.Get()) {
    body->SetUseGravity(false);
    body->SetKinematic(true);
  }
  OnNewHingeGrabbed(newSwing);
}

void SwingChaseGameManager::OnNewHingeGrabbed(HingeJointUnit* newSwing) {
  ToggleSwingBehaviour(false);
  SetBool("swingBack", false);
  SetBool("swingForward", false);
  SetBool("hangIdle", true);
  CurrentlyGrabbedHingeRef = newSwing ? newSwing->GetGameObject().GetComponent<Rigidbody>() : nullptr;
  SwingRing::Push(CurrentlyGrabbedHingeRef, SwingRing::kCatchTorque);
}

Routine SwingChaseGameManager::LerpPlayerRotationToHangingPose(Ref<Transform> target) {
  if (!target) co_return;
  const Vec3 targetPosition = target->LocalPosition();
  co_await SwingRing::BlendToHangingPose(&GetEngine(), PlayerRef, targetPosition);
}

// --- the slider and the pumping ----------------------------------------------------------------

void SwingChaseGameManager::OnSliderDragged(bool flag) {
  if (flag) {
    isDraggingSlider = true;
    ToggleSwingBehaviour(true);
    return;
  }
  if (isDraggingSlider) StartRoutine(DelayedSliderDragRealeasedCheck());
  isDraggingSlider = false;
}

Routine SwingChaseGameManager::DelayedSliderDragRealeasedCheck() {
  co_await WaitSeconds{1};
  if (isDraggingSlider) co_return;
  Log::Error("stop Swinging");
  ToggleSwingBehaviour(false);
}

void SwingChaseGameManager::ToggleSwingBehaviour(bool flag) {
  SetBool("swing", flag);
  if (flag && !swingModeActive) StartRoutine(SwingPhysicsBehaviour());
  if (!flag) swingModeActive = false;
}

float SwingChaseGameManager::ForwardVignetteAlpha(bool held, float spinX, float maxAchieved) {
  return held && spinX < -1 && maxAchieved <= -1.5f ? SwingRing::kVignetteAlpha : 0.0f;
}

Routine SwingChaseGameManager::SwingPhysicsBehaviour() {
  SetBool("hangIdle", false);
  swingModeActive = true;
  float swingDelay = SwingRing::kFirstSwingDelay;
  while (true) {
    if (!swingModeActive) {
      SetBool("hangIdle", true);
      co_return;
    }
    const bool held = CurrentlyGrabbedHingeRef.Get() != nullptr;
    maxAngularVelocityAchieved = SwingRing::SpinX(CurrentlyGrabbedHingeRef);
    SwingRing::Push(CurrentlyGrabbedHingeRef, -forceValue);
    SetBool("swingBack", false);
    SetBool("swingForward", true);
    CurrentSwingDirection = {-1, 0, 0};
    SwingRing::SetVignette(GreenVignetteImage,
                           ForwardVignetteAlpha(held, SwingRing::SpinX(CurrentlyGrabbedHingeRef), maxAngularVelocityAchieved));
    co_await WaitSeconds{swingDelay};

    const bool stillHeld = CurrentlyGrabbedHingeRef.Get() != nullptr;
    SwingRing::Push(CurrentlyGrabbedHingeRef, forceValue);
    SetBool("swingForward", false);
    SetBool("swingBack", true);
    maxAngularVelocityAchieved = SwingRing::SpinX(CurrentlyGrabbedHingeRef);
    CurrentSwingDirection = {-1, 0, 0};
    SwingRing::SetVignette(GreenVignetteImage, SwingRing::VignetteAlpha(stillHeld, SwingRing::SpinX(CurrentlyGrabbedHingeRef),
                                                                        maxAngularVelocityAchieved));
    swingDelay = SwingRing::LowerDelay(swingDelay);
    co_await WaitSeconds{swingDelay};
  }
}

void SwingChaseGameManager::OnSwingSliderMoved() { PerformSwing(); }

void SwingChaseGameManager::PerformSwing() {
  const float value = SwingSliderUIRef ? SwingSliderUIRef->Value() : 0.0f;
  SwingRing::Push(CurrentlyGrabbedHingeRef, -forceValue * value);
  CurrentSwingDirection = {-value, 0, 0};
}

// --- letting go --------------------------------------------------------------------------------

void SwingChaseGameManager::OnSwingSliderReleased() {
  // Back to 0 without telling the slider's listeners: a value-change call here would push with 0
  // and zero CurrentSwingDirection, and the release below would then never throw the runner.
  if (Slider* slider = SwingSliderUIRef.Get()) slider->SetValueWithoutNotify(0);
  ShowSlider(false);
  SwingReleasedBehaviour();
}

void SwingChaseGameManager::SwingReleasedBehaviour() {
  SetBool("swingForward", false);
  SetBool("swingBack", false);
  SetBool("swingHangIdle", false);
  SetTrigger("jumpFromHang");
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

void SwingChaseGameManager::ToggleHingeJointsCollider(bool flag) {
  for (const Ref<HingeJointUnit>& ring : AllHingeJoints) {
    if (BoxCollider* box = ring ? ring->GetGameObject().GetComponent<BoxCollider>() : nullptr) box->SetEnabled(flag);
  }
}

REGISTER_COMPONENT(SwingChaseGameManager) {
  type.Base<MiniGameBase>()
      .Field("PlayerRef", &SwingChaseGameManager::PlayerRef)
      .Field("SwingJumpForce", &SwingChaseGameManager::SwingJumpForce)
      .Field("playerRigidBody", &SwingChaseGameManager::playerRigidBody)
      .Field("CurrentlyGrabbedHingeRef", &SwingChaseGameManager::CurrentlyGrabbedHingeRef)
      .Field("AllHingeJoints", &SwingChaseGameManager::AllHingeJoints)
      .Field("CurrentSwingDirection", &SwingChaseGameManager::CurrentSwingDirection)
      .Field("forceValue", &SwingChaseGameManager::forceValue)
      .Field("swingModeActive", &SwingChaseGameManager::swingModeActive)
      .Field("isDraggingSlider", &SwingChaseGameManager::isDraggingSlider)
      .Field("SwingSliderUIRef", &SwingChaseGameManager::SwingSliderUIRef)
      .Field("GreenVignetteImage", &SwingChaseGameManager::GreenVignetteImage)
      .Field("maxAngularVelocityAchieved", &SwingChaseGameManager::maxAngularVelocityAchieved)
      .Operation("OnSliderDragged", &SwingChaseGameManager::OnSliderDragged)
      .Operation("OnSwingSliderMoved", &SwingChaseGameManager::OnSwingSliderMoved)
      .Operation("OnSwingSliderReleased", &SwingChaseGameManager::OnSwingSliderReleased)
      .Operation("PerformSwing", &SwingChaseGameManager::PerformSwing)
      .Operation("ToggleSwingBehaviour", &SwingChaseGameManager::ToggleSwingBehaviour)
      .Operation("ToggleHingeJointsCollider", &SwingChaseGameManager::ToggleHingeJointsCollider);
}

}  // namespace dash
