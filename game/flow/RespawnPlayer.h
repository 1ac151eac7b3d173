// A course volume the falling runner lands in (water, with its splash): on contact with the runner
// it shows the splash once, runs its callbacks, vibrates (if the toggle is on), reports the failure
// and may switch the camera to its death view.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/callback_list.h"

namespace dash {

class ToggleSwitch;

class RespawnPlayer : public Component {
 public:
  bool hasRespawned = false;
  bool showWaterSplashFX = false;
  bool showDeathCam = false;
  Ref<GameObject> WaterSplashFX;
  float invokeDelay = 0;
  CallbackList MethodsToInvoke;
  Ref<ToggleSwitch> toggleSwitch;

  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace dash
