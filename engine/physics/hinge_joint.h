// A hinge: the body turns about one axis through the anchor. Optional limits (degrees, measured
// from the pose at which the joint was made, positive by the right-hand rule about the axis) and
// an optional spring that pulls toward a target angle. Limits may be changed at run time.
#pragma once

#include "engine/physics/joint.h"

class btHingeConstraint;

namespace dash {

struct JointLimits {
  float min = 0;  // degrees
  float max = 0;  // degrees
};

struct JointSpring {
  float spring = 0;          // newton-metres per radian
  float damper = 0;          // newton-metre-seconds per radian
  float targetPosition = 0;  // degrees
};

class HingeJoint : public Joint {
 public:
  bool useLimits = false;
  JointLimits limits;
  bool useSpring = false;
  JointSpring spring;

  // The hinge angle in degrees, 0 at the pose where the joint was made.
  float Angle() const;

 protected:
  std::unique_ptr<btTypedConstraint> Create(const Frames& frames) override;
  void BeforeStep(float dt) override;

 private:
  void ApplyLimits();

  btHingeConstraint* constraintHinge = nullptr;  // the constraint, while joined
  bool appliedLimits = false;
  JointLimits appliedLimitValues;
};

}  // namespace dash
