// Switches which of three parents a carried object follows, through the multi-parent constraint
// on mParentCon: its sources 0, 1 and 2 are the ground, the hand and the back. A request is written
// at the next per-frame step; requests before it collapse into the last one.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"

namespace dash {

class mParent : public Component {
 public:
  enum class Mode : int { Idle = 0, Ground = 1, Hand = 2, Back = 3 };

  Ref<GameObject> mParentCon;  // carries the multi-parent constraint
  Mode m_Mode = Mode::Idle;    // the pending switch; Idle: none

  void Start() override;
  void Update() override;

  void hand();
  void back();
};

}  // namespace dash
