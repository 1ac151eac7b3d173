// The spider wall: the runner climbs across a wall; the level data opens a timed window at each
// reach of the climb, and the clip slows to half speed while one is open.
#pragma once

#include "game/minigames/OneButtonMiniGame.h"

namespace dash {

class SpiderWallGameManager : public OneButtonMiniGame {
 public:
  void Initialize(bool showUI) override;
  void HideUI() override;
  void OnInValidJumpButtonPressed() override;

 protected:
  float OpeningAnimSpeed() const override { return 0.5f; }
  void TimerEmptied() override;
};

}  // namespace dash
