/*
 * Reacts to colliders tagged Player by starting the runner's death animation, if it has an
 * animator, and its miss notice.
 */
#include "game/flow/DeadZone.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "game/player/CharacterMovement.h"

namespace dash {

void DeadZone::OnTriggerEnter(Collider& other) {
  if (!other.GetGameObject().CompareTag("Player")) return;
  // The runner is searched for in the scene, so the tagged collider need not sit on the runner's
  // own object.
  CharacterMovement* runner = GetEngine().FindObjectOfType<CharacterMovement>();
  if (!runner) return;
  if (Animator* animator = runner->GetComponent<Animator>()) animator->SetTrigger("death");
  runner->ShowMissPanel();
}

REGISTER_COMPONENT(DeadZone) {}

}  // namespace dash
