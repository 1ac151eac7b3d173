#include "game/player/ResetIdlePose.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/physics/collision.h"
#include "game/player/CharacterMovement.h"

namespace dash {

void ResetIdlePose::OnCollisionEnter(const Collision& collision) {
  // The touching body's object: the runner's colliders sit on its root, which carries the body.
  GameObject* object = collision.gameObject;
  if (!object || !object->CompareTag("Player")) return;
  if (CharacterMovement* runner = object->GetComponent<CharacterMovement>()) {
    runner->ResetFallAnim(false);
  } else {
    Log::Error("ResetIdlePose on " + GetGameObject().Name() + ": " + object->Name() +
               " has no CharacterMovement; the pose is not reset");
  }
}

REGISTER_COMPONENT(ResetIdlePose) {}

}  // namespace dash
