// A ragdoll joint (cone and twist): the body twists about `axis` within [lowTwistLimit,
// highTwistLimit] and swings away from it within swing1Limit (about `swingAxis`) and swing2Limit
// (about the axis normal to both). Degrees, from the pose at which the joint was made.
#pragma once

#include "engine/physics/joint.h"

namespace dash {

class CharacterJoint : public Joint {
 public:
  Vec3 swingAxis{0, 1, 0};  // local space of this object
  float lowTwistLimit = -20;
  float highTwistLimit = 70;
  float swing1Limit = 40;
  float swing2Limit = 40;

 protected:
  std::unique_ptr<btTypedConstraint> Create(const Frames& frames) override;
  Vec3 SecondaryAxis() const override { return swingAxis; }
};

}  // namespace dash
