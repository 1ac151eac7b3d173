/*
 * Couples a tapping bar to the runner's climb and decides when the runner falls. Each Update may
 * start a delayed fall check from the previous reading, then takes a new one, raises the best fill
 * if a tap lifted the bar, and sets the animation speed.
 */
#include "game/minigames/RampClimbGameManager.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "game/flow/GameManager.h"

namespace dash {

// For example, 0.4 gives 0.7, 0.6 gives 0.6 and 0.9 gives 1.
float RampClimbGameManager::ClimbSpeed(float fill) {
  if (fill <= 0.5f) return 0.7f;
  if (fill > 0.8f) return 1;
  return fill;
}

void RampClimbGameManager::SetFillingBar(Image* bar) { FillingBarImage = bar; }
void RampClimbGameManager::SetPlayerAnim(Animator* anim) { PlayerAnim = anim; }

void RampClimbGameManager::Update() { ValidatePlayerMovement(); }

void RampClimbGameManager::ValidatePlayerMovement() {
  // barFillPercentage is still last frame's reading here.
  if (CheckIfPlayerLeftTapping && barFillPercentage > 0 && barFillPercentage < FallThreshhold) {
    StartRoutine(CheckIfPlayerHasLeftFastTapping());
    // Allows one check at a time; otherwise each frame below the best would start another. The
    // check sets it again if the runner survives.
    CheckIfPlayerLeftTapping = false;
  }
  Image* bar = FillingBarImage.Get();
  if (!bar) {
    Log::Error("RampClimbGameManager on " + GetGameObject().Name() + ": FillingBarImage is not set");
    return;
  }
  barFillPercentage = bar->FillAmount();
  // Readings of 0.3, 0.29 and 0.39 count one tap, at the last, which makes 0.39 the best.
  const bool tapped = lastReading >= 0 && barFillPercentage > lastReading;
  lastReading = barFillPercentage;
  if (tapped && barFillPercentage > FallThreshhold) FallThreshhold = barFillPercentage;
  if (Animator* anim = PlayerAnim.Get()) anim->SetFloat("rampClimbSpeed", ClimbSpeed(barFillPercentage));
}

Routine RampClimbGameManager::CheckIfPlayerHasLeftFastTapping() {
  co_await WaitSeconds{0.5f};
  // Both values are read after the wait, so taps made during it can save the runner. With a best
  // of 0.6, a fill of 0.57 survives and 0.5 falls.
  if (FallThreshhold > barFillPercentage + 0.05f) {
    if (GameManager* manager = GetEngine().FindObjectOfType<GameManager>()) {
      manager->RagdollDeath();
    } else {
      Log::Error("RampClimbGameManager on " + GetGameObject().Name() + ": no GameManager in the scene to drop the runner");
    }
    HideUI();
    GetGameObject().SetActive(false);
  } else {
    CheckIfPlayerLeftTapping = true;
  }
}

REGISTER_COMPONENT(RampClimbGameManager) {
  type.Base<MiniGameBase>()
      .Field("FillingBarImage", &RampClimbGameManager::FillingBarImage)
      .Required()
      .Field("barFillPercentage", &RampClimbGameManager::barFillPercentage)
      .Field("PlayerAnim", &RampClimbGameManager::PlayerAnim)
      .Field("FallThreshhold", &RampClimbGameManager::FallThreshhold)
      .Field("CheckIfPlayerLeftTapping", &RampClimbGameManager::CheckIfPlayerLeftTapping);
}

}  // namespace dash
