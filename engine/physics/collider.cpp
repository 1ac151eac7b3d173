#include "engine/physics/collider.h"

#include <btBulletCollisionCommon.h>

#include <atomic>

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/physics/physics_world.h"

namespace dash {

namespace {
// Creation order of colliders, for sorting pairs. Only the order matters, so the counter being
// shared by every engine in the process does not change any run's events.
std::atomic<uint64_t> nextSerial{1};
}  // namespace

Collider::Collider() : serial(nextSerial.fetch_add(1, std::memory_order_relaxed)) {}

Collider::~Collider() {
  if (world) world->Remove(*this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Of(GetEngine())) w->Add(*this);
}

void Collider::OnDisable() {
  if (world) world->Remove(*this);
}

void Collider::MarkChanged() {
  if (world) world->MarkChanged(*this);
}

void Collider::SetTrigger(bool value) {
  if (isTrigger == value) return;
  isTrigger = value;
  MarkChanged();
}

void Collider::SetCenter(const Vec3& value) {
  if (center == value) return;
  center = value;
  MarkChanged();
}

// Abstract: registered so that level data can refer to "any collider" and its fields are shared.
REGISTER_COMPONENT(Collider) {
  type.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

}  // namespace dash
