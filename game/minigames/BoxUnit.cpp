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
  if (BoxJumpGameManager* boxJump = GetEngine().FindObjectOfType<BoxJumpGameManager>()) {
    boxJump->EnableControlsAsPerBehaviour();
  } else {
    Log::Error("BoxUnit on " + GetGameObject().Name() + ": the scene has no active BoxJumpGameManager");
  }
  if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
}

REGISTER_COMPONENT(BoxUnit) {}

}  // namespace dash
