/*
 * Lets the runner swing on rings as a mini-game, mostly by running the shared handlers in
 * SwingControls over this manager's fields. A catch ties the runner to the ring and shows the
 * slider, a drag starts SwingPhysicsBehaviour, which pushes the ring to and fro, and the slider's
 * release lets go. swingModeActive is the routine's stop flag. CurrentSwingDirection is written by
 * the pumping and by PerformSwing and read at the release.
 */
#include "game/minigames/SwingChaseGameManager.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/minigames/SwingControls.h"
#include "game/minigames/SwingRing.h"

namespace dash {

// HoldStill and LetGo switch this body between hanging and physics, so it has to be found before
// the first catch.
void SwingChaseGameManager::Start() { SwingControls::TakePlayerBody(*this, "SwingChaseGameManager"); }

void SwingChaseGameManager::Initialize(bool showUI) {
  // showUI goes to the base alone; the delayed call shows the controls whatever its value.
  MiniGameBase::Initialize(showUI);
  GetEngine().GetScheduler().DelayedCall(
      kControlsDelaySeconds,
      [this] {
        if (GameObject* controls = ControlsUI.Get()) controls->SetActive(true);
      },
      {.guard = this});
}

// The resting-finger check runs only while the slider shows.
void SwingChaseGameManager::Update() {
  const Slider* slider = SwingSliderUIRef.Get();
  if (slider && slider->GetGameObject().ActiveInHierarchy()) SwingControls::CheckRestingFinger(*this);
}

// --- catching a ring ---------------------------------------------------------------------------

void SwingChaseGameManager::OnNewSwingGrabbed(HingeJointUnit* newSwing) {
  if (!newSwing) return;
  SwingControls::SetBool(*this, "swingForward", false);
  SwingControls::SetBool(*this, "swingBack", false);
  SwingControls::SetBool(*this, "hangIdle", true);
  // With root motion off, the hang animation can't carry the runner away from the ring.
  if (Animator* animator = SwingControls::PlayerAnimator(*this)) animator->applyRootMotion = false;
  SwingControls::ShowSlider(*this, true);
  // Comes before the blend, whose target is a local position, so that the runner is already a
  // child of the ring.
  SwingControls::HangFrom(*this, *newSwing);
  // A ring without its hang point has logged that at set-up; the runner then stays where it
  // caught the ring.
  if (PlayerRef && newSwing->PlayerPosition) StartRoutine(LerpPlayerRotationToHangingPose(newSwing->PlayerPosition));
  SwingControls::HoldStill(*this);
  // Stops any pumping, makes this the held ring and gives it the catch push.
  OnNewHingeGrabbed(newSwing);
}

void SwingChaseGameManager::OnNewHingeGrabbed(HingeJointUnit* newSwing) { SwingControls::HoldRing(*this, newSwing, "hangIdle"); }

Routine SwingChaseGameManager::LerpPlayerRotationToHangingPose(Ref<Transform> target) {
  if (!target) co_return;
  // Read once before the wait, so the blend keeps one fixed target.
  const Vec3 targetPosition = target->LocalPosition();
  co_await SwingRing::BlendToHangingPose(&GetEngine(), PlayerRef, targetPosition);
}

// --- the slider and the pumping ----------------------------------------------------------------

// Unlike the swing's, a drag here leaves the drag hint alone.
void SwingChaseGameManager::OnSliderDragged(bool flag) { SwingControls::SliderDragged(*this, flag); }

void SwingChaseGameManager::ToggleSwingBehaviour(bool flag) { SwingControls::ToggleSwingBehaviour(*this, flag); }

// Forward spin is negative. A held ring with both readings at -1.6 lights the vignette; with both
// at -1.2 it passes the first limit but not the second, and the result is 0.
float SwingChaseGameManager::ForwardVignetteAlpha(bool held, float spinX, float maxAchieved) {
  return held && spinX < -1 && maxAchieved <= -1.5f ? SwingRing::kVignetteAlpha : 0.0f;
}

Routine SwingChaseGameManager::SwingPhysicsBehaviour() {
  SwingControls::SetBool(*this, "hangIdle", false);
  // Set before the first wait, so that a further drag event finds it true and ToggleSwingBehaviour
  // doesn't start a second routine.
  swingModeActive = true;
  float swingDelay = SwingRing::kFirstSwingDelay;
  while (true) {
    // The flag is tested only here. Cleared during the forward wait, it still lets the back push
    // and its wait go by before the routine ends.
    if (!swingModeActive) {
      SwingControls::SetBool(*this, "hangIdle", true);
      co_return;
    }
    const bool held = CurrentlyGrabbedHingeRef.Get() != nullptr;
    // Read before the push and overwritten in each half, so it holds the latest reading and not a
    // running maximum.
    maxAngularVelocityAchieved = SwingRing::SpinX(CurrentlyGrabbedHingeRef);
    SwingRing::Push(CurrentlyGrabbedHingeRef, -forceValue);
    SwingControls::SetBool(*this, "swingBack", false);
    SwingControls::SetBool(*this, "swingForward", true);
    CurrentSwingDirection = {-1, 0, 0};
    SwingRing::SetVignette(GreenVignetteImage,
                           ForwardVignetteAlpha(held, SwingRing::SpinX(CurrentlyGrabbedHingeRef), maxAngularVelocityAchieved));
    co_await WaitSeconds{swingDelay};

    const bool stillHeld = CurrentlyGrabbedHingeRef.Get() != nullptr;
    SwingRing::Push(CurrentlyGrabbedHingeRef, forceValue);
    SwingControls::SetBool(*this, "swingForward", false);
    SwingControls::SetBool(*this, "swingBack", true);
    maxAngularVelocityAchieved = SwingRing::SpinX(CurrentlyGrabbedHingeRef);
    // The same -1 as in the forward half, so a release in either half hands over the same
    // direction unless the slider has moved since.
    CurrentSwingDirection = {-1, 0, 0};
    // The back half uses the rule shared with the swing, on a reading taken after the push call.
    SwingRing::SetVignette(GreenVignetteImage, SwingRing::VignetteAlpha(stillHeld, SwingRing::SpinX(CurrentlyGrabbedHingeRef),
                                                                        maxAngularVelocityAchieved));
    // Changed once a cycle, between the two waits, so the new delay serves this back half and the
    // next forward half.
    swingDelay = SwingRing::LowerDelay(swingDelay);
    co_await WaitSeconds{swingDelay};
  }
}

void SwingChaseGameManager::OnSwingSliderMoved() { PerformSwing(); }

// With forceValue 10 and the slider at 0.5, this pushes with -5 and stores a direction of -0.5.
void SwingChaseGameManager::PerformSwing() { SwingControls::PerformSwing(*this); }

// --- letting go --------------------------------------------------------------------------------

void SwingChaseGameManager::OnSwingSliderReleased() {
  // Back to 0 without telling the slider's listeners: a value-change call here would push with 0
  // and zero CurrentSwingDirection, and the release below would then never throw the runner.
  if (Slider* slider = SwingSliderUIRef.Get()) slider->SetValueWithoutNotify(0);
  // Also ends the resting-finger check, which Update makes only while the slider shows.
  SwingControls::ShowSlider(*this, false);
  SwingReleasedBehaviour();
}

void SwingChaseGameManager::SwingReleasedBehaviour() { SwingControls::LetGo(*this, "jumpFromHang"); }

// Rings that are gone or have no box collider are passed over.
void SwingChaseGameManager::ToggleHingeJointsCollider(bool flag) { SwingControls::ToggleHingeJointsCollider(*this, flag); }

// forceValue starts at 0, so the pumping has no strength until a value is set; the catch push
// doesn't depend on it.
REGISTER_COMPONENT(SwingChaseGameManager) {
  type.Base<MiniGameBase>()
      .Field("PlayerRef", &SwingChaseGameManager::PlayerRef)
      .Required()
      .Field("SwingJumpForce", &SwingChaseGameManager::SwingJumpForce)
      .Field("playerRigidBody", &SwingChaseGameManager::playerRigidBody)
      .Field("CurrentlyGrabbedHingeRef", &SwingChaseGameManager::CurrentlyGrabbedHingeRef)
      .Field("AllHingeJoints", &SwingChaseGameManager::AllHingeJoints)
      .Field("CurrentSwingDirection", &SwingChaseGameManager::CurrentSwingDirection)
      .Field("forceValue", &SwingChaseGameManager::forceValue)
      .Field("swingModeActive", &SwingChaseGameManager::swingModeActive)
      .Field("isDraggingSlider", &SwingChaseGameManager::isDraggingSlider)
      .Field("SwingSliderUIRef", &SwingChaseGameManager::SwingSliderUIRef)
      .Required()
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
