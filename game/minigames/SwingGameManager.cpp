/*
 * Lets the runner hang from rings, pump them and let go, by running the handlers in SwingControls
 * over this manager's fields. The order is catch, pump, release: OnNewSwingGrabbed ties the runner
 * to a ring, a drag starts SwingPhysicsBehaviour, and OnSwingSliderReleased frees the runner.
 * Stopping goes through swingModeActive, which the routine tests once a cycle, so the pumping
 * doesn't end at once.
 */
#include "game/minigames/SwingGameManager.h"

#include "engine/core/debug_draw.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "game/flow/GameManager.h"
#include "game/minigames/SwingControls.h"
#include "game/minigames/SwingRing.h"

namespace dash {

void SwingGameManager::Start() { SwingControls::TakePlayerBody(*this, "SwingGameManager"); }

// Runs whether or not a ring is held. The first resting frame clears isDraggingSlider, so a finger
// that stays still starts just one delayed stop check.
void SwingGameManager::Update() { SwingControls::CheckRestingFinger(*this); }

// --- catching a ring ---------------------------------------------------------------------------

void SwingGameManager::OnNewSwingGrabbed(HingeJointUnit* newSwing) {
  if (!newSwing) return;
  SwingControls::SetBool(*this, "swingHangIdle", true);
  SwingControls::SetTrigger(*this, "inPlaceHung");
  SwingControls::ShowSlider(*this, true);
  SwingControls::HangFrom(*this, *newSwing);
  // The runner is already a child of the ring here, and the target is the same kHangingOffset for
  // each ring.
  if (PlayerRef) StartRoutine(LerpPlayerRotationToHangingPose());
  SwingControls::HoldStill(*this);
  OnNewHingeGrabbed(newSwing);
}

// Turns the pumping off before the new ring is stored, then gives that ring the catch push. A null
// ring leaves nothing held.
void SwingGameManager::OnNewHingeGrabbed(HingeJointUnit* newSwing) { SwingControls::HoldRing(*this, newSwing, "swingHangIdle"); }

Routine SwingGameManager::LerpPlayerRotationToHangingPose() {
  const Vec3 targetPosition = kHangingOffset;
  co_await SwingRing::BlendToHangingPose(&GetEngine(), PlayerRef, targetPosition);
}

// --- the slider and the pumping ----------------------------------------------------------------

void SwingGameManager::OnSliderDragged(bool flag) {
  // Only a call with true gets past this line, so the drag hint goes away when a drag begins and
  // not when it ends.
  if (!SwingControls::SliderDragged(*this, flag)) return;
  if (GameManager* game = GetEngine().FindObjectOfType<GameManager>()) game->ShowDragUI(false);
}

void SwingGameManager::ToggleSwingBehaviour(bool flag) { SwingControls::ToggleSwingBehaviour(*this, flag); }

// The argument is a spin reading taken earlier by the caller; the present spin is read here and
// both go into the alpha.
void SwingGameManager::UpdateVignette(float maxAngularVelocityAchieved) {
  const bool held = CurrentlyGrabbedHingeRef.Get() != nullptr;
  SwingRing::SetVignette(GreenVignetteImage,
                         SwingRing::VignetteAlpha(held, SwingRing::SpinX(CurrentlyGrabbedHingeRef), maxAngularVelocityAchieved));
}

Routine SwingGameManager::SwingPhysicsBehaviour() {
  SwingControls::SetBool(*this, "swingHangIdle", false);
  // Has to be true before the first wait, as ToggleSwingBehaviour starts another routine whenever
  // it finds it false.
  swingModeActive = true;
  float swingDelay = SwingRing::kFirstSwingDelay;
  float maxAngularVelocityAchieved = 0;
  while (true) {
    // A stop asked for in mid-cycle takes effect here, after the remaining push and waits of that
    // cycle.
    if (!swingModeActive) {
      SwingControls::SetBool(*this, "swingHangIdle", true);
      co_return;
    }
    // Taken before the forward push and used for both vignette updates of this cycle.
    maxAngularVelocityAchieved = SwingRing::SpinX(CurrentlyGrabbedHingeRef);
    SwingRing::Push(CurrentlyGrabbedHingeRef, -forceValue);
    SwingControls::SetBool(*this, "swingBack", false);
    SwingControls::SetBool(*this, "swingForward", true);
    CurrentSwingDirection = {-1, 0, 0};
    UpdateVignette(maxAngularVelocityAchieved);
    co_await WaitSeconds{swingDelay};

    // The opposite sign sends the ring back: a forceValue of 10 means -10 in the forward half and
    // 10 here.
    SwingRing::Push(CurrentlyGrabbedHingeRef, forceValue);
    SwingControls::SetBool(*this, "swingForward", false);
    SwingControls::SetBool(*this, "swingBack", true);
    CurrentSwingDirection = {-1, 0, 0};
    UpdateVignette(maxAngularVelocityAchieved);
    // The new delay already applies to the wait below and then to the next forward half.
    swingDelay = SwingRing::LowerDelay(swingDelay);
    maxAngularVelocityAchieved = SwingRing::SpinX(CurrentlyGrabbedHingeRef);
    co_await WaitSeconds{swingDelay};
  }
}

void SwingGameManager::OnSwingSliderMoved() { PerformSwing(); }

// The slider's value scales the push, so at 0 both the push and the stored direction are zero.
void SwingGameManager::PerformSwing() { SwingControls::PerformSwing(*this); }

// --- letting go --------------------------------------------------------------------------------

void SwingGameManager::OnSwingSliderReleased() { SwingReleasedBehaviour(); }

// LetGo takes the runner off the ring and ends kinematic mode before the throw, because an impulse
// doesn't move a kinematic body.
void SwingGameManager::SwingReleasedBehaviour() { SwingControls::LetGo(*this, "barOff"); }

// Acts on each ring in AllHingeJoints, with no exception for the held one.
void SwingGameManager::ToggleHingeJointsCollider(bool flag) { SwingControls::ToggleHingeJointsCollider(*this, flag); }

void SwingGameManager::OnDrawGizmos(DebugDraw& draw) {
  if (RespawnPoint) draw.SolidCube(RespawnPoint->Position(), Vec3(0.5f), {0, 1, 0, 1});
}

REGISTER_COMPONENT(SwingGameManager) {
  type.Field("PlayerRef", &SwingGameManager::PlayerRef)
      .Required()
      .Field("SwingJumpForce", &SwingGameManager::SwingJumpForce)
      .Field("playerRigidBody", &SwingGameManager::playerRigidBody)
      .Field("CurrentlyGrabbedHingeRef", &SwingGameManager::CurrentlyGrabbedHingeRef)
      .Field("AllHingeJoints", &SwingGameManager::AllHingeJoints)
      .Field("CurrentSwingDirection", &SwingGameManager::CurrentSwingDirection)
      .Field("forceValue", &SwingGameManager::forceValue)
      .Field("swingModeActive", &SwingGameManager::swingModeActive)
      .Field("isDraggingSlider", &SwingGameManager::isDraggingSlider)
      .Field("SwingSliderUIRef", &SwingGameManager::SwingSliderUIRef)
      .Required()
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
