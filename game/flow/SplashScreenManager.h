// The loading bar shown the first time a level appears in a run: it fills at a fixed rate, then
// reveals the begin panel. Later scenes of the run skip it. Nothing is loaded while it fills.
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

  void Start() override;

 private:
  Routine FillBar();
  void Reveal();
};

}  // namespace dash
