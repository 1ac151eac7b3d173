// Base of the joints. A joint ties the rigid body on its own object to `connectedBody`, or to the
// world when that is empty. The anchor (and axis) are in the joint object's local space; the
// connected side is anchored where the anchor lies when the joint is made. Joints are made at the
// first physics step at which both bodies are in the world, and remade (from the poses of that
// moment) when one of the bodies rebuilds; the two joined bodies do not collide.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"

class btRigidBody;
class btTypedConstraint;

namespace dash {

class PhysicsWorld;
class Rigidbody;

class Joint : public Component {
 public:
  Ref<Rigidbody> connectedBody;  // empty: the world
  Vec3 anchor{0};                // local space of this object
  Vec3 axis{1, 0, 0};            // local space of this object

  ~Joint() override;
  // True once the joint is made in the world.
  bool IsJoined() const { return constraint != nullptr; }
  // World position of the anchor as seen by each side (they drift apart when the joint strains).
  Vec3 WorldAnchor() const;
  Vec3 ConnectedWorldAnchor() const;

 protected:
  Joint();
  void OnEnable() override;
  void OnDisable() override;

  // The joint as seen from each body's centre-of-mass frame (from the world's when b is null):
  // the anchor, the axis and a secondary axis normal to it, all unit length but the anchor.
  struct Frames {
    btRigidBody* a;  // this joint's body
    btRigidBody* b;  // the connected body, or null for the world
    Vec3 pivotA, pivotB;
    Vec3 axisA, axisB;
    Vec3 secondaryA, secondaryB;
  };
  virtual std::unique_ptr<btTypedConstraint> Create(const Frames& frames) = 0;
  // Called before each physics step while joined (springs and the like).
  virtual void BeforeStep(float) {}
  btTypedConstraint* Constraint() const { return constraint.get(); }
  // The secondary axis in the object's local space (joints with a second axis override it).
  virtual Vec3 SecondaryAxis() const { return Vec3(0, 1, 0); }

 private:
  friend class PhysicsWorld;

  PhysicsWorld* world = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  Rigidbody* madeWithA = nullptr;  // the bodies the constraint was made with
  Rigidbody* madeWithB = nullptr;
  Vec3 pivotInB{0};  // for ConnectedWorldAnchor
};

}  // namespace dash
