// The timed-button obstacles with one button: each window shows the valid button and a radial
// timer; a press before the timer empties is praised, an empty timer without a press or a press of
// the invalid button (shown in the valid one's place between windows) fails the obstacle. The
// members differ in the opening speed of the obstacle clip and in their failure effects.
#pragma once

#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/sched/routine.h"
#include "game/flow/MiniGameBase.h"

namespace dash {

class Button;
class GameManager;
class Image;

class OneButtonMiniGame : public MiniGameBase {
 public:
  Ref<Button> ValidJump_Button;
  Ref<Button> InvalidJump_Button;
  Ref<Image> TimerImageRef;
  float JumpTimerReductionMultipler = 0;  // timer fill lost per second
  bool KeepJumping = true;

  // Opens one window.
  void EnableControlsAsPerBehaviour();
  void OnValidJumpButtonPressed();
  virtual void OnInValidJumpButtonPressed() = 0;

 protected:
  // "miniGameAnimSpeed" while a window is open.
  virtual float OpeningAnimSpeed() const = 0;
  // The failure effects of a timer that emptied without a press.
  virtual void TimerEmptied() = 0;
  Routine TimeBasedJumpButtonBehaviour();

  GameManager* Manager() const;
  void ShowWrongMove() const;

  REGISTRY_FRIEND(OneButtonMiniGame);
};

}  // namespace dash
