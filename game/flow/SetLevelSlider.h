// The gameplay panel's level progress bar, easing after the runner's distance to the finish.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace dash {

class Image;

class SetLevelSlider : public Component {
 public:
  Ref<Image> progressBar;
  float totalDistance = 0;
  float distanceRemaining = 0;
  Ref<Transform> initialPos;
  Ref<Transform> playerPos;
  Ref<Transform> finalPos;

  void Start() override;
  void Update() override;
};

}  // namespace dash
