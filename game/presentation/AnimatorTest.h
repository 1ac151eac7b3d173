// A development aid for tuning an obstacle animation by keyboard: the right arrow marks the place
// in the playing state (and the object's position) and fires "slipRight" there; the space key
// jumps back to the mark and plays "MiniGame_2" from it. It moves whatever it sits on, so it has no
// place in a designed level.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace dash {

class Animator;

class AnimatorTest : public Component {
 public:
  void Start() override;
  void FixedUpdate() override;

 private:
  Ref<Animator> anim;
  Vec3 LastPosition{0, 0, 0};
  float currentTime = 0;  // normalized time at the last mark, its fractional part
};

}  // namespace dash
