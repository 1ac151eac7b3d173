#include "game/player/MovementSheerInducer.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "game/player/CharacterMovement.h"

namespace dash {

void MovementSheerInducer::OnTriggerEnter(Collider& other) {
  GameObject& object = other.GetGameObject();
  if (!object.CompareTag("Player")) return;
  CharacterMovement* runner = object.GetComponent<CharacterMovement>();
  if (!runner) {
    Log::Error("MovementSheerInducer on " + GetGameObject().Name() + ": " + object.Name() +
               " has no CharacterMovement; the drift is not switched");
    return;
  }
  Log::Info(std::string("Shear") + Log::Bool(runner->shear));
  if (runner->shear) {
    runner->StopShear();
  } else {
    runner->StartShear();
  }
}

REGISTER_COMPONENT(MovementSheerInducer) {}

}  // namespace dash
