// A coloured stage light: a second after the level starts it takes one of its colours, picked at
// random when the level starts (its body glows three times as bright as its base colour), and
// sweeps for ever between its placed orientation and the world-aligned one, 2 s each way, on
// unscaled time. A light without colours or without a body still sweeps; only the colouring is
// skipped.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/sched/routine.h"

namespace dash {

class MeshRenderer;

class LaserLightMove : public Component {
 public:
  Ref<MeshRenderer> lightRenderer;  // the light's visible body
  std::vector<Color> lightColors;   // colours to choose from

  void Start() override;

 private:
  // `delay` is the index of the chosen colour.
  Routine setLightsAndStartRotate(int delay);
};

}  // namespace dash
