/*
 * Turns the runner's contact with a volume into a failed run: splash, callbacks, vibration,
 * failure report and, if chosen, the death view. invokeDelay postpones the callbacks alone; the
 * other steps happen on contact.
 */
#include "game/flow/RespawnPlayer.h"

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/camera/CameraMovement.h"
#include "game/flow/AnalyticsReports.h"
#include "game/presentation/ToggleSwitch.h"

namespace dash {

void RespawnPlayer::OnCollisionEnter(const Collision& collision) {
  if (hasRespawned || !collision.collider) return;
  Collider& touching = *collision.collider;
  // The tag is read from the top of the hierarchy, so a limb's collider counts as the runner even
  // when the limb itself is untagged.
  if (!touching.GetTransform().Root().GetGameObject().CompareTag("Player")) return;
  // A volume with a splash effect is water: every fall into it splashes, the effect shows once.
  if (WaterSplashFX) PlaySound(GetEngine(), "splash");
  if (showWaterSplashFX && WaterSplashFX) {
    // Moved before it is activated, so the effect starts where the touching collider is.
    WaterSplashFX->GetTransform().SetPosition(touching.GetTransform().Position());
    WaterSplashFX->SetActive(true);
    showWaterSplashFX = false;
  }
  // With 0.5 the callbacks run half a second after the failure is reported; with 0 or less they
  // run right here, before the vibration and the report.
  if (invokeDelay > 0) {
    GetEngine().GetScheduler().DelayedCall(invokeDelay, [this] { MethodsToInvoke.Invoke(); }, {.guard = this});
  } else {
    MethodsToInvoke.Invoke();
  }
  if (ToggleSwitch* toggle = toggleSwitch.Get()) toggle->VibrateForFail();
  AnalyticsReports::LevelFail();
  if (showDeathCam) {
    if (CameraMovement* camera = GetEngine().FindObjectOfType<CameraMovement>()) camera->ShowDeathCameraView();
  }
}

REGISTER_COMPONENT(RespawnPlayer) {
  type.Field("hasRespawned", &RespawnPlayer::hasRespawned)
      .Field("showWaterSplashFX", &RespawnPlayer::showWaterSplashFX)
      .Field("showDeathCam", &RespawnPlayer::showDeathCam)
      .Field("WaterSplashFX", &RespawnPlayer::WaterSplashFX)
      .Field("invokeDelay", &RespawnPlayer::invokeDelay)
      .Field("MethodsToInvoke", &RespawnPlayer::MethodsToInvoke)
      .Field("toggleSwitch", &RespawnPlayer::toggleSwitch);
}

}  // namespace dash
