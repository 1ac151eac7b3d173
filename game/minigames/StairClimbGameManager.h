// The stair climb: the runner climbs a stair; each opening (from the level data) gives a right
// window and, at once after it, a left window.
#pragma once

#include "game/minigames/TwoButtonMiniGame.h"

namespace dash {

class StairClimbGameManager : public TwoButtonMiniGame {
 public:
  void Initialize(bool showUI) override;
  void HideUI() override;
  void OnDrawGizmos(DebugDraw& draw) override;

 protected:
  float LeftWindowDelay() const override { return 0; }
};

}  // namespace dash
