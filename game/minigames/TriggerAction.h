// A general course volume: when the runner enters it, after an optional delay, it may switch the
// camera rig to a fixed view and then runs its callback list (which the level data binds to the
// level controller's and the obstacles' operations).
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/callback_list.h"
#include "engine/data/registry.h"

namespace dash {

class TriggerAction : public Component {
 public:
  float MethodInvokeDelay = 0;  // seconds
  CallbackList methodToExecute;
  Ref<Transform> NewCameraViewTransform;
  bool cameraFollowsPlayer = false;
  float CameraLerpSpeed = 5;

  void OnTriggerEnter(Collider& other) override;

 private:
  REGISTRY_FRIEND(TriggerAction);

  void Act();
};

}  // namespace dash
