/*
 * Adds a single force along +y to the body of the tagged object that enters.
 */
#include "game/player/launchUpwards.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/player/RunnerPart.h"

namespace dash {

void launchUpwards::OnTriggerEnter(Collider& other) {
  if (Rigidbody* body = RunnerPart<Rigidbody>(*this, other.GetGameObject(), "Rigidbody")) {
    // For example, 5000 N over a 0.02 s step on 50 kg adds 2 m/s.
    body->AddForce({0, upwardForce, 0}, ForceMode::Force);
  }
}

REGISTER_COMPONENT(launchUpwards) { type.Field("upwardForce", &launchUpwards::upwardForce); }

}  // namespace dash
