// The animated ramp's controller: every frame it reads the fill of a tapping bar, turns it into the
// playback speed of the runner's climb ("rampClimbSpeed": 0.7 up to half full, the fill itself up to
// 0.8, full speed above), and drops the runner as a ragdoll when, half a second after the fill fell
// below the best fill reached, it is still more than 0.05 under it. Success is the level data's call
// (OnMiniGameEnded, which finishes this controller).
#pragma once

#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/sched/routine.h"
#include "game/flow/MiniGameBase.h"

namespace dash {

class Animator;
class Image;

class RampClimbGameManager : public MiniGameBase {
 public:
  void Update() override;

  // The climb's playback speed for a bar fill.
  static float ClimbSpeed(float fill);

  // The bar and the runner's controller are level data; code that builds a ramp sets them here.
  void SetFillingBar(Image* bar);
  void SetPlayerAnim(Animator* anim);
  float BarFillPercentage() const { return barFillPercentage; }
  float BestFill() const { return FallThreshhold; }

 private:
  REGISTRY_FRIEND(RampClimbGameManager);

  void ValidatePlayerMovement();
  Routine CheckIfPlayerHasLeftFastTapping();

  Ref<Image> FillingBarImage;
  float barFillPercentage = 0;
  Ref<Animator> PlayerAnim;
  float FallThreshhold = 0;  // the best fill so far; never lowered
  // The fill read the frame before (below 0: none read yet). Only a rise from one reading to the
  // next, a tap, counts for the best: the bar's own start (0.3 when the panel shows) is none, so a
  // bar that was never tapped cannot fall below it.
  float lastReading = -1;
  bool CheckIfPlayerLeftTapping = true;
};

}  // namespace dash
