/*
 * Runs two timed windows one after the other, right then left, each drained by a routine while the
 * button handlers only leave a mark in KeepJumping. OpenWindow clears that flag, a valid press
 * sets it, and the routine reads it once the timer is empty to choose between going on and Failed.
 * Both sides share the one flag, so the windows must not overlap; the right routine starts the
 * left one only after its own has ended.
 */
#include "game/minigames/TwoButtonMiniGame.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/flow/GameManager.h"
#include "game/flow/Globals.h"
#include "game/minigames/TimedButtons.h"

namespace dash {

namespace {

// Switches the element's whole game object, not just the component; a missing element is skipped,
// so the optional invalid buttons need no checks at the calls.
void SetShown(Component* element, bool shown) {
  if (element) element->GetGameObject().SetActive(shown);
}

}  // namespace

GameManager* TwoButtonMiniGame::Manager() const { return GetEngine().FindObjectOfType<GameManager>(); }

void TwoButtonMiniGame::EnableControlsAsPerBehaviour() {
  // A fallen runner's body sliding on into a window volume opens no more windows.
  if (GameManager* manager = Manager(); manager && manager->RunnerDown()) return;
  // The clip is slowed before the window opens and stays slow until a valid press sets it back to
  // 1.
  TimedButtons::SetAnimSpeed(GetEngine(), Globals::MiniGameAnimSpeedReductionMultiplier);
  if (ControlsUI) ControlsUI->SetActive(true);
  StartRoutine(TimeBasedRightButtonBehaviour());
}

// Undoes what the last press or failure left behind: the timer is refilled and shown, the pulse
// runs again and the valid button takes presses. The flag must be cleared first, or a press from
// the window before would count for this one.
void TwoButtonMiniGame::OpenWindow(Button* valid, Button* invalid, Image* timer) {
  KeepJumping = false;
  if (timer) {
    timer->SetFillAmount(1);
    SetShown(timer, true);
  }
  if (valid) {
    if (Animator* pulse = valid->GetComponent<Animator>()) pulse->SetEnabled(true);
    SetShown(valid, true);
    valid->SetInteractable(true);
  }
  SetShown(invalid, false);
}

// A press does not cut the window short: the drain runs on to empty, so the left window comes at
// the same moment however early the press was. With a reduction of 0.5 per second the window lasts
// about 2 seconds; the rate must be above 0 for it to end.
Routine TwoButtonMiniGame::TimeBasedRightButtonBehaviour() {
  OpenWindow(ValidRightButton.Get(), InValidRightButton.Get(), RightButtonTimerImage.Get());
  co_await TimedButtons::DrainTimer(RightButtonTimerImage, JumpTimerReductionMultipler);
  if (!KeepJumping) {
    Failed();
    co_return;
  }
  // Past its window the side shows its invalid button in place of the valid one, so a late press
  // there counts as a wrong move.
  SetShown(ValidRightButton.Get(), false);
  SetShown(InValidRightButton.Get(), true);
  SetShown(RightButtonTimerImage.Get(), false);
  if (LeftWindowDelay() > 0) co_await WaitSeconds{LeftWindowDelay()};
  StartRoutine(TimeBasedLeftButtonBehaviour());
}

// Works like the right window, but nothing follows it: a press in time simply ends the sequence
// with the invalid button showing.
Routine TwoButtonMiniGame::TimeBasedLeftButtonBehaviour() {
  // The right press set the clip back to full speed; the left window slows it again.
  TimedButtons::SetAnimSpeed(GetEngine(), Globals::MiniGameAnimSpeedReductionMultiplier);
  OpenWindow(ValidLeftButton.Get(), InValidLeftButton.Get(), LeftButtonTimerImage.Get());
  co_await TimedButtons::DrainTimer(LeftButtonTimerImage, JumpTimerReductionMultipler);
  if (!KeepJumping) {
    Failed();
    co_return;
  }
  SetShown(ValidLeftButton.Get(), false);
  SetShown(InValidLeftButton.Get(), true);
  SetShown(LeftButtonTimerImage.Get(), false);
}

// Records the press and gives the praise, but leaves the running routine alone; the timer image is
// only hidden, and its drain still decides when the window ends.
void TwoButtonMiniGame::ValidPressed(Button* pressed, Image* timer) {
  TimedButtons::SetAnimSpeed(GetEngine(), 1);
  if (GameManager* manager = Manager()) manager->ShowPerfectPanel();
  KeepJumping = true;
  if (pressed) {
    if (Animator* pulse = pressed->GetComponent<Animator>()) pulse->SetEnabled(false);
  }
  SetShown(timer, false);
  TimedButtons::ShowRightMove(GetEngine(), RightMoveGraphic.Get(), WrongMoveGraphic.Get());
  if (pressed) pressed->SetInteractable(false);
}

void TwoButtonMiniGame::OnValidRightButtonPressed() { ValidPressed(ValidRightButton.Get(), RightButtonTimerImage.Get()); }

void TwoButtonMiniGame::OnValidLeftButtonPressed() { ValidPressed(ValidLeftButton.Get(), LeftButtonTimerImage.Get()); }

// A window that is running goes on: its end, unpressed, fails the obstacle once more.
void TwoButtonMiniGame::InvalidPressed() {
  if (GameManager* manager = Manager()) manager->ShowTryAgainPanel();
  // Takes back an earlier valid press too, so a window still draining ends as failed.
  KeepJumping = false;
  Failed();
  if (WrongMoveGraphic) WrongMoveGraphic->SetActive(true);
}

void TwoButtonMiniGame::OnInValidRightButtonPressed() { InvalidPressed(); }

void TwoButtonMiniGame::OnInValidLeftButtonPressed() { InvalidPressed(); }

// Reached from an empty timer and from an invalid press, so it can run twice for one obstacle.
// OpenWindow makes only the valid button of its side interactable again.
void TwoButtonMiniGame::Failed() {
  if (GameManager* manager = Manager()) manager->RagdollDeath();
  for (const Ref<Button>* button : {&InValidRightButton, &ValidRightButton, &InValidLeftButton, &ValidLeftButton}) {
    if (Button* b = button->Get()) b->SetInteractable(false);
  }
}

// The quoted names are how the registry knows these fields and handlers; a renamed member must
// keep its string, odd spelling included, for data that uses it.
REGISTER_COMPONENT(TwoButtonMiniGame) {
  type.Base<MiniGameBase>()
      .Requires("ControlsUI")
      .Field("ValidLeftButton", &TwoButtonMiniGame::ValidLeftButton)
      .Required()
      .Field("ValidRightButton", &TwoButtonMiniGame::ValidRightButton)
      .Required()
      .Field("InValidLeftButton", &TwoButtonMiniGame::InValidLeftButton)
      .Field("InValidRightButton", &TwoButtonMiniGame::InValidRightButton)
      .Field("LeftButtonTimerImage", &TwoButtonMiniGame::LeftButtonTimerImage)
      .Required()
      .Field("RightButtonTimerImage", &TwoButtonMiniGame::RightButtonTimerImage)
      .Required()
      .Field("JumpTimerReductionMultipler", &TwoButtonMiniGame::JumpTimerReductionMultipler)
      .Field("KeepJumping", &TwoButtonMiniGame::KeepJumping)
      .Operation("EnableControlsAsPerBehaviour", &TwoButtonMiniGame::EnableControlsAsPerBehaviour)
      .Operation("OnValidRightButtonPressed", &TwoButtonMiniGame::OnValidRightButtonPressed)
      .Operation("OnValidLeftButtonPressed", &TwoButtonMiniGame::OnValidLeftButtonPressed)
      .Operation("OnInValidRightButtonPressed", &TwoButtonMiniGame::OnInValidRightButtonPressed)
      .Operation("OnInValidLeftButtonPressed", &TwoButtonMiniGame::OnInValidLeftButtonPressed);
}

}  // namespace dash
