// Ragdoll bones: carried kinematic they meet nothing; let go they land on static ground, pass through
// one another and other bodies, and never enter a trigger volume. And a joint made while its
// bodies are carried by their transforms joins them where the transforms are.
#include <gtest/gtest.h>

#include "engine/physics/character_joint.h"
#include "engine/physics/physics.h"
#include "tests/physics/physics_fixture.h"

namespace dash::test {
namespace {

class RagdollBoneTest : public PhysicsTest {
 protected:
  // A 0.4 m box bone with a recorder of its calls.
  Rigidbody& Bone(const std::string& name, const Vec3& position, bool kinematic) {
    GameObject& object = Object(name, position);
    object.SetActive(false);
    object.AddComponent<BoxCollider>().SetSize(Vec3(0.4f));
    auto& body = object.AddComponent<Rigidbody>();
    body.SetKinematic(kinematic);
    body.SetRagdollBone(true);
    object.AddComponent<ContactRecorder>();
    object.SetActive(true);
    return body;
  }
  static const std::vector<std::string>& Calls(Component& c) { return c.GetComponent<ContactRecorder>()->calls; }
};

TEST_F(RagdollBoneTest, AKinematicBoneMeetsNothing) {
  StaticBox("Ground");
  ContactRecorder& volume = StaticBox("Volume", Vec3(0, 1, 0), Vec3(4), true).GetGameObject().AddComponent<ContactRecorder>();
  // The volume reaches x = 2 and the crate starts at x = 2.5, so the crate never belongs in the
  // volume's record.
  Rigidbody& crate = BoxBody("Crate", Vec3(3, 0.5f, 0));
  ContactRecorder& crateCalls = crate.GetGameObject().AddComponent<ContactRecorder>();
  Rigidbody& bone = Bone("Bone", Vec3(0, 1, 0), true);
  Steps(3);
  bone.GetTransform().SetPosition(Vec3(3, 0.5f, 0));  // carried into the crate
  Steps(3);
  EXPECT_TRUE(Calls(bone).empty());
  EXPECT_TRUE(volume.calls.empty());
  // The landing on the ground proves that the crate's recorder works, so the absence of a bone in
  // the list means something.
  EXPECT_EQ(crateCalls.calls, std::vector<std::string>{"CollisionEnter Ground"});
  EXPECT_NEAR(crate.GetTransform().Position().x, 3, 1e-4f) << "not shoved";
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray{Vec3(3.3f, 5, 0.3f), Vec3(0, -1, 0)}, hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Crate") << "the ray passes the bone";
}

TEST_F(RagdollBoneTest, ALetGoBoneLandsOnTheGroundThroughBonesBodiesAndVolumes) {
  StaticBox("Ground");
  ContactRecorder& volume = StaticBox("Volume", Vec3(0, 1, 0), Vec3(4), true).GetGameObject().AddComponent<ContactRecorder>();
  BoxBody("Crate", Vec3(0, 0.5f, 0));
  // Both bones start inside the volume, which spans y from -1 to 3, and straight above the crate.
  Rigidbody& lower = Bone("Lower", Vec3(0, 2, 0), false);
  Rigidbody& upper = Bone("Upper", Vec3(0, 2.6f, 0), false);
  Steps(150);
  // Half of the 0.4 m box is 0.2. Stopped by the crate, the bone would rest near 1.2 instead, and
  // the upper bone stopped by the lower one near 0.6.
  EXPECT_NEAR(lower.GetTransform().Position().y, 0.2f, 0.02f) << "through the crate onto the ground";
  EXPECT_NEAR(upper.GetTransform().Position().y, 0.2f, 0.02f) << "through the other bone";
  EXPECT_EQ(volume.calls, std::vector<std::string>{"TriggerEnter Crate"});
  EXPECT_EQ(Calls(lower), std::vector<std::string>{"CollisionEnter Ground"});
  EXPECT_EQ(Calls(upper), std::vector<std::string>{"CollisionEnter Ground"});
}

TEST_F(RagdollBoneTest, AJointMadeWhileItsBodiesAreCarriedJoinsThemWhereTheyAre) {
  Rigidbody& lower = Bone("Lower", Vec3(0, 1, 0), true);
  Rigidbody& upper = Bone("Upper", Vec3(0, 1.5f, 0), true);
  // This step runs with the bodies at x = 0. The transforms then move to x = 2 with no step before
  // the joint is added, so a joint made from the earlier poses would be in the wrong place.
  Steps(1);
  lower.GetTransform().SetPosition(Vec3(2, 1, 0));
  upper.GetTransform().SetPosition(Vec3(2, 1.5f, 0));
  auto& joint = lower.GetGameObject().AddComponent<CharacterJoint>();
  joint.connectedBody = &upper;
  // The anchor is local to the lower bone: 1 + 0.25 puts it at y = 1.25, midway between the two
  // centres.
  joint.anchor = Vec3(0, 0.25f, 0);
  Steps(1);
  ASSERT_TRUE(joint.IsJoined());
  EXPECT_LT(glm::distance(joint.WorldAnchor(), joint.ConnectedWorldAnchor()), 1e-3f);
  // Both are let go only after the joint exists. With no ground in the scene they are still
  // falling after 30 steps, or 0.6 s.
  lower.SetKinematic(false);
  upper.SetKinematic(false);
  Steps(30);
  EXPECT_LT(glm::distance(joint.WorldAnchor(), joint.ConnectedWorldAnchor()), 0.01f) << "hangs together as it falls";
}

}  // namespace
}  // namespace dash::test
