#include "game/minigames/BoxUnit.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "game/minigames/BoxJumpGameManager.h"

namespace dash {

void BoxUnit::OnTriggerEnter(Collider& other) {
  if (!other.GetGameObject().CompareTag("Player")) return;
  // Entries of the same physics step all arrive after the first one switched the volume off: a
  // runner with more than one solid collider still opens one window.
  BoxCollider* box = GetComponent<BoxCollider>();
  if (box && !box->Enabled()) return;
  if (BoxJumpGameManager* boxJump = GetEngine().FindObjectOfType<BoxJumpGameManager>()) {
    boxJump->EnableControlsAsPerBehaviour();
  } else {
    Log::Error("BoxUnit on " + GetGameObject().Name() + ": the scene has no active BoxJumpGameManager");
  }
  if (box) box->SetEnabled(false);
}

REGISTER_COMPONENT(BoxUnit) {}

}  // namespace dash
