/*
 * Reacts to the runner entering a volume: the camera view switches first, if one is set, then the
 * callbacks run, at once or after the delay.
 */
#include "game/minigames/TriggerAction.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/camera/CameraMovement.h"

namespace dash {

void TriggerAction::OnTriggerEnter(Collider& other) {
  if (!other.GetGameObject().CompareTag("Player")) return;
  // No entry is remembered, so entering again acts again; a delay of 0 or less acts within this
  // call.
  if (MethodInvokeDelay > 0) {
    GetEngine().GetScheduler().DelayedCall(MethodInvokeDelay, [this] { Act(); }, {.guard = this});
  } else {
    Act();
  }
}

void TriggerAction::Act() {
  if (NewCameraViewTransform) {
    if (CameraMovement* rig = GetEngine().FindObjectOfType<CameraMovement>()) {
      rig->ShowNewCameraView(NewCameraViewTransform, cameraFollowsPlayer, CameraLerpSpeed);
    } else {
      Log::Error("TriggerAction on " + GetGameObject().Name() +
                 ": the level has no camera rig for its view; the view switch is skipped");
    }
  }
  // Runs even when the view switch was skipped, so a level with no camera rig still gets its
  // callbacks.
  methodToExecute.Invoke();
}

REGISTER_COMPONENT(TriggerAction) {
  type.Field("MethodInvokeDelay", &TriggerAction::MethodInvokeDelay)
      .Field("methodToExecute", &TriggerAction::methodToExecute)
      .Field("NewCameraViewTransform", &TriggerAction::NewCameraViewTransform)
      .Field("cameraFollowsPlayer", &TriggerAction::cameraFollowsPlayer)
      .Field("CameraLerpSpeed", &TriggerAction::CameraLerpSpeed);
}

}  // namespace dash
