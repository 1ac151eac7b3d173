/*
 * Opens timed windows in which one button must be pressed. EnableControlsAsPerBehaviour sets the
 * clip's opening speed and starts TimeBasedJumpButtonBehaviour, which shows the valid button and
 * waits for the timer to drain. The press handler and that routine communicate through
 * KeepJumping: the routine clears it at the start, a valid press sets it, and its value after the
 * drain decides between swapping the buttons and TimerEmptied, which derived classes supply.
 */
#include "game/minigames/OneButtonMiniGame.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/flow/GameManager.h"
#include "game/flow/Globals.h"
#include "game/minigames/TimedButtons.h"

namespace dash {

GameManager* OneButtonMiniGame::Manager() const { return GetEngine().FindObjectOfType<GameManager>(); }

void OneButtonMiniGame::ShowWrongMove() const {
  if (WrongMoveGraphic) WrongMoveGraphic->SetActive(true);
}

void OneButtonMiniGame::EnableControlsAsPerBehaviour() {
  // A fallen runner's body sliding on into a window volume opens no more windows.
  if (GameManager* manager = Manager(); manager && manager->RunnerDown()) return;
  TimedButtons::SetAnimSpeed(GetEngine(), OpeningAnimSpeed());
  if (ControlsUI) ControlsUI->SetActive(true);
  StartRoutine(TimeBasedJumpButtonBehaviour());
}

Routine OneButtonMiniGame::TimeBasedJumpButtonBehaviour() {
  // Must be cleared for each window, or the press of the previous one would count for this one
  // too.
  KeepJumping = false;
  if (Image* timer = TimerImageRef.Get()) {
    timer->SetFillAmount(1);
    timer->GetGameObject().SetActive(true);
  }
  if (Button* valid = ValidJump_Button.Get()) {
    // The last valid press switched this animator off.
    if (Animator* pulse = valid->GetComponent<Animator>()) pulse->SetEnabled(true);
    valid->GetGameObject().SetActive(true);
  }
  if (InvalidJump_Button) InvalidJump_Button->GetGameObject().SetActive(false);
  co_await TimedButtons::DrainTimer(TimerImageRef, JumpTimerReductionMultipler);
  // Read only after DrainTimer has finished, so a press does not swap the buttons at once. With a
  // multiplier of 0.5 a full timer lasts 2 s, and a press at 0.5 s takes effect here when the wait
  // ends.
  if (KeepJumping) {
    if (ValidJump_Button) ValidJump_Button->GetGameObject().SetActive(false);
    if (InvalidJump_Button) InvalidJump_Button->GetGameObject().SetActive(true);
    if (TimerImageRef) TimerImageRef->GetGameObject().SetActive(false);
  } else {
    TimerEmptied();
  }
}

void OneButtonMiniGame::OnValidJumpButtonPressed() {
  TimedButtons::SetAnimSpeed(GetEngine(), 1);
  if (GameManager* manager = Manager()) manager->ShowPerfectPanel();
  // This is what saves the window: without it the routine would call TimerEmptied despite the
  // press.
  KeepJumping = true;
  if (Button* valid = ValidJump_Button.Get()) {
    if (Animator* pulse = valid->GetComponent<Animator>()) pulse->SetEnabled(false);
  }
  if (TimerImageRef) TimerImageRef->GetGameObject().SetActive(false);
  TimedButtons::ShowRightMove(GetEngine(), RightMoveGraphic.Get(), WrongMoveGraphic.Get());
}

REGISTER_COMPONENT(OneButtonMiniGame) {
  type.Base<MiniGameBase>()
      .Requires("ControlsUI")
      .Field("ValidJump_Button", &OneButtonMiniGame::ValidJump_Button)
      .Required()
      .Field("InvalidJump_Button", &OneButtonMiniGame::InvalidJump_Button)
      .Field("TimerImageRef", &OneButtonMiniGame::TimerImageRef)
      .Required()
      .Field("JumpTimerReductionMultipler", &OneButtonMiniGame::JumpTimerReductionMultipler)
      .Field("KeepJumping", &OneButtonMiniGame::KeepJumping)
      .Operation("EnableControlsAsPerBehaviour", &OneButtonMiniGame::EnableControlsAsPerBehaviour)
      .Operation("OnValidJumpButtonPressed", &OneButtonMiniGame::OnValidJumpButtonPressed)
      .Operation("OnInValidJumpButtonPressed", &OneButtonMiniGame::OnInValidJumpButtonPressed);
}

}  // namespace dash
