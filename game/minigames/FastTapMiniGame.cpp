/*
 * Turns taps into bar fill and keeps track of whether they have paused. OnTap raises the bar and
 * restarts the CheckforTapDelay countdown; when that runs out it sets TapDelayEnded, which Update
 * passes to the shared drain to speed it up. In scenes 0 and 1 the same events also reach the
 * runner: OnEnable calls DecreaseSpeed and a pause calls SetFallAnim.
 */
#include "game/minigames/FastTapMiniGame.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "game/minigames/FastTapBar.h"
#include "game/player/CharacterMovement.h"

namespace dash {

CharacterMovement* FastTapMiniGame::Runner() const {
  CharacterMovement* runner = player ? player->GetComponent<CharacterMovement>() : nullptr;
  if (!runner) Log::Error("FastTapMiniGame on " + GetGameObject().Name() + ": player has no CharacterMovement");
  return runner;
}

bool FastTapMiniGame::PhysicalRamp() const {
  const int scene = GetEngine().ActiveSceneIndex();
  return scene == 0 || scene == 1;
}

void FastTapMiniGame::Start() {
  // Runs once, so showing the control again does not empty the bar.
  if (Image* bar = progressBar.Get()) bar->SetFillAmount(0);
}

void FastTapMiniGame::OnEnable() {
  if (PhysicalRamp()) {
    if (CharacterMovement* runner = Runner()) runner->DecreaseSpeed();
  }
  if (invisbleWall) invisbleWall->SetActive(true);
  if (InstructionsHolder) InstructionsHolder->SetActive(true);
}

void FastTapMiniGame::Update() {
  if (Image* bar = progressBar.Get()) {
    FastTapBar::Drain(*bar, decreaseDelta, TapDelayEnded, GetEngine().GetTime().Delta());
  }
}

void FastTapMiniGame::OnTap() {
  CharacterMovement* runner = Runner();
  // Tested before anything changes: a refused tap neither raises the bar nor postpones the pause.
  if (!runner || !runner->canTakeFastTap) return;
  // Cancels the countdown of the previous tap. With tapDelayEnd 0.5, taps at 0 s and 0.4 s give a
  // pause at 0.9 s; without the stop, the first countdown would report one at 0.5 s.
  StopAllRoutines();
  TapDelayEnded = false;
  StartRoutine(CheckforTapDelay());
  FastTapBar::SpawnFeedback(*this, feedbackCopies, touchFeedback.Get(), touchFeedbackParent.Get());
  if (Image* bar = progressBar.Get()) bar->SetFillAmount(bar->FillAmount() + increaseDelta);
  if (InstructionsHolder) InstructionsHolder->SetActive(false);
}

Routine FastTapMiniGame::CheckforTapDelay() {
  co_await WaitSeconds{tapDelayEnd};
  if (PhysicalRamp()) {
    if (CharacterMovement* runner = Runner()) runner->SetFallAnim();
  }
  TapDelayEnded = true;
}

REGISTER_COMPONENT(FastTapMiniGame) {
  type.Field("decreaseDelta", &FastTapMiniGame::decreaseDelta)
      .Field("increaseDelta", &FastTapMiniGame::increaseDelta)
      .Field("progressBar", &FastTapMiniGame::progressBar)
      .Field("tapDelayEnd", &FastTapMiniGame::tapDelayEnd)
      .Field("player", &FastTapMiniGame::player)
      .Required()
      .Field("invisbleWall", &FastTapMiniGame::invisbleWall)
      .Field("touchFeedback", &FastTapMiniGame::touchFeedback)
      .Field("touchFeedbackParent", &FastTapMiniGame::touchFeedbackParent)
      .Field("InstructionsHolder", &FastTapMiniGame::InstructionsHolder)
      .Field("TapDelayEnded", &FastTapMiniGame::TapDelayEnded)
      .Operation("OnTap", &FastTapMiniGame::OnTap);
}

}  // namespace dash
