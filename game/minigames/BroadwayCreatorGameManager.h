// The board task: a race against a deadline. The board creator plays its own animation beside the
// runner's; at each board both slow to half speed and, a second later, the tap control appears:
// a bar above 0.95 at any frame end wins at once, and at the deadline 0.9 or more wins. Meanwhile a
// red vignette fades in. Winning restores full speed and praises the player; losing stops the board
// creator, turns the board back to zero rotation and plays the defeat (which reloads the level).
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/sched/routine.h"
#include "game/flow/MiniGameBase.h"

namespace dash {

class Animator;
class FastTappingUI;
class Image;

class BroadwayCreatorGameManager : public MiniGameBase {
 public:
  static constexpr float kEarlyWinFill = 0.95f;  // above it at a frame end: done at once
  static constexpr float kDeadlineFill = 0.9f;   // at least this at the deadline: done

  Ref<Animator> PlayerAnimator;
  std::vector<Ref<GameObject>> AllTriggers;
  Ref<FastTappingUI> FastTapControlsUI;
  Ref<Animator> BroadwayCreatorAnimator;
  Ref<Image> FastTapProgressBar;
  Ref<Image> RedVignetteImage;
  float deadlineTime = 4;  // seconds from the start of tapping
  Ref<GameObject> CurrentBoard;

  void Initialize(bool showUI) override;
  void OnBroadwayInteracted(GameObject* newBoard);

 private:
  REGISTRY_FRIEND(BroadwayCreatorGameManager);

  Routine EarlyCompletionCheck();
  Routine DeadlineTimer();
  Routine VignetteFade();
  void TaskCompleted();
  void TaskFailed();
  float Fill() const;
  void SetVignette(const Color& color);
};

}  // namespace dash
