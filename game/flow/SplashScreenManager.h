// The loading bar shown the first time a level appears in a run: it fills at a fixed rate, then
// reveals the begin panel. Later scenes of the run skip it. Nothing is loaded while it fills.
// A level entered by a respawn outside the first scene starts running at once (the level
// controller's respawn start), so the begin panel stays hidden there, whichever of the two
// components gets its first frame first.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/sched/routine.h"

namespace dash {

class Image;

class SplashScreenManager : public Component {
 public:
  float lerpSpeed = 0.1f;  // fill per second
  Ref<Image> FillImage;
  Ref<GameObject> BeginUIPanel;

  void Awake() override;
  void Start() override;

 private:
  Routine FillBar();
  void Reveal();
  void ShowBeginPanel();

  bool respawnStart = false;  // this level was entered by a respawn and starts on its own
};

}  // namespace dash
