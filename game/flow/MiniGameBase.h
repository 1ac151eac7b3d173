// The contract between the level controller and the obstacle controllers it drives: start points,
// respawn point, the controls, and Initialize / HideUI / Finish.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "game/flow/Globals.h"

namespace dash {

class MiniGameBase : public Component {
 public:
  std::string AnimatorTriggerName;
  Globals::miniGame miniGame = Globals::miniGame::none;
  Ref<Transform> RespawnPoint;
  Ref<Transform> StartPoint;
  Ref<Transform> EndPoint;

  // Activates the controller's own object, then shows or hides its controls.
  virtual void Initialize(bool showUI);
  virtual void HideUI();
  // Stops the controller's routines, hides its controls (through the override) and deactivates it.
  virtual void Finish();
  void OnDrawGizmos(DebugDraw& draw) override;

 protected:
  Ref<GameObject> ControlsUI;
  Ref<GameObject> RightMoveGraphic;
  Ref<GameObject> WrongMoveGraphic;

  REGISTRY_FRIEND(MiniGameBase);
};

}  // namespace dash
