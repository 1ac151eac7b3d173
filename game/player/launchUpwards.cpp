#include "game/player/launchUpwards.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace dash {

void launchUpwards::OnTriggerEnter(Collider& other) {
  GameObject& object = other.GetGameObject();
  if (!object.CompareTag("Player")) return;
  Rigidbody* body = object.GetComponent<Rigidbody>();
  if (!body) {
    Log::Error("launchUpwards on " + GetGameObject().Name() + ": " + object.Name() +
               " has no Rigidbody; the launch is skipped");
    return;
  }
  body->AddForce({0, upwardForce, 0}, ForceMode::Force);
}

REGISTER_COMPONENT(launchUpwards) { type.Field("upwardForce", &launchUpwards::upwardForce); }

}  // namespace dash
