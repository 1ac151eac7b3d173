// Joints: a swing ring on a hinge about X, hinge limits, and a ragdoll of capsules held by
// character joints.
#include <gtest/gtest.h>

#include "engine/physics/character_joint.h"
#include "engine/physics/hinge_joint.h"
#include "tests/physics/physics_fixture.h"
#include "tests/support/ragdoll_bones.h"

namespace dash::test {
namespace {

class JointTest : public PhysicsTest {
 protected:
  // A ring hanging 2 m below a hinge about world X at the origin; its collider is a trigger.
  Rigidbody& Ring(HingeJoint** hingeOut = nullptr) {
    GameObject& ring = Object("Ring", Vec3(0, -2, 0));
    ring.SetActive(false);
    auto& box = ring.AddComponent<BoxCollider>();
    box.SetSize(Vec3(0.8f, 0.8f, 0.1f));
    box.SetTrigger(true);
    auto& body = ring.AddComponent<Rigidbody>();
    auto& hinge = ring.AddComponent<HingeJoint>();
    hinge.anchor = Vec3(0, 2, 0);
    hinge.axis = Vec3(1, 0, 0);
    ring.SetActive(true);
    if (hingeOut) *hingeOut = &hinge;
    return body;
  }
};

TEST_F(JointTest, NegativeTorqueImpulseAboutXSwingsAHangingRingTowardPlusZ) {
  struct Case {
    float impulse;
    float zSign;
  };
  // By the right-hand rule, a turn of +1 rad/s about X moves a point at (0, -2, 0) with velocity
  // (0, 0, -2). A positive impulse thus swings the ring toward -Z, a negative one toward +Z.
  const Case cases[] = {{-1.55f, 1}, {1.55f, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.impulse);
    EnterEmpty();
    HingeJoint* hinge = nullptr;
    Rigidbody& ring = Ring(&hinge);
    Steps(2);
    ASSERT_TRUE(hinge->IsJoined());
    ring.AddTorque(Vec3(c.impulse, 0, 0), ForceMode::Impulse);
    EXPECT_EQ(ring.AngularVelocity().x, 0) << "the impulse waits for the next step";
    Steps(1);
    EXPECT_EQ(std::signbit(ring.AngularVelocity().x), c.impulse < 0);
    float farthest = 0;
    for (int i = 0; i < 20; ++i) {
      Steps(1);
      const Vec3 p = ring.GetTransform().Position();
      EXPECT_NEAR(glm::length(p), 2, 0.02f) << "stays on its circle about the pivot";
      EXPECT_NEAR(p.x, 0, 1e-3f) << "turns about X only";
      // Keeps the sign of the widest swing, so the check after the loop tests direction as well as
      // distance: -0.3 times a zSign of -1 gives 0.3 and passes.
      if (std::abs(p.z) > std::abs(farthest)) farthest = p.z;
    }
    EXPECT_GT(farthest * c.zSign, 0.1f);
  }
}

TEST_F(JointTest, HingedRingSwingsBackUnderGravityAndRespectsItsCap) {
  Rigidbody& ring = Ring();
  ring.SetMaxAngularVelocity(3);
  Steps(1);
  ring.AddTorque(Vec3(-50, 0, 0), ForceMode::Impulse);
  float fastest = 0;
  for (int i = 0; i < 200; ++i) {
    Steps(1);
    fastest = std::max(fastest, glm::length(ring.AngularVelocity()));
  }
  EXPECT_LE(fastest, 3 + 1e-3f);
  EXPECT_LT(ring.GetTransform().Position().y, 0) << "still hanging below the pivot";
}

TEST_F(JointTest, HingeLimitsStopTheSwing) {
  // Without gravity the ring turns the way it was pushed until a limit stops it; it never gets
  // past either limit by more than the joint's softness.
  struct Case {
    JointLimits limits;
    float impulse;  // about X
    float reach;    // the angle reached in the pushed direction, degrees
  };
  const Case cases[] = {
      {{-20, 20}, -10, -20}, {{-20, 20}, 10, 20}, {{0, 30}, -10, 0}, {{-30, 0}, 10, 0}, {{-90, 90}, 10, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.impulse);
    EnterEmpty();
    HingeJoint* hinge = nullptr;
    Rigidbody& ring = Ring(&hinge);
    hinge->useLimits = true;
    hinge->limits = c.limits;
    ring.SetMaxAngularVelocity(20);
    ring.SetUseGravity(false);
    Steps(1);
    ring.AddTorque(Vec3(c.impulse, 0, 0), ForceMode::Impulse);
    float lowest = 0, highest = 0;
    for (int i = 0; i < 100; ++i) {
      Steps(1);
      lowest = std::min(lowest, hinge->Angle());
      highest = std::max(highest, hinge->Angle());
    }
    EXPECT_GE(lowest, c.limits.min - 4);
    EXPECT_LE(highest, c.limits.max + 4);
    EXPECT_NEAR(c.impulse < 0 ? lowest : highest, c.reach, 4);
  }
}

TEST_F(JointTest, HingeAngleFollowsTheRightHandRuleAboutItsAxis) {
  HingeJoint* hinge = nullptr;
  Rigidbody& ring = Ring(&hinge);
  ring.SetUseGravity(false);
  Steps(1);
  ring.AddTorque(Vec3(4, 0, 0), ForceMode::Impulse);  // about 1 rad/s about the pivot
  Steps(10);
  EXPECT_GT(hinge->Angle(), 5);
  EXPECT_LT(hinge->Angle(), 20);
  EXPECT_LT(ring.GetTransform().Position().z, 0) << "positive about X swings the bottom toward -Z";
}

TEST_F(JointTest, RagdollOfCapsulesFallsAndStaysJoined) {
  StaticBox("Ground");
  // A chain of five capsules standing on each other, each joined to the one below.
  std::vector<Rigidbody*> bones;
  std::vector<CharacterJoint*> joints;
  for (int i = 0; i < 5; ++i) {
    GameObject& bone = Object("Bone" + std::to_string(i), Vec3(0, 3 + 0.6f * i, 0));
    bone.SetActive(false);
    auto& capsule = bone.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.12f);
    capsule.SetHeight(0.6f);
    auto& body = bone.AddComponent<Rigidbody>();
    body.SetDrag(0.05f);
    body.SetAngularDrag(0.85f);
    if (i > 0) {
      auto& joint = bone.AddComponent<CharacterJoint>();
      joint.connectedBody = bones.back();
      joint.anchor = Vec3(0, -0.3f, 0);
      joint.axis = Vec3(0, 1, 0);
      joint.swingAxis = Vec3(1, 0, 0);
      joints.push_back(&joint);
    }
    bone.SetActive(true);
    bones.push_back(&body);
  }
  // A push, so that it folds instead of standing.
  bones.back()->AddForce(Vec3(2, 0, 1), ForceMode::VelocityChange);
  float worstGap = 0, lastGap = 0;
  for (int i = 0; i < 200; ++i) {
    Steps(1);
    lastGap = 0;
    for (CharacterJoint* joint : joints) {
      ASSERT_TRUE(joint->IsJoined());
      lastGap = std::max(lastGap, glm::distance(joint->WorldAnchor(), joint->ConnectedWorldAnchor()));
    }
    worstGap = std::max(worstGap, lastGap);
  }
  EXPECT_LT(worstGap, 0.1f) << "even at the impact";
  EXPECT_LT(lastGap, 0.02f) << "at rest";
  EXPECT_LT(bones.back()->GetTransform().Position().y, 1.5f) << "it fell";
  for (Rigidbody* bone : bones) EXPECT_GT(bone->GetTransform().Position().y, 0) << "not through the ground";
}

// The runner's ragdoll (ragdoll joints at the spine, head, shoulders and hips, limited hinges at
// the elbows and knees) dropped from a height: joined in the air, where its island stops
// iterating once it has converged, and after the landing, where it takes every iteration.
TEST_F(JointTest, ARagdollFallingThroughTheAirStaysJoinedAndLandsJoined) {
  struct Case {
    float height;  // of the pelvis, metres above the ground
    Vec3 push;     // of the spine, m/s
  };
  const Case cases[] = {{2, Vec3(1, 0, 0.5f)}, {4, Vec3(0, 0, 0)}, {8, Vec3(0.5f, 2, -4)}, {8, Vec3(-3, 0, 2)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    EnterEmpty();
    StaticBox("Ground");
    std::vector<Rigidbody*> made;
    std::vector<Joint*> joints;
    for (const RagdollBone& bone : kRagdollBones) {
      GameObject& object = Object(bone.name, Vec3(0, c.height, 0) + bone.at);
      object.SetActive(false);
      auto& capsule = object.AddComponent<CapsuleCollider>();
      capsule.SetRadius(0.08f);
      capsule.SetHeight(0.4f);
      capsule.SetDirection(bone.anchor.x != 0 ? CapsuleDirection::X : CapsuleDirection::Y);
      auto& body = object.AddComponent<Rigidbody>();
      body.SetDrag(0.05f);
      body.SetAngularDrag(0.85f);
      if (bone.hinge) {
        auto& hinge = object.AddComponent<HingeJoint>();
        hinge.useLimits = true;
        hinge.limits = {-90, 0};
        joints.push_back(&hinge);
      } else if (bone.parent >= 0) {
        auto& joint = object.AddComponent<CharacterJoint>();
        joint.axis = glm::normalize(-bone.anchor);
        joints.push_back(&joint);
      }
      if (bone.parent >= 0) {
        joints.back()->connectedBody = made[static_cast<size_t>(bone.parent)];
        joints.back()->anchor = bone.anchor;
      }
      object.SetActive(true);
      made.push_back(&body);
    }
    Steps(1);
    made[1]->AddForce(c.push, ForceMode::VelocityChange);
    float inTheAir = 0, atRest = 0;
    for (int i = 0; i < 300; ++i) {
      Steps(1);
      float lowest = c.height, gap = 0;
      for (Rigidbody* body : made) lowest = std::min(lowest, body->WorldCenterOfMass().y);
      for (Joint* joint : joints) {
        ASSERT_TRUE(joint->IsJoined());
        gap = std::max(gap, glm::distance(joint->WorldAnchor(), joint->ConnectedWorldAnchor()));
      }
      if (i >= 10 && lowest > 0.3f) inTheAir = std::max(inTheAir, gap);  // once the push has spread
      atRest = gap;
    }
    // A hard push sets it spinning against its limits, which strain by up to a centimetre.
    EXPECT_LT(inTheAir, 0.015f) << "joined while it falls";
    EXPECT_LT(atRest, 0.02f) << "joined where it lies";
    for (Rigidbody* body : made) EXPECT_GT(body->WorldCenterOfMass().y, 0) << "not through the ground";
  }
}

TEST_F(JointTest, JointWaitsForItsConnectedBodyAndLetsGoWhenItLeaves) {
  GameObject& anchor = Object("Anchor", Vec3(0, 5, 0));
  anchor.SetActive(false);
  auto& anchorBody = anchor.AddComponent<Rigidbody>();
  anchorBody.SetKinematic(true);
  anchor.AddComponent<SphereCollider>();
  GameObject& weight = Object("Weight", Vec3(0, 4, 0));
  weight.SetActive(false);
  weight.AddComponent<SphereCollider>().SetRadius(0.2f);
  weight.AddComponent<Rigidbody>();
  auto& joint = weight.AddComponent<HingeJoint>();
  joint.connectedBody = &anchorBody;
  joint.anchor = Vec3(0, 1, 0);
  weight.SetActive(true);
  Steps(5);
  EXPECT_FALSE(joint.IsJoined()) << "the connected body is not in the world yet";
  anchor.SetActive(true);
  Steps(30);
  EXPECT_TRUE(joint.IsJoined());
  EXPECT_NEAR(weight.GetTransform().Position().y, 4, 0.2f);
  anchor.SetActive(false);
  EXPECT_FALSE(joint.IsJoined());
  Steps(30);
  EXPECT_LT(weight.GetTransform().Position().y, 3);
}

}  // namespace
}  // namespace dash::test
