// The runner prefab's ragdoll: its kinematic bones ride along without holding the runner's body up,
// and the level controller's ragdoll death lets them fall, still joined, from the hips.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/physics/character_joint.h"
#include "engine/physics/rigidbody.h"
#include "game/flow/GameManager.h"
#include "tests/game/game_world.h"

namespace dash::test {
namespace {

const char* const kBones[] = {"Hips/Spine",
                              "Hips/Spine/LeftUpperArm",
                              "Hips/Spine/RightUpperArm",
                              "Hips/LeftUpperLeg",
                              "Hips/LeftUpperLeg/LeftLowerLeg",
                              "Hips/RightUpperLeg",
                              "Hips/RightUpperLeg/RightLowerLeg"};

class RunnerRagdollTest : public GameWorld {
 protected:
  // A level folder of the test's own with the game's runner prefab and controller, the runner at
  // `height` above a floor at 0 (or above nothing), and a level controller that knows its bones.
  void OpenCourse(float height, bool floor) {
    const auto dir = TempDir() / "levels";
    for (const char* file : {"prefabs/runner.json", "anim/runner.json"}) {
      std::filesystem::create_directories((dir / file).parent_path());
      std::filesystem::copy_file(std::filesystem::path(DASH_LEVELS_DIR) / file, dir / file);
    }
    std::string bones;
    for (const char* bone : kBones) bones += std::string(bones.empty() ? "" : ", ") + "\"@Runner/" + bone + ":Rigidbody\"";
    std::ofstream(dir / "build.json") << R"({"scenes": ["course.json"]})";
    std::ofstream(dir / "course.json") << R"({"objects": [
      {"prefab": "prefabs/runner.json", "position": [0, )" << height << R"(, 0]},)"
                                       << (floor ? R"({"name": "Floor", "position": [0, -0.5, 0], "scale": [20, 1, 20],
       "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]},)" : "")
                                       << R"({"name": "Level", "components": [{"type": "GameManager", "PlayerRef": "@Runner",
       "playerAnimator": "@Runner", "PlayerRagdollRigidbodies": [)" << bones << R"(]}]}]})";
    Open(dir.string());
  }
  Transform& Runner() { return Find("Runner")->GetTransform(); }
  Rigidbody& Body(const char* bone) { return *Runner().Find(bone)->GetGameObject().GetComponent<Rigidbody>(); }
};

TEST_F(RunnerRagdollTest, TheBonesRideAlongWithoutHoldingTheRunnerUp) {
  OpenCourse(5, false);
  for (const char* bone : kBones) {
    EXPECT_TRUE(Body(bone).IsKinematic()) << bone;
    EXPECT_TRUE(Runner().Find(bone)->GetGameObject().GetComponent<CharacterJoint>()) << bone;
  }
  EXPECT_TRUE(Body("Hips").IsKinematic());
  RunFor(0.5f);
  EXPECT_LT(Runner().Position().y, 5 - 1.0f) << "the runner falls as freely as without a skeleton";
}

TEST_F(RunnerRagdollTest, ARagdollDeathLetsTheBonesFallFromTheHips) {
  OpenCourse(0, true);
  RunFor(0.5f);
  const float chestHeight = Runner().Find("Hips/Spine/Head")->Position().y;
  Find("Level")->GetComponent<GameManager>()->RagdollDeath();
  RunFor(2.5f);
  for (const char* bone : kBones) EXPECT_FALSE(Body(bone).IsKinematic()) << bone;
  EXPECT_TRUE(Body("Hips").IsKinematic()) << "the anchor the ragdoll hangs from";
  for (const char* bone : kBones) {
    const auto* joint = Runner().Find(bone)->GetGameObject().GetComponent<CharacterJoint>();
    ASSERT_TRUE(joint->IsJoined()) << bone;
    EXPECT_LT(glm::distance(joint->WorldAnchor(), joint->ConnectedWorldAnchor()), 0.05f) << bone;
  }
  EXPECT_LT(Runner().Find("Hips/Spine/Head")->Position().y, chestHeight - 0.1f) << "the runner slumps";
  EXPECT_GT(Runner().Position().y, -0.1f) << "on the floor";
}

}  // namespace
}  // namespace dash::test
