/*
 * Builds a Bullet cone-twist constraint from the joint's frames and limits. Create splits the
 * twist limits into a middle and a half width, gets its frames from ConeFrame and passes the spans
 * on in radians. Limits are read when the constraint is made; nothing in this class hands it a
 * later edit.
 */
#include "engine/physics/character_joint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/data/registry.h"
#include "engine/physics/bullet_convert.h"

namespace dash {

using physics::ToBt;

namespace {

// Bullet's cone twist twists about the frames' X axis and swings about Y (span 1) and Z (span 2).
// `turn` rotates the frame about X, to centre an uneven twist range.
btTransform ConeFrame(const Vec3& pivot, const Vec3& axis, const Vec3& secondary, float turn) {
  // Both axes must be unit length and perpendicular, or the basis is no rotation.
  const btVector3 x = ToBt(axis), y = ToBt(secondary);
  const btVector3 z = x.cross(y);
  // The constructor takes rows, so x, y and z become the columns.
  btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
  basis = basis * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), turn));
  return btTransform(basis, ToBt(pivot));
}

// A negative limit counts by its size, and zero becomes 0.001 radians.
float Span(float degrees) { return std::max(glm::radians(std::abs(degrees)), 0.001f); }

}  // namespace

std::unique_ptr<btTypedConstraint> CharacterJoint::Create(const Frames& f) {
  const float lo = std::min(lowTwistLimit, highTwistLimit), hi = std::max(lowTwistLimit, highTwistLimit);
  // Bullet's twist span reaches equally far both ways: limits -20 and 70 give a middle of 25 and a
  // span of 45 degrees.
  const float middle = glm::radians((lo + hi) / 2);
  std::unique_ptr<btConeTwistConstraint> cone;
  const btTransform frameA = ConeFrame(f.pivotA, f.axisA, f.secondaryA, middle);
  if (f.b) {
    cone = std::make_unique<btConeTwistConstraint>(*f.a, *f.b, frameA, ConeFrame(f.pivotB, f.axisB, f.secondaryB, 0));
  } else {
    cone = std::make_unique<btConeTwistConstraint>(*f.a, frameA);
  }
  cone->setLimit(Span(swing1Limit), Span(swing2Limit), Span((hi - lo) / 2));
  return cone;
}

REGISTER_COMPONENT(CharacterJoint) {
  type.Base<Joint>()
      .Field("swingAxis", &CharacterJoint::swingAxis)
      .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
      .Field("highTwistLimit", &CharacterJoint::highTwistLimit)
      .Field("swing1Limit", &CharacterJoint::swing1Limit)
      .Field("swing2Limit", &CharacterJoint::swing2Limit);
}

}  // namespace dash
