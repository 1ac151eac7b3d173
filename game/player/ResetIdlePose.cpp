#include "game/player/ResetIdlePose.h"

#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/player/CharacterMovement.h"
#include "game/player/RunnerPart.h"

namespace dash {

void ResetIdlePose::OnCollisionEnter(const Collision& collision) {
  // The touching body's object (the runner's root, which carries its colliders and its body).
  GameObject* toucher = collision.rigidbody ? &collision.rigidbody->GetGameObject() : collision.gameObject;
  if (!toucher) return;
  if (CharacterMovement* runner = RunnerPart<CharacterMovement>(*this, *toucher, "CharacterMovement")) {
    runner->ResetFallAnim(false);
  }
}

REGISTER_COMPONENT(ResetIdlePose) {}

}  // namespace dash
