// A prop that turns without end: 1 degree about its own forward axis every frame (60 degrees a
// second at the game's 60 frames per second; the turn follows the frame rate).
#pragma once

#include "engine/core/component.h"

namespace dash {

class RotatePoe : public Component {
 public:
  void Update() override;
};

}  // namespace dash
