#include "game/flow/GameEndTemp.h"

#include "engine/anim/animator.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace dash {

void GameEndTemp::OnTriggerEnter(Collider& other) {
  if (Rigidbody* body = other.AttachedRigidbody()) {
    body->SetUseGravity(false);
    body->SetKinematic(true);
  }
  Transform& t = other.GetTransform();
  const Vec3 p = t.Position();
  t.SetPosition({p.x, -0.209f, p.z});
  t.SetEulerAngles({0, 0, 0});
  // The runner's "Run" is a bool: the animator turns a trigger request on a bool into setting it.
  if (Animator* animator = t.Root().GetGameObject().GetComponent<Animator>()) animator->SetTrigger("Run");
}

REGISTER_COMPONENT(GameEndTemp) {}

}  // namespace dash
