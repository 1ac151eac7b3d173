/*
 * Ends a course when its trigger is entered: callbacks first, then the panels, confetti and sound.
 * Completion reporting, the runner's win and the end camera follow only when isOldGame is set and
 * a runner without shear is found.
 */
#include "game/flow/WinFX.h"

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/physics/box_collider.h"
#include "game/camera/CameraMovement.h"
#include "game/flow/AnalyticsReports.h"
#include "game/player/CharacterMovement.h"

namespace dash {

void WinFX::OnTriggerEnter(Collider&) {
  MethodsToInvoke.Invoke();
  if (winPanel) winPanel->SetActive(true);
  if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
  // Deactivating the own object does not leave this method; the steps below still run in the same
  // call.
  GetGameObject().SetActive(false);
  if (gameplayPanel) gameplayPanel->SetActive(false);
  for (const Ref<GameObject>& confetti : winConfettiList) {
    if (confetti) confetti->SetActive(true);
  }
  PlaySound(GetEngine(), "finish");  // the whistle and the confetti cannons
  if (!isOldGame) return;
  CharacterMovement* runner = GetEngine().FindObjectOfType<CharacterMovement>();
  // With shear set the win panel and confetti are already showing, but no completion is reported.
  if (!runner || runner->shear) return;
  AnalyticsReports::LevelComplete();
  runner->DoWin();
  if (CameraMovement* camera = GetEngine().FindObjectOfType<CameraMovement>()) camera->EnableEndCameraMovement();
}

REGISTER_COMPONENT(WinFX) {
  type.Field("winPanel", &WinFX::winPanel)
      .Required()
      .Field("gameplayPanel", &WinFX::gameplayPanel)
      .Field("winConfettiList", &WinFX::winConfettiList)
      .Field("isOldGame", &WinFX::isOldGame)
      .Field("MethodsToInvoke", &WinFX::MethodsToInvoke);
}

}  // namespace dash
