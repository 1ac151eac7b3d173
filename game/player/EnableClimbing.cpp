/*
 * Passes a tagged object's entry on to the level's callbacks first and to the runner's climb
 * second.
 */
#include "game/player/EnableClimbing.h"

#include "engine/physics/collider.h"
#include "game/player/CharacterMovement.h"
#include "game/player/RunnerPart.h"

namespace dash {

void EnableClimbing::OnTriggerEnter(Collider& other) {
  GameObject& object = other.GetGameObject();
  // Tested ahead of RunnerPart so that the callbacks still run for a tagged object that lacks a
  // CharacterMovement.
  if (!object.CompareTag("Player")) return;
  methodToExecute.Invoke();
  if (CharacterMovement* runner = RunnerPart<CharacterMovement>(*this, object, "CharacterMovement")) {
    runner->EnableClimb();
  }
}

REGISTER_COMPONENT(EnableClimbing) { type.Field("methodToExecute", &EnableClimbing::methodToExecute); }

}  // namespace dash
