/*
 * Enters the joint into the engine's physics world when enabled and takes it out when disabled or
 * destroyed, and gives both anchors in world space.
 */
#include "engine/physics/joint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace dash {

Joint::Joint() = default;

Joint::~Joint() {
  if (world) world->Remove(*this);
}

void Joint::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Of(GetEngine())) w->Add(*this);
}

void Joint::OnDisable() {
  if (world) world->Remove(*this);
}

Vec3 Joint::WorldAnchor() const { return GetTransform().TransformPoint(anchor); }

// Unjoined, this is the joint's own anchor. Without a second body pivotInB is returned as a world
// position; otherwise it follows that body's Bullet transform.
Vec3 Joint::ConnectedWorldAnchor() const {
  if (!constraint || !madeWithB) return constraint ? pivotInB : WorldAnchor();
  const btRigidBody& b = constraint->getRigidBodyB();
  return physics::ToGlm(b.getWorldTransform() * physics::ToBt(pivotInB));
}

REGISTER_COMPONENT(Joint) {
  type.Field("connectedBody", &Joint::connectedBody).Field("anchor", &Joint::anchor).Field("axis", &Joint::axis);
}

}  // namespace dash
