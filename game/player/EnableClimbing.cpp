#include "game/player/EnableClimbing.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "game/player/CharacterMovement.h"

namespace dash {

void EnableClimbing::OnTriggerEnter(Collider& other) {
  GameObject& object = other.GetGameObject();
  if (!object.CompareTag("Player")) return;
  methodToExecute.Invoke();
  if (CharacterMovement* runner = object.GetComponent<CharacterMovement>()) {
    runner->EnableClimb();
  } else {
    Log::Error("EnableClimbing on " + GetGameObject().Name() + ": " + object.Name() +
               " has no CharacterMovement; the climb is not started");
  }
}

REGISTER_COMPONENT(EnableClimbing) { type.Field("methodToExecute", &EnableClimbing::methodToExecute); }

}  // namespace dash
