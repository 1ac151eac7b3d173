/*
 * Flips the pipe drift on each entry of the runner; the runner's own shear flag, not the volume,
 * remembers which change is due.
 */
#include "game/player/MovementSheerInducer.h"

#include <string>

#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "game/player/CharacterMovement.h"
#include "game/player/RunnerPart.h"

namespace dash {

void MovementSheerInducer::OnTriggerEnter(Collider& other) {
  CharacterMovement* runner = RunnerPart<CharacterMovement>(*this, other.GetGameObject(), "CharacterMovement");
  if (!runner) return;
  Log::Info(std::string("Shear") + Log::Bool(runner->shear));
  // SetDeath clears the flag, so the first volume entered after a reset starts the drift.
  if (runner->shear) {
    runner->StopShear();
  } else {
    PlaySound(GetEngine(), "drift_warn");  // the pipe starts to carry the runner off
    runner->StartShear();
  }
}

REGISTER_COMPONENT(MovementSheerInducer) {}

}  // namespace dash
