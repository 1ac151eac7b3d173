/*
 * Ends the box jump when the player presses the wrong button or the timer runs out. Both endings
 * meet in Failed(), which ragdolls the runner, locks the two buttons and hides the timer. A wrong
 * press first stops the routines, shows the try-again panel and clears KeepJumping.
 */
#include "game/minigames/BoxJumpGameManager.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/flow/GameManager.h"
#include "game/flow/Globals.h"

namespace dash {

void BoxJumpGameManager::Initialize(bool showUI) { MiniGameBase::Initialize(showUI); }

void BoxJumpGameManager::HideUI() { MiniGameBase::HideUI(); }

void BoxJumpGameManager::OnDrawGizmos(DebugDraw& draw) { MiniGameBase::OnDrawGizmos(draw); }

float BoxJumpGameManager::OpeningAnimSpeed() const { return Globals::MiniGameAnimSpeedReductionMultiplier; }

void BoxJumpGameManager::Failed() {
  // Each reference is tested by itself, so a missing one skips only its own step.
  if (GameManager* manager = Manager()) manager->RagdollDeath();
  if (InvalidJump_Button) InvalidJump_Button->SetInteractable(false);
  if (ValidJump_Button) ValidJump_Button->SetInteractable(false);
  if (TimerImageRef) TimerImageRef->GetGameObject().SetActive(false);
}

void BoxJumpGameManager::OnInValidJumpButtonPressed() {
  StopAllRoutines();
  if (GameManager* manager = Manager()) manager->ShowTryAgainPanel();
  KeepJumping = false;
  Globals::Vibrate();
  Failed();
  ShowWrongMove();
}

REGISTER_COMPONENT(BoxJumpGameManager) { type.Base<OneButtonMiniGame>(); }

}  // namespace dash
