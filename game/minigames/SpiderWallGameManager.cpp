/*
 * Supplies the two ways a one-button window can fail: a timer that runs out and a press of the
 * invalid button. Both drop the runner as a ragdoll and make the button concerned unresponsive.
 */
#include "game/minigames/SpiderWallGameManager.h"

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "game/flow/GameManager.h"
#include "game/flow/Globals.h"

namespace dash {

void SpiderWallGameManager::Initialize(bool showUI) { MiniGameBase::Initialize(showUI); }

void SpiderWallGameManager::HideUI() { MiniGameBase::HideUI(); }

void SpiderWallGameManager::TimerEmptied() {
  if (GameManager* manager = Manager()) manager->RagdollDeath();
  if (Button* valid = ValidJump_Button.Get()) {
    valid->SetInteractable(false);
    if (Animator* pulse = valid->GetComponent<Animator>()) pulse->SetEnabled(false);
  }
}

void SpiderWallGameManager::OnInValidJumpButtonPressed() {
  // Ends a window that may still be draining, so that TimerEmptied cannot follow and drop the
  // runner a second time.
  StopAllRoutines();
  GameManager* manager = Manager();
  if (manager) manager->RagdollDeath();
  if (InvalidJump_Button) InvalidJump_Button->SetInteractable(false);
  if (manager) manager->ShowTryAgainPanel();
  KeepJumping = false;
  Globals::Vibrate();
  ShowWrongMove();
}

REGISTER_COMPONENT(SpiderWallGameManager) { type.Base<OneButtonMiniGame>(); }

}  // namespace dash
