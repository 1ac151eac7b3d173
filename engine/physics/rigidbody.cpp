/*
 * Holds a rigid body's settings and queued motion and hands them to Bullet through the physics
 * world. A settings setter stores its field, then Apply() passes it on if the body is in a world.
 * Forces and torques add up in pending sums flagged by hasPending, while velocities and teleports
 * go straight through. The velocity setters and kinematic moves consult applied, what Bullet was
 * last given, rather than the fields.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace dash {

using physics::ToBt;
using physics::ToGlm;

namespace {

// Zeroes the components of v whose axis is frozen in c, by the rotation flags when angular is set
// and the position flags otherwise. With FreezePositionY, (1, 2, 3) becomes (1, 0, 3).
Vec3 Mask(const Vec3& v, RigidbodyConstraints c, bool angular) {
  using RC = RigidbodyConstraints;
  const RC x = angular ? RC::FreezeRotationX : RC::FreezePositionX;
  const RC y = angular ? RC::FreezeRotationY : RC::FreezePositionY;
  const RC z = angular ? RC::FreezeRotationZ : RC::FreezePositionZ;
  return Vec3(HasAll(c, x) ? 0 : v.x, HasAll(c, y) ? 0 : v.y, HasAll(c, z) ? 0 : v.z);
}

// The floor keeps a zero or negative mass from cancelling or reversing what the mass-independent
// modes queue.
float QueueMass(float mass) { return std::max(mass, 1e-4f); }

}  // namespace

Rigidbody::Rigidbody() = default;

// Runs before the members are destroyed, so the world lets go of the body while it still exists.
Rigidbody::~Rigidbody() {
  if (world) world->Remove(*this);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Of(GetEngine())) w->Add(*this);
}

void Rigidbody::OnDisable() {
  if (world) world->Remove(*this);
}

void Rigidbody::Apply() {
  if (world) world->ApplySettings(*this);
}

void Rigidbody::SetMass(float value) {
  mass = value;
  Apply();
}

void Rigidbody::SetDrag(float value) {
  drag = value;
  Apply();
}

void Rigidbody::SetAngularDrag(float value) {
  angularDrag = value;
  Apply();
}

void Rigidbody::SetUseGravity(bool value) {
  useGravity = value;
  Apply();
}

void Rigidbody::SetKinematic(bool value) {
  isKinematic = value;
  Apply();
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
  constraints = value;
  Apply();
}

void Rigidbody::SetSleepVelocities(float linear, float angular) {
  sleepVelocity = linear;
  sleepAngularVelocity = angular;
  Apply();
}

void Rigidbody::SetRagdollBone(bool value) {
  isRagdollBone = value;
  Apply();
}

Vec3 Rigidbody::Velocity() const { return body ? ToGlm(body->getLinearVelocity()) : velocity; }

// The stored copy is masked by the wanted constraints and the live body by the applied ones, since
// the two can differ. On a kinematic body only the stored copy changes, so Velocity() still
// returns Bullet's value.
void Rigidbody::SetVelocity(const Vec3& value) {
  velocity = Mask(value, constraints, false);
  if (body && !applied.isKinematic) {
    body->setLinearVelocity(ToBt(Mask(value, applied.constraints, false)));
    // Bullet does not move a sleeping body, whatever its velocity, so it is woken.
    body->activate();
  }
}

Vec3 Rigidbody::AngularVelocity() const { return body ? ToGlm(body->getAngularVelocity()) : angularVelocity; }

void Rigidbody::SetAngularVelocity(const Vec3& value) {
  const Vec3 w = value;  // capped by the next step
  angularVelocity = Mask(w, constraints, true);
  if (body && !applied.isKinematic) {
    body->setAngularVelocity(ToBt(Mask(w, applied.constraints, true)));
    body->activate();
  }
}

Vec3 Rigidbody::Position() const {
  if (!body) return GetTransform().Position();
  // The body's origin is its centre of mass, so stepping back by centerOfMass gives the object's
  // origin: an unrotated body at (0, 5, 0) with centre (0, 1, 0) yields (0, 4, 0).
  return ToGlm(body->getWorldTransform() * ToBt(-centerOfMass));
}

Quat Rigidbody::Rotation() const {
  if (!body) return GetTransform().Rotation();
  return glm::normalize(ToGlm(body->getWorldTransform().getRotation()));
}

void Rigidbody::SetPosition(const Vec3& value) {
  Transform& t = GetTransform();
  t.SetPosition(value);
  if (world) world->Teleport(*this, t.Position(), t.Rotation());
}

void Rigidbody::SetRotation(const Quat& value) {
  Transform& t = GetTransform();
  t.SetRotation(value);
  if (world) world->Teleport(*this, t.Position(), t.Rotation());
}

void Rigidbody::MovePosition(const Vec3& value) {
  if (!body || !applied.isKinematic) return SetPosition(value);
  // With no target yet, the rotation half comes from the current pose, not from a stale
  // moveRotation. If MoveRotation() came first, its rotation is kept and the two combine.
  if (!hasMoveTarget) moveRotation = Rotation();
  movePosition = value;
  hasMoveTarget = true;
}

void Rigidbody::MoveRotation(const Quat& value) {
  if (!body || !applied.isKinematic) return SetRotation(value);
  if (!hasMoveTarget) movePosition = Position();
  moveRotation = glm::normalize(value);
  hasMoveTarget = true;
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: pendingForce += force; break;
    // Multiplied by the mass so that it can share the sum with real forces: an acceleration of 3
    // on a mass of 2 queues a force of 6.
    case ForceMode::Acceleration: pendingForce += force * QueueMass(mass); break;
    case ForceMode::Impulse: pendingImpulse += force; break;
    case ForceMode::VelocityChange: pendingImpulse += force * QueueMass(mass); break;
  }
  hasPending = true;
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: pendingTorque += torque; break;
    // Turned into the change of angular velocity over one fixed step, so it shares a sum with
    // VelocityChange.
    case ForceMode::Acceleration: pendingAngularChange += torque * Time::kFixedDelta; break;
    case ForceMode::Impulse: pendingTorqueImpulse += torque; break;
    case ForceMode::VelocityChange: pendingAngularChange += torque; break;
  }
  hasPending = true;
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  AddForce(force, mode);
  // The mass-independent modes get their mass here, and the moment is then queued as Force or
  // Impulse. Passing the original mode on would make AddTorque() take the moment for an angular
  // acceleration or velocity.
  const bool ignoresMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
  const Vec3 arm = worldPoint - WorldCenterOfMass();
  const Vec3 moment = glm::cross(arm, ignoresMass ? force * QueueMass(mass) : force);
  AddTorque(moment, mode == ForceMode::Force || mode == ForceMode::Acceleration ? ForceMode::Force : ForceMode::Impulse);
}

bool Rigidbody::IsSleeping() const { return body && body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
  // Forced, because a plain activate() leaves kinematic bodies as they are.
  if (body) body->activate(true);
}

Vec3 Rigidbody::WorldCenterOfMass() const {
  if (body) return ToGlm(body->getWorldTransform().getOrigin());
  return GetTransform().Position() + GetTransform().Rotation() * centerOfMass;
}

REGISTER_ENUM(ForceMode, "ForceMode",
              {{"Force", ForceMode::Force},
               {"Acceleration", ForceMode::Acceleration},
               {"Impulse", ForceMode::Impulse},
               {"VelocityChange", ForceMode::VelocityChange}});

REGISTER_ENUM(RigidbodyConstraints, "RigidbodyConstraints",
              {{"None", RigidbodyConstraints::None},
               {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
               {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
               {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
               {"FreezePosition", RigidbodyConstraints::FreezePosition},
               {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
               {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
               {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
               {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
               {"FreezeAll", RigidbodyConstraints::FreezeAll}});

// Writes out only once the whole value has been read, so a failure leaves it unchanged. An empty
// list gives None.
void FieldCodec<RigidbodyConstraints>::Read(RigidbodyConstraints& out, const nlohmann::json& v, ReadContext& c) {
  constexpr int kAll = static_cast<int>(RigidbodyConstraints::FreezeAll);
  if (v.is_number_integer()) {
    const long long bits = v.get<long long>();
    // FreezeAll is 126, so 112 (all three rotations) passes, while 1 and 128 are refused.
    if (bits < 0 || (bits & ~static_cast<long long>(kAll)) != 0) {
      return c.Fail("RigidbodyConstraints " + v.dump() + " has bits that are not freezes (allowed: " +
                    std::to_string(kAll) + ")");
    }
    out = static_cast<RigidbodyConstraints>(bits);
    return;
  }
  // A lone value becomes a list of one, so a single loop serves both forms.
  const nlohmann::json single = nlohmann::json::array({v});
  const nlohmann::json& names = v.is_array() ? v : single;
  int result = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    if (!names[i].is_string()) {
      return c.Fail("expected a RigidbodyConstraints name or a list of names, got " + JsonKindName(names[i]));
    }
    int value = 0;
    // A grown error count is how a failed ReadEnum() is noticed here.
    const size_t errorsBefore = c.Errors().size();
    ReadEnum(typeid(RigidbodyConstraints), value, names[i], c);
    if (c.Errors().size() != errorsBefore) return;
    result |= value;
  }
  out = static_cast<RigidbodyConstraints>(result);
}

REGISTER_COMPONENT(Rigidbody) {
  type.Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("constraints", &Rigidbody::constraints)
      .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
      .Field("sleepVelocity", &Rigidbody::sleepVelocity, {0, 1000})
      .Field("sleepAngularVelocity", &Rigidbody::sleepAngularVelocity, {0, 1000})
      .Field("isRagdollBone", &Rigidbody::isRagdollBone)
      .Operation("SetKinematic", &Rigidbody::SetKinematic)
      .Operation("SetUseGravity", &Rigidbody::SetUseGravity)
      .Operation("WakeUp", &Rigidbody::WakeUp);
}

}  // namespace dash
