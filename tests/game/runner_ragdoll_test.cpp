// The runner prefab's ragdoll: its kinematic bones ride along without holding the runner's body up,
// and the level controller's ragdoll death lets them go, hips first, so that the runner tumbles
// onto the course: at rest on the floor, still joined, and never inside a trigger volume.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/physics/character_joint.h"
#include "engine/physics/rigidbody.h"
#include "game/flow/GameManager.h"
#include "game/flow/Globals.h"
#include "tests/game/game_world.h"
#include "tests/physics/physics_fixture.h"

namespace dash::test {
namespace {

// The level controller's PlayerRagdollRigidbodies, in the order they are let go.
const char* const kBones[] = {"Hips",
                              "Hips/Spine",
                              "Hips/Spine/Head",
                              "Hips/Spine/LeftUpperArm",
                              "Hips/Spine/LeftUpperArm/LeftLowerArm",
                              "Hips/Spine/RightUpperArm",
                              "Hips/Spine/RightUpperArm/RightLowerArm",
                              "Hips/LeftUpperLeg",
                              "Hips/LeftUpperLeg/LeftLowerLeg",
                              "Hips/RightUpperLeg",
                              "Hips/RightUpperLeg/RightLowerLeg"};

class RunnerRagdollTest : public GameWorld {
 protected:
  // A level folder of the test's own with the game's runner prefab and controller, the runner at
  // `height` above a floor at 0 (or above nothing) and inside a trigger volume, and a level
  // controller that knows its bones.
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
                                       << R"({"name": "Volume", "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 1.5, 0], "size": [6, 3, 6]}]},
      {"name": "Level", "components": [{"type": "GameManager", "PlayerRef": "@Runner",
       "playerAnimator": "@Runner", "PlayerRagdollRigidbodies": [)" << bones << R"(]}]}]})";
    Open(dir.string());
  }
  Transform& Runner() { return Find("Runner")->GetTransform(); }
  GameObject& Bone(const char* bone) { return Runner().Find(bone)->GetGameObject(); }
  Rigidbody& Body(const char* bone) { return *Bone(bone).GetComponent<Rigidbody>(); }

  // Counts the trigger volumes the bones enter (the hands' triggers meeting the floor are no
  // volumes: only an entry whose other side is a trigger counts).
  void WatchBones() {
    for (const char* bone : kBones) {
      Bone(bone).AddComponent<ContactRecorder>().onTriggerEnter = [this](Collider& other) {
        if (other.IsTrigger()) ++volumesEntered;
      };
    }
  }

  // The fallen runner, `floor` the height of the ground it fell on: every bone let go, lying on
  // the ground (not below it, not hanging above it), still over a further second, every joint
  // holding.
  void ExpectFallenOn(float floor) {
    std::vector<Vec3> before;
    for (const char* bone : kBones) before.push_back(Body(bone).WorldCenterOfMass());
    RunFor(1);
    for (size_t i = 0; i < std::size(kBones); ++i) {
      EXPECT_LT(glm::distance(Body(kBones[i]).WorldCenterOfMass(), before[i]), 0.02f) << kBones[i] << " is not at rest";
    }
    for (const char* bone : kBones) {
      Rigidbody& body = Body(bone);
      EXPECT_FALSE(body.IsKinematic()) << bone;
      const float height = body.WorldCenterOfMass().y - floor;
      EXPECT_GT(height, 0.03f) << bone << " sinks into the ground";
      EXPECT_LT(height, 0.45f) << bone << " floats";
      const auto* joint = Bone(bone).GetComponent<CharacterJoint>();
      if (!joint) continue;
      ASSERT_TRUE(joint->IsJoined()) << bone;
      EXPECT_LT(glm::distance(joint->WorldAnchor(), joint->ConnectedWorldAnchor()), 0.03f) << bone;
    }
    EXPECT_LT(Body("Hips").WorldCenterOfMass().y - floor, 0.3f) << "the runner lies down";
  }

  int volumesEntered = 0;
};

TEST_F(RunnerRagdollTest, TheBonesRideAlongWithoutHoldingTheRunnerUp) {
  OpenCourse(5, false);
  for (const char* bone : kBones) {
    EXPECT_TRUE(Body(bone).IsKinematic()) << bone;
    EXPECT_TRUE(Body(bone).IsRagdollBone()) << bone;
    EXPECT_EQ(Bone(bone).GetComponent<CharacterJoint>() != nullptr, bone != std::string("Hips")) << bone;
  }
  RunFor(0.5f);
  EXPECT_LT(Runner().Position().y, 5 - 1.0f) << "the runner falls as freely as without a skeleton";
}

TEST_F(RunnerRagdollTest, ARagdollDeathTumblesTheRunnerOntoTheFloorOutsideEveryVolume) {
  OpenCourse(0, true);
  ContactRecorder& volume = Find("Volume")->AddComponent<ContactRecorder>();
  WatchBones();
  RunFor(0.5f);
  EXPECT_EQ(volume.calls, std::vector<std::string>{"TriggerEnter Runner"}) << "the runner's capsule alone";
  Find("Level")->GetComponent<GameManager>()->RagdollDeath();
  RunFor(4);
  ExpectFallenOn(0);
  EXPECT_EQ(volume.calls, std::vector<std::string>{"TriggerEnter Runner"});
  EXPECT_EQ(volumesEntered, 0);
}

// The first level's box jump: the runner stands at its start point, inside the entry volume that
// stopped it, when the timing gate's miss drops it.
TEST_F(RunnerRagdollTest, AFallAtTheFirstLevelsBoxJumpStaysOnTheCourseAndFiresNothingAgain) {
  Open();
  GameManager& level = *Find("UI")->GetComponent<GameManager>();
  for (const char* bone : kBones) level.PlayerRagdollRigidbodies.push_back(&Body(bone));
  // Whatever comes first on the course, the run starts at the box jump's own respawn point.
  Runner().SetPosition(Find("BoxJump")->GetTransform().Find("RespawnPoint")->Position());
  level.StartGame();
  for (int frame = 0; frame < 60 * 30 && Globals::CurrentMiniGame != Globals::miniGame::boxJump; ++frame) Step();
  ASSERT_EQ(Globals::CurrentMiniGame, Globals::miniGame::boxJump);
  RunFor(1);
  const float ground = Runner().Position().y;
  WatchBones();
  level.RagdollDeath();
  RunFor(6);
  ExpectFallenOn(ground);
  EXPECT_EQ(volumesEntered, 0);
}

}  // namespace
}  // namespace dash::test
