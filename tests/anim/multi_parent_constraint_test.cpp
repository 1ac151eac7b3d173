// The multi-parent constraint: weighted blend of sources, offsets kept from the start, weights
// changed at run time, and its place after the Animators in the frame.
#include <gtest/gtest.h>

#include "engine/anim/multi_parent_constraint.h"
#include "tests/anim/anim_world.h"

namespace dash::test {
namespace {

class MultiParentTest : public AnimWorld {
 protected:
  // Ground at the origin, hand at (10, 0, 0); the carried bar at (1, 0, 0).
  MultiParentTest()
      : ground(engine.CreateObject("Ground").GetTransform()),
        hand(engine.CreateObject("Hand").GetTransform()),
        bar(engine.CreateObject("Bar")) {
    hand.SetPosition(Vec3(10, 0, 0));
    bar.GetTransform().SetPosition(Vec3(1, 0, 0));
    constraint = &bar.AddComponent<MultiParentConstraint>();
    constraint->sources = {{&ground, 1}, {&hand, 0}};
    Step();  // the constraint starts: offsets (1, 0, 0) to the ground and (-9, 0, 0) to the hand
  }

  static void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
  }

  Transform& ground;
  Transform& hand;
  GameObject& bar;
  MultiParentConstraint* constraint = nullptr;
};

struct WeightCase {
  float ground, hand;
  Vec3 expected;  // after the ground moves up 2 and the hand moves forward 4
};

class ConstraintWeights : public MultiParentTest, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(ConstraintWeights, FollowsTheWeightedBlendKeepingOffsets) {
  const WeightCase& c = GetParam();
  constraint->SetWeight(0, c.ground);
  constraint->SetWeight(1, c.hand);
  ground.SetPosition(Vec3(0, 2, 0));
  hand.SetPosition(Vec3(10, 0, 4));
  Step();
  ExpectNear(bar.GetTransform().Position(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Weights, ConstraintWeights,
                         ::testing::Values(WeightCase{1, 0, {1, 2, 0}},    // the ground alone
                                           WeightCase{0, 1, {1, 0, 4}},    // the hand alone
                                           WeightCase{1, 1, {1, 1, 2}},    // half and half
                                           WeightCase{3, 1, {1, 1.5f, 1}},  // shares of the total
                                           WeightCase{0, 0, {1, 0, 0}},    // nothing drives it: stays
                                           WeightCase{-1, 1, {1, 0, 4}}));  // negative counts as 0

TEST_F(MultiParentTest, RotationOfASourceSwingsTheOffset) {
  ground.SetEulerAngles(Vec3(0, 90, 0));
  Step();
  ExpectNear(bar.GetTransform().Position(), Vec3(0, 0, -1));  // +X turned 90 degrees about +Y
  EXPECT_NEAR(bar.GetTransform().EulerAngles().y, 90, 1e-3);
}

TEST_F(MultiParentTest, ShiftingWeightAtRunTimeHandsTheObjectOver) {
  hand.SetPosition(Vec3(10, 0, 5));
  Step();
  ExpectNear(bar.GetTransform().Position(), Vec3(1, 0, 0));  // still on the ground
  constraint->SetWeight(0, 0);
  constraint->SetWeight(1, 1);
  Step();
  ExpectNear(bar.GetTransform().Position(), Vec3(1, 0, 5));  // now carried by the hand
  hand.SetPosition(Vec3(12, 3, 5));
  Step();
  ExpectNear(bar.GetTransform().Position(), Vec3(3, 3, 5));
}

TEST_F(MultiParentTest, OutOfRangeSourceIsLoggedAndIgnored) {
  constraint->SetWeight(5, 1);
  EXPECT_EQ(ErrorsMentioning("no source 5"), 1);
  EXPECT_EQ(constraint->GetWeight(5), 0);
  EXPECT_EQ(constraint->GetWeight(0), 1);
}

TEST_F(MultiParentTest, DestroyedSourceIsSkipped) {
  constraint->SetWeight(1, 1);
  engine.Destroy(hand.GetGameObject());
  Step();
  ground.SetPosition(Vec3(0, 1, 0));
  Step();
  ExpectNear(bar.GetTransform().Position(), Vec3(1, 1, 0));
}

constexpr const char* kArm = R"({
  "clips": {"raise": {"length": 1, "bones": {"Hand": [{"t": 0, "euler": [0, 0, 0]}, {"t": 1, "euler": [0, 90, 0]}]}}},
  "states": [{"name": "Raise", "clip": "raise"}]
})";

TEST_F(MultiParentTest, FollowsThisFramesAnimatedBone) {
  Animator& runner = Character(Controller(kArm));
  Transform& animatedHand = Bone(runner, "Hips/Hand");
  GameObject& cup = engine.CreateObject("Cup");
  cup.GetTransform().SetPosition(Vec3(0, 0, 1));  // one metre in front of the hand
  auto& onHand = cup.AddComponent<MultiParentConstraint>();
  onHand.sources = {{&animatedHand, 1}};
  Step(60);  // the hand has turned 90 degrees by the end of this frame's animation
  ExpectNear(cup.GetTransform().Position(), Vec3(1, 0, 0));
}

}  // namespace
}  // namespace dash::test
