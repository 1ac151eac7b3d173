// The box jump: the runner jumps from box to box; each box's BoxUnit opens one timed window.
#pragma once

#include "game/minigames/OneButtonMiniGame.h"

namespace dash {

class BoxJumpGameManager : public OneButtonMiniGame {
 public:
  void Initialize(bool showUI) override;
  void HideUI() override;
  void OnDrawGizmos(DebugDraw& draw) override;
  void OnInValidJumpButtonPressed() override;

 protected:
  float OpeningAnimSpeed() const override;
  void TimerEmptied() override { Failed(); }

 private:
  void Failed();
};

}  // namespace dash
