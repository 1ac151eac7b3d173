/*
 * Makes a Bullet hinge and keeps it in step with the joint's fields. Create builds the constraint,
 * keeps a plain pointer to it and hands ownership to the caller. BeforeStep then passes on changed
 * limits and applies the spring as a torque, using the angle that Angle reads back from Bullet.
 */
#include "engine/physics/hinge_joint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/data/registry.h"
#include "engine/physics/bullet_convert.h"

namespace dash {

using physics::ToBt;

namespace {

// Bullet's hinge turns about the Z axis of its frames.
btTransform HingeFrame(const Vec3& pivot, const Vec3& axis, const Vec3& secondary) {
  const btVector3 z = ToBt(axis), x = ToBt(secondary);
  const btVector3 y = z.cross(x);
  btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
  return btTransform(basis, ToBt(pivot));
}

}  // namespace

std::unique_ptr<btTypedConstraint> HingeJoint::Create(const Frames& f) {
  std::unique_ptr<btHingeConstraint> hinge;
  const btTransform frameA = HingeFrame(f.pivotA, f.axisA, f.secondaryA);
  if (f.b) {
    hinge = std::make_unique<btHingeConstraint>(*f.a, *f.b, frameA, HingeFrame(f.pivotB, f.axisB, f.secondaryB));
  } else {
    hinge = std::make_unique<btHingeConstraint>(*f.a, frameA);
  }
  // A new hinge starts free, so the record of applied limits is reset; otherwise ApplyLimits could
  // take the previous hinge's limits as already set.
  appliedLimits = false;
  constraintHinge = hinge.get();
  ApplyLimits();
  return hinge;
}

void HingeJoint::ApplyLimits() {
  if (!constraintHinge) return;
  // Limit values count only while limits are on; edits made while they are off are picked up when
  // useLimits turns on.
  if (useLimits == appliedLimits && (!useLimits || (limits.min == appliedLimitValues.min && limits.max == appliedLimitValues.max))) {
    return;
  }
  appliedLimits = useLimits;
  appliedLimitValues = limits;
  if (useLimits) {
    const float lo = std::min(limits.min, limits.max), hi = std::max(limits.min, limits.max);
    // Softness and bias as Bullet's defaults; relaxation 0: a limit stops the body, it does not
    // throw it back.
    constraintHinge->setLimit(glm::radians(lo), glm::radians(hi), 0.9f, 0.3f, 0.0f);
  } else {
    constraintHinge->setLimit(1, -1);  // low above high: free
  }
}

// Worked out from the current poses within -180 to 180, so full turns are not counted.
float HingeJoint::Angle() const {
  if (!Constraint()) return 0;
  return glm::degrees(constraintHinge->getHingeAngle());
}

void HingeJoint::BeforeStep(float) {
  ApplyLimits();
  if (!useSpring || !Constraint()) return;
  btRigidBody& a = constraintHinge->getRigidBodyA();
  btRigidBody& b = constraintHinge->getRigidBodyB();
  // Column 2 is the frame's Z, the hinge axis, here brought into world space.
  const btVector3 axis = a.getWorldTransform().getBasis() * constraintHinge->getAFrame().getBasis().getColumn(2);
  const float angle = glm::radians(Angle());
  const float speed = (a.getAngularVelocity() - b.getAngularVelocity()).dot(axis);
  // In radians: spring 10, target 90 and angle 30 degrees give 10 * 1.047 = 10.47; damper 2 at
  // speed 1 leaves 8.47.
  const float torque = spring.spring * (glm::radians(spring.targetPosition) - angle) - spring.damper * speed;
  a.applyTorque(axis * torque);
  if (!b.isStaticOrKinematicObject()) b.applyTorque(axis * -torque);
  // Bullet does not move a sleeping body, so the spring keeps this one awake.
  a.activate();
}

REGISTER_RECORD(JointLimits) { type.Field("min", &JointLimits::min).Field("max", &JointLimits::max); }

REGISTER_RECORD(JointSpring) {
  type.Field("spring", &JointSpring::spring)
      .Field("damper", &JointSpring::damper)
      .Field("targetPosition", &JointSpring::targetPosition);
}

REGISTER_COMPONENT(HingeJoint) {
  type.Base<Joint>()
      .Field("useLimits", &HingeJoint::useLimits)
      .Field("limits", &HingeJoint::limits)
      .Field("useSpring", &HingeJoint::useSpring)
      .Field("spring", &HingeJoint::spring);
}

}  // namespace dash
