// Turns the choice of the next level into a scene load, and offers the restart and quit actions
// that the level's controls are bound to.
#pragma once

#include "engine/core/component.h"

namespace dash {

class LevelLoader : public Component {
 public:
  void RestartCurrentLevel();
  void LoadRandomLevel();
  void OnExit();
};

}  // namespace dash
