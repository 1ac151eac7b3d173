// The timed-button obstacles with a button on each side: each opening gives a right window, then a
// left one; a pressed valid button stays non-interactable until its side's next window. Failure
// comes from an empty timer without a press or from either invalid button.
#pragma once

#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/sched/routine.h"
#include "game/flow/MiniGameBase.h"

namespace dash {

class Button;
class GameManager;
class Image;

class TwoButtonMiniGame : public MiniGameBase {
 public:
  Ref<Button> ValidLeftButton;
  Ref<Button> ValidRightButton;
  Ref<Button> InValidLeftButton;
  Ref<Button> InValidRightButton;
  Ref<Image> LeftButtonTimerImage;
  Ref<Image> RightButtonTimerImage;
  float JumpTimerReductionMultipler = 0;  // timer fill lost per second, both sides
  bool KeepJumping = true;

  // Opens a right window, then a left one.
  void EnableControlsAsPerBehaviour();
  void OnValidRightButtonPressed();
  void OnValidLeftButtonPressed();
  void OnInValidRightButtonPressed();
  void OnInValidLeftButtonPressed();

 protected:
  // Seconds between the end of the right window and the start of the left one.
  virtual float LeftWindowDelay() const = 0;
  // The failure effects: the ragdoll fall and every button made non-interactable.
  virtual void Failed();
  Routine TimeBasedRightButtonBehaviour();
  Routine TimeBasedLeftButtonBehaviour();

  GameManager* Manager() const;

 private:
  // The first step of a window on one side.
  void OpenWindow(Button* valid, Button* invalid, Image* timer);
  void ValidPressed(Button* pressed, Image* timer);
  void InvalidPressed();

  REGISTRY_FRIEND(TwoButtonMiniGame);
};

}  // namespace dash
