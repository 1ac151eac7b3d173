#include "game/player/ResetIdlePose.h"

#include "engine/physics/collision.h"
#include "game/player/CharacterMovement.h"
#include "game/player/RunnerPart.h"

namespace dash {

void ResetIdlePose::OnCollisionEnter(const Collision& collision) {
  // The touching body's object: the runner's colliders sit on its root, which carries the body.
  if (!collision.gameObject) return;
  if (CharacterMovement* runner = RunnerPart<CharacterMovement>(*this, *collision.gameObject, "CharacterMovement")) {
    runner->ResetFallAnim(false);
  }
}

REGISTER_COMPONENT(ResetIdlePose) {}

}  // namespace dash
