/*
 * Prepares the level for an obstacle when the runner enters the volume. OnTriggerEnter() sets the
 * camera view, records the current mini-game, switches the camera motion and then stops or slows
 * the runner, while TogglePanel() follows later through the scheduler. A missing camera rig or
 * CharacterMovement is logged and only the steps that need it are skipped.
 */
#include "game/minigames/EnableMiniGameScript.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/camera/CameraMovement.h"
#include "game/player/CharacterMovement.h"

namespace dash {

namespace {

void ReportMissing(const Component& volume, std::string_view what) {
  Log::Error("EnableMiniGameScript on " + volume.GetGameObject().Name() + ": " + std::string(what) +
             "; that step is skipped");
}

}  // namespace

void EnableMiniGameScript::OnTriggerEnter(Collider& other) {
  GameObject& entering = other.GetGameObject();
  if (!entering.CompareTag("Player")) return;

  // The camera's obstacle work: a fixed view of the volume's own, or its follow flag.
  if (CameraMovement* rig = GetEngine().FindObjectOfType<CameraMovement>()) {
    // A view transform takes the follow flag and lerp speed along with it. Without one only the
    // follow flag changes, and lerpSpeed has no effect.
    if (NewCameraViewTransform) {
      rig->ShowNewCameraView(NewCameraViewTransform, cameraFollowsPlayer, lerpSpeed);
    } else {
      rig->followPlayer = cameraFollowsPlayer;
    }
  } else {
    ReportMissing(*this, "the level has no camera rig");
  }

  // Set before the steps below and read elsewhere: HingeJointUnit, for one, uses it to decide
  // which manager hears about a grabbed ring.
  Globals::CurrentMiniGame = nameOftheGame;

  CharacterMovement* runner = entering.GetComponent<CharacterMovement>();
  if (!runner) ReportMissing(*this, "the runner " + entering.Name() + " has no CharacterMovement");
  // This is the rig that registered itself as the instance, looked up separately from the scene
  // search above, so either lookup can fail and be reported without the other.
  CameraMovement* camera = CameraMovement::instance.Get();
  if (!camera) ReportMissing(*this, "no camera rig has started (CameraMovement.instance)");

  if (nameOftheGame == Globals::miniGame::salmon) {
    // The trigger reset and the hand collider do not depend on shouldDeativate: an exit volume of
    // the salmon ladder performs them as well.
    if (Animator* animator = entering.GetComponent<Animator>()) animator->ResetTrigger("hung");
    if (runner) runner->EnableHandCollider();
    if (camera) {
      if (shouldDeativate) {
        camera->DisableCameraMotionForSalmonLadder();
      } else {
        camera->EnableCameraMotionForSalmonLadder();
      }
    }
  } else if (camera) {
    if (shouldDeativate) {
      camera->DisableCameraMotion();
    } else {
      camera->EnableCameraMotion();
    }
  }

  if (shouldStop && runner) runner->StopMovement();

  GetEngine().GetScheduler().DelayedCall(kPanelToggleDelay, [this] { TogglePanel(); }, {.guard = this});

  // slowValue replaces the runner's speed outright and is not a multiplier: the default 0.1 means
  // a moveSpeed of 0.1, whatever it was before.
  if (slow && runner) runner->moveSpeed = slowValue;
}

void EnableMiniGameScript::TogglePanel() {
  // Without a panel the method ends here, so the volume also stays active whatever
  // shouldDeactiveSelf says.
  if (!miniGameUI) return;
  // The toggle goes by what is really visible: a panel that is on itself but sits under an
  // inactive parent counts as hidden and is set active.
  miniGameUI->SetActive(!miniGameUI->ActiveInHierarchy());
  GetGameObject().SetActive(!shouldDeactiveSelf);
}

void EnableMiniGameScript::OnTriggerStay(Collider& other) {
  if (!changeToStartPos || !other.GetGameObject().CompareTag("Player")) return;
  // Worked out and deliberately not applied: the runner is not moved to the volume. The factor of
  // 5, clamped to 1, makes the blend the volume's own position.
  constexpr float kBlendFactor = 5;
  const Vec3 runnerPosition = other.GetGameObject().GetTransform().Position();
  startPosBlend = runnerPosition + (GetTransform().Position() - runnerPosition) * Clamp01(kBlendFactor);
}

REGISTER_COMPONENT(EnableMiniGameScript) {
  type.Field("nameOftheGame", &EnableMiniGameScript::nameOftheGame)
      .Field("shouldDeativate", &EnableMiniGameScript::shouldDeativate)
      .Field("shouldStop", &EnableMiniGameScript::shouldStop)
      .Field("miniGameUI", &EnableMiniGameScript::miniGameUI)
      .Field("slow", &EnableMiniGameScript::slow)
      .Field("slowValue", &EnableMiniGameScript::slowValue)
      .Field("shouldDeactiveSelf", &EnableMiniGameScript::shouldDeactiveSelf)
      .Field("changeToStartPos", &EnableMiniGameScript::changeToStartPos)
      .Field("cameraFollowsPlayer", &EnableMiniGameScript::cameraFollowsPlayer)
      .Field("NewCameraViewTransform", &EnableMiniGameScript::NewCameraViewTransform)
      .Field("lerpSpeed", &EnableMiniGameScript::lerpSpeed);
}

}  // namespace dash
