/*
 * Helpers for the timed-button obstacles, which skip a missing timer, level controller, animator
 * or graphic.
 */
#include "game/minigames/TimedButtons.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "game/flow/GameManager.h"
#include "game/flow/Globals.h"

namespace dash::TimedButtons {

Routine DrainTimer(Ref<Image> timer, float perSecond) {
  // The timer is tested again after each wait, as it may be destroyed meanwhile; from a full 1 at
  // 0.5 per second it drains in 2 s.
  while (timer && timer->FillAmount() > 0) {
    timer->SetFillAmount(timer->FillAmount() - perSecond * timer->GetEngine().GetTime().Delta());
    co_await EndOfFrame{};
  }
}

void SetAnimSpeed(const Engine& engine, float speed) {
  GameManager* manager = engine.FindObjectOfType<GameManager>();
  Animator* animator = manager ? manager->playerAnimator.Get() : nullptr;
  if (animator) animator->SetFloat("miniGameAnimSpeed", speed);
}

void ShowRightMove(Engine& engine, GameObject* right, GameObject* wrong) {
  if (wrong) wrong->SetActive(false);
  if (!right) return;
  right->SetActive(true);
  // The delayed call keeps a Ref, not the raw pointer, because the graphic may be gone by then.
  Ref<GameObject> graphic = right;
  engine.GetScheduler().DelayedCall(Globals::TimeToShowRightMoveVisual, [graphic] {
    if (GameObject* shown = graphic.Get()) shown->SetActive(false);
  });
}

}  // namespace dash::TimedButtons
