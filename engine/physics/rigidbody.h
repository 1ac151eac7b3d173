// A rigid body: the object's transform follows the simulation (dynamic) or drives it (kinematic).
// The body takes every enabled collider on its object and on descendants that have no nearer
// body of their own, as one compound shape. It joins the physics world when it becomes active and
// enabled, and leaves it when disabled, deactivated or destroyed.
//
// The level data fills the fields; at run time they change through the setters, which apply at
// once. Forces and torques are queued and act in the next physics step; velocities and positions
// set here apply at once.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"
#include "engine/physics/rigidbody_constraints.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace dash {

class Collider;
class PhysicsWorld;

enum class ForceMode {
  Force,           // newtons, over the step: dv = F / m * dt
  Acceleration,    // metres per second squared, ignores mass: dv = a * dt
  Impulse,         // newton-seconds, at once: dv = J / m
  VelocityChange,  // metres per second, at once, ignores mass
};

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float Mass() const { return mass; }  // kilograms
  void SetMass(float value);
  // Linear damping, per second (0: none).
  float Drag() const { return drag; }
  void SetDrag(float value);
  // Angular damping, per second.
  float AngularDrag() const { return angularDrag; }
  void SetAngularDrag(float value);
  bool UseGravity() const { return useGravity; }
  void SetUseGravity(bool value);
  bool IsKinematic() const { return isKinematic; }
  void SetKinematic(bool value);
  RigidbodyConstraints Constraints() const { return constraints; }
  void SetConstraints(RigidbodyConstraints value);
  // Radians per second.
  float MaxAngularVelocity() const { return maxAngularVelocity; }
  void SetMaxAngularVelocity(float value) { maxAngularVelocity = value; }
  // The body falls asleep after two seconds below both speeds (metres and radians per second).
  // Low by default, so that a body at rest has settled before it stops; a pile of props may sleep
  // sooner (0.8 and 1 are the physics library's own).
  float SleepVelocity() const { return sleepVelocity; }
  float SleepAngularVelocity() const { return sleepAngularVelocity; }
  void SetSleepVelocities(float linear, float angular);
  // A bone of a character's ragdoll. While kinematic (carried by the animation, inside the
  // character's own colliders) it meets nothing: no contacts, no trigger volumes, no ray casts.
  // Once let go it collides with static solids only: not with the other bones (a lying ragdoll's
  // limbs pressed on one another jitter), not with other bodies such as the character's own, and
  // it never enters a trigger.
  // Trigger colliders riding on the bone (a hand) keep reporting as any body's triggers do.
  bool IsRagdollBone() const { return isRagdollBone; }
  void SetRagdollBone(bool value);

  Vec3 Velocity() const;
  void SetVelocity(const Vec3& value);
  Vec3 AngularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(const Vec3& value);

  // The body's position and rotation (its object's pose). Setting them teleports the body and
  // its transform; the velocities are kept.
  Vec3 Position() const;
  Quat Rotation() const;
  void SetPosition(const Vec3& value);
  void SetRotation(const Quat& value);
  // Moves a kinematic body during the next step, so that it pushes what it meets; on a dynamic
  // body it teleports.
  void MovePosition(const Vec3& value);
  void MoveRotation(const Quat& value);

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();
  // The centre of mass in world space, computed from the colliders (volume-weighted).
  Vec3 WorldCenterOfMass() const;
  bool InWorld() const { return body != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  REGISTRY_FRIEND(Rigidbody);
  // Applies the fields now (when in a world).
  void Apply();

  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  float maxAngularVelocity = 7;
  float sleepVelocity = 0.1f;
  float sleepAngularVelocity = 0.1f;
  bool isRagdollBone = false;

  struct Applied {
    float mass = -1, drag = -1, angularDrag = -1;
    bool useGravity = true, isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    bool isRagdollBone = false;
    float sleepVelocity = -1, sleepAngularVelocity = -1;
    bool operator==(const Applied&) const = default;
  };
  Applied Wanted() const {
    return {mass, drag, angularDrag, useGravity, isKinematic, constraints, isRagdollBone, sleepVelocity, sleepAngularVelocity};
  }

  // What Bullet's body was last given.
  Applied applied;
  PhysicsWorld* world = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionShape> emptyShape;
  std::vector<Collider*> solids;    // compound children, in child order
  std::vector<Collider*> triggers;  // trigger colliders riding on this body
  bool direct = false;              // the one solid collider's shape is the body's shape
  Vec3 centerOfMass{0};             // in the object's unscaled frame
  Vec3 localInertia{1};
  Vec3 syncedPosition{0};
  Quat syncedRotation{1, 0, 0, 0};
  // Queued for the next step (world axes).
  Vec3 pendingForce{0}, pendingTorque{0}, pendingImpulse{0}, pendingTorqueImpulse{0};
  Vec3 pendingAngularChange{0};  // radians per second, from the modes that ignore inertia
  bool hasPending = false;
  bool hasMoveTarget = false;
  Vec3 movePosition{0};
  Quat moveRotation{1, 0, 0, 0};
  // Kept while not in a world, so that values set early are not lost.
  Vec3 velocity{0}, angularVelocity{0};
  Vec3 velocityBeforeStep{0};  // for the impact velocity of new contacts
};

}  // namespace dash
