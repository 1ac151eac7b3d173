/*
 * Plays one of two motions on an interface element and optionally times its disappearance.
 * OnEnable or an outside call starts PlayMotion, which launches the tween and schedules
 * disableObject; OnDisable then undoes a slide. The isMove flag picks the motion and also decides
 * whether a position is recorded and restored.
 */
#include "game/presentation/CustomTween.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "game/flow/GameManager.h"
#include "game/flow/Globals.h"

namespace dash {

namespace {
constexpr float kSlideSeconds = 2;    // each way
constexpr float kShakeSeconds = 1;
constexpr float kShakeStrength = 1;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90;  // degrees
}  // namespace

void CustomTween::Start() {
  if (isMove) pos = GetTransform().Position();
}

void CustomTween::OnEnable() {
  if (AnimateOnEnable) PlayMotion();
}

void CustomTween::PlayMotion() {
  Transform& transform = GetTransform();
  if (isMove) {
    // Loops without end (-1), going out and back by turns, so only the kill in OnDisable ends it.
    Tweens::LocalMoveX(transform, movePositionX, kSlideSeconds).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
  } else {
    Tweens::ShakeScale(transform, kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, true);
  }
  // Scheduled even when shouldDisable is off; the flag is read when the call arrives, so it can
  // still change during the wait.
  if (secondsToDisable > 0) Invoke("disableObject", secondsToDisable);
}

void CustomTween::disableObject() {
  // This also holds back the drag controls, which appear only together with the hiding.
  if (!shouldDisable) return;
  if (Globals::CurrentMiniGame == Globals::miniGame::swingJump && shouldShowDragUI) {
    if (GameManager* manager = GetScene().FindObjectOfType<GameManager>()) manager->ShowDragUI(true);
  }
  // A panel hides its element's parent; an element at the root hides itself.
  Transform* parent = GetTransform().Parent();
  GameObject& panel = parent ? parent->GetGameObject() : GetGameObject();
  panel.SetActive(false);
}

void CustomTween::OnDisable() {
  if (!isMove) return;
  Transform& transform = GetTransform();
  transform.SetPosition(pos);
  // Without this the endless slide would go on moving the element away from the restored position.
  Tweens::KillTweensOf(transform);
}

REGISTER_COMPONENT(CustomTween) {
  type.Field("shouldDisable", &CustomTween::shouldDisable)
      .Field("isMove", &CustomTween::isMove)
      .Field("movePositionX", &CustomTween::movePositionX)
      .Field("secondsToDisable", &CustomTween::secondsToDisable)
      .Field("AnimateOnEnable", &CustomTween::AnimateOnEnable)
      .Field("shouldShowDragUI", &CustomTween::shouldShowDragUI)
      .Operation("PlayMotion", &CustomTween::PlayMotion)
      .Operation("disableObject", &CustomTween::disableObject);
}

}  // namespace dash
