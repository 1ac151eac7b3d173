/*
 * Supplies the default start and stop behaviour of an obstacle by switching its object and its
 * controls on or off, and draws editor markers for its three course points.
 */
#include "game/flow/MiniGameBase.h"

#include "engine/core/debug_draw.h"
#include "engine/data/registry.h"

namespace dash {

void MiniGameBase::Initialize(bool showUI) {
  GetGameObject().SetActive(true);
  // The flag is passed on either way, so showUI false also hides controls that were left visible.
  if (GameObject* controls = ControlsUI.Get()) controls->SetActive(showUI);
}

void MiniGameBase::HideUI() {
  if (GameObject* controls = ControlsUI.Get()) controls->SetActive(false);
}

void MiniGameBase::Finish() {
  StopAllRoutines();
  // The controls are a separate reference and need not sit under this object, so deactivating the
  // object alone might leave them showing.
  HideUI();
  GetGameObject().SetActive(false);
}

// Green marks the start, red the end and yellow the respawn point; a point that is not set draws
// nothing.
void MiniGameBase::OnDrawGizmos(DebugDraw& draw) {
  const Vec3 cube(0.5f);
  if (StartPoint) draw.SolidCube(StartPoint->Position(), cube, {0, 1, 0, 1});
  if (EndPoint) draw.SolidCube(EndPoint->Position(), cube, {1, 0, 0, 1});
  if (RespawnPoint) draw.SolidCube(RespawnPoint->Position(), cube, {1, 0.92f, 0.016f, 1});
}

REGISTER_COMPONENT(MiniGameBase) {
  type.Field("AnimatorTriggerName", &MiniGameBase::AnimatorTriggerName)
      .Field("miniGame", &MiniGameBase::miniGame)
      .Field("ControlsUI", &MiniGameBase::ControlsUI)
      .Field("RespawnPoint", &MiniGameBase::RespawnPoint)
      .Field("StartPoint", &MiniGameBase::StartPoint)
      .Field("EndPoint", &MiniGameBase::EndPoint)
      .Field("RightMoveGraphic", &MiniGameBase::RightMoveGraphic)
      .Field("WrongMoveGraphic", &MiniGameBase::WrongMoveGraphic)
      .Operation("Initialize", &MiniGameBase::Initialize)
      .Operation("HideUI", &MiniGameBase::HideUI)
      .Operation("Finish", &MiniGameBase::Finish);
}

}  // namespace dash
