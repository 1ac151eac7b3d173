// A level's look: the sky behind the course, tints of the sun and of the light from the sky and
// from the ground, and where the haze begins and closes. One per scene, on any object; the sky
// goes to the main camera's background before the first frame, and the renderer reads the rest
// every frame. A scene without one keeps the camera's background and the renderer's own light.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace dash {

class SceneLook : public Component {
 public:
  Color sky{0.45f, 0.7f, 0.95f, 1};  // the camera's background; the horizon and the haze are lighter
  Color sunTint;                     // multiplies the sun's colour
  Color skyLightTint;                // multiplies the light from above
  Color groundLightTint;             // multiplies the light bounced from below
  float fogStart = 0;                // metres from the camera; 0 or less keeps the renderer's
  float fogEnd = 0;                  // metres; 0 or less keeps the renderer's

  void Start() override;
};

}  // namespace dash
