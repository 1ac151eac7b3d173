#include "game/player/enableHanging.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "game/player/CharacterMovement.h"

namespace dash {

void enableHanging::Start() { entered = false; }

void enableHanging::OnTriggerEnter(Collider& other) {
  GameObject& object = other.GetGameObject();
  if (!object.CompareTag("Player") || entered) return;
  CharacterMovement* runner = object.GetComponent<CharacterMovement>();
  if (!runner) {
    Log::Error("enableHanging on " + GetGameObject().Name() + ": " + object.Name() +
               " has no CharacterMovement; the runner is not hung");
    return;
  }
  runner->EnableHanging();
  entered = true;
}

REGISTER_COMPONENT(enableHanging) { type.Field("entered", &enableHanging::entered); }

}  // namespace dash
