// The side wall: the runner runs along a wall; each opening (from the level data) gives a right
// window and, a quarter second after it, a left window. A failure also hides both timers.
#pragma once

#include "game/minigames/TwoButtonMiniGame.h"

namespace dash {

class SideWallGameManager : public TwoButtonMiniGame {
 public:
  void Initialize(bool showUI) override;
  void HideUI() override;

 protected:
  float LeftWindowDelay() const override { return 0.25f; }
  void Failed() override;
};

}  // namespace dash
