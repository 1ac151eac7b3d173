/*
 * Hangs the runner through a one-shot latch kept on the volume; Start clears it whatever the level
 * data holds.
 */
#include "game/player/enableHanging.h"

#include "engine/physics/collider.h"
#include "game/player/CharacterMovement.h"
#include "game/player/RunnerPart.h"

namespace dash {

void enableHanging::Start() { entered = false; }

void enableHanging::OnTriggerEnter(Collider& other) {
  if (entered) return;
  CharacterMovement* runner = RunnerPart<CharacterMovement>(*this, other.GetGameObject(), "CharacterMovement");
  if (!runner) return;
  runner->EnableHanging();
  // Set only once a runner was found, so other objects entering do not use up the volume.
  entered = true;
}

REGISTER_COMPONENT(enableHanging) { type.Field("entered", &enableHanging::entered); }

}  // namespace dash
