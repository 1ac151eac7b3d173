/*
 * Starts the linked particle effect when an object tagged Player enters the trigger, and does
 * nothing if no effect is linked.
 */
#include "game/flow/PlayConfetti.h"

#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/visual/particle_system.h"

namespace dash {

void PlayConfetti::OnTriggerEnter(Collider& other) {
  if (!other.GetGameObject().CompareTag("Player")) return;
  if (ParticleSystem* effect = confetti.Get()) effect->Play();
}

REGISTER_COMPONENT(PlayConfetti) { type.Field("confetti", &PlayConfetti::confetti); }

}  // namespace dash
