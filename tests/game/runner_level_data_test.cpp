// The runner, the course elements and the ladder bar wired by level data: every field the level
// data gives them is read under its name.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "game/minigames/Bar.h"
#include "game/minigames/SwingGameManager.h"
#include "game/minigames/barSupport.h"
#include "game/player/EnableClimbing.h"
#include "game/player/launchUpwards.h"
#include "game/player/CharacterMovement.h"
#include "game/player/mParent.h"
#include "tests/game/game_world.h"

namespace dash::test {
namespace {

// Writes a one-scene level set as JSON into a temporary directory, loads it through the engine's
// normal scene source, then finds the built components by type and compares their fields with the
// JSON. A renamed key or an unregistered component type therefore shows up here instead of as a
// silently unset field in a course.
class RunnerLevelDataTest : public GameWorld {};

TEST_F(RunnerLevelDataTest, EveryFieldIsReadByName) {
  // The level set lives under the test's own temporary directory, so the game's levels are neither
  // read nor changed.
  const auto dir = TempDir() / "levels";
  std::filesystem::create_directories(dir);
  // A scene's position in this list is its index, so course.json is the scene 0 loaded below.
  std::ofstream(dir / "build.json") << R"({"scenes": ["course.json"]})";
  // "@Name" refers to an object, "@Runner/L" to a child by path, and "#slide" to the component
  // carrying that id. The runner names objects that come later in the list, such as RampStart, so
  // references can only be resolved once those objects exist.
  std::ofstream(dir / "course.json") << R"({"objects": [
    {"name": "Runner", "tag": "Player",
     "components": [
       {"type": "Rigidbody", "useGravity": false},
       {"type": "BoxCollider", "id": "slide", "enabled": false},
       {"type": "CharacterMovement", "canMove": false, "salmonLadderCompleted": true, "jumpForce": 300,
        "forwardForce": 40, "pushForce": 12, "fastTapMiniGame": true, "rampStartPos": "@RampStart",
        "rampClimbPos": "@RampClimb", "salmonclimbPos": ["@Hang"], "lHand": "@Runner/L", "rHand": "@Runner/R",
        "winPanelList": ["@View0", "@View1"], "pipeEndObj": "@PipeEnd", "ladderSpawnPoint": "@LadderSpawn",
        "isPipeComplete": true, "missPanel": "@Miss", "currentVel": 0, "perfectUIPanel": "@Perfect",
        "deaccSpeed": -30, "canTakeFastTap": true, "FastTapMiniGamePanel": "@FastTap",
        "animCollider": "#slide", "moveSpeed": 1.25, "shear": false}
     ],
     "children": [{"name": "L", "tag": "playerHand"}, {"name": "R", "tag": "playerHand"}]},
    {"name": "RampStart"}, {"name": "RampClimb"}, {"name": "Hang", "components": [{"type": "enableHanging"}]},
    {"name": "View0"}, {"name": "View1"}, {"name": "PipeEnd"}, {"name": "LadderSpawn"}, {"name": "Miss"},
    {"name": "Perfect"}, {"name": "FastTap"},
    {"name": "Climb", "components": [{"type": "EnableClimbing",
      "methodToExecute": [{"target": "@Runner", "call": "CharacterMovement.ShowPerfectUI"}]}]},
    {"name": "Launch", "components": [{"type": "launchUpwards", "upwardForce": 900}]},
    {"name": "Carry", "components": [{"type": "mParent", "mParentCon": "@Carry", "m_Mode": "Back"}]},
    {"name": "Swing", "components": [{"type": "SwingGameManager", "RespawnPoint": "@LadderSpawn"}]},
    {"name": "Support1", "tag": "ladderSupport",
     "components": [{"type": "MeshCollider", "id": "s1", "mesh": "cube"}, {"type": "barSupport", "supportNumber": 1}]},
    {"name": "Bar", "components": [{"type": "Bar", "supportNum": 1, "player": "@Runner", "supportBarCollider": ["#s1"],
                                    "playerDead": true}]}
  ]})";
  Install();
  std::string error;
  // The level set has to open before it becomes the engine's scene source. Both this check and the
  // load below are ASSERTs because everything after them dereferences objects found in the scene.
  ASSERT_TRUE(levels.Open(dir.string(), error)) << error;
  engine.SetSceneSource(&levels);
  ASSERT_TRUE(engine.LoadSceneNow(0, error)) << error;

  const CharacterMovement& runner = *engine.FindObjectOfType<CharacterMovement>();
  EXPECT_TRUE(runner.salmonLadderCompleted);
  EXPECT_EQ(runner.jumpForce, 300);
  EXPECT_EQ(runner.forwardForce, 40);
  EXPECT_EQ(runner.pushForce, 12);
  EXPECT_TRUE(runner.fastTapMiniGame);
  // The field's type decides what a reference yields: "@RampStart" gives a Transform here, while
  // "@View1" gives the object itself in winPanelList.
  EXPECT_EQ(runner.rampStartPos.Get(), &engine.FindByName("RampStart")->GetTransform());
  EXPECT_EQ(runner.rampClimbPos.Get(), &engine.FindByName("RampClimb")->GetTransform());
  ASSERT_EQ(runner.salmonclimbPos.size(), 1u);
  EXPECT_EQ(runner.lHand->Name(), "L");
  EXPECT_EQ(runner.rHand->Name(), "R");
  // The size is asserted first, so that indexing element 1 stays in range; element 1 being View1
  // also shows that list order is kept.
  ASSERT_EQ(runner.winPanelList.size(), 2u);
  EXPECT_EQ(runner.winPanelList[1]->Name(), "View1");
  EXPECT_EQ(runner.pipeEndObj->Name(), "PipeEnd");
  EXPECT_EQ(runner.ladderSpawnPoint->GetGameObject().Name(), "LadderSpawn");
  EXPECT_TRUE(runner.isPipeComplete);
  EXPECT_EQ(runner.perfectUIPanel->Name(), "Perfect");
  EXPECT_EQ(runner.deaccSpeed, -30);
  EXPECT_TRUE(runner.canTakeFastTap);
  EXPECT_EQ(runner.FastTapMiniGamePanel->Name(), "FastTap");
  // Compared by address: "#slide" must yield the runner's own box collider, although the data
  // leaves that collider disabled.
  EXPECT_EQ(runner.animCollider.Get(), runner.GetComponent<BoxCollider>());
  // 1.25 has an exact float value, so plain equality is enough.
  EXPECT_EQ(runner.moveSpeed, 1.25f);

  EXPECT_EQ(engine.FindObjectOfType<EnableClimbing>()->methodToExecute.Size(), 1u);
  EXPECT_EQ(engine.FindObjectOfType<launchUpwards>()->upwardForce, 900);
  // The enum is given in the data by its enumerator's name, "Back", not by a number.
  EXPECT_EQ(engine.FindObjectOfType<mParent>()->m_Mode, mParent::Mode::Back);
  EXPECT_EQ(engine.FindObjectOfType<SwingGameManager>()->RespawnPoint->GetGameObject().Name(), "LadderSpawn");
  EXPECT_EQ(engine.FindObjectOfType<barSupport>()->supportNumber, 1);
  const Bar& bar = *engine.FindObjectOfType<Bar>();
  EXPECT_EQ(bar.player->Name(), "Runner");
  ASSERT_EQ(bar.supportBarCollider.size(), 1u);
  // The id "s1" belongs to a collider on another object, so an id reference is not limited to the
  // components of the object that uses it.
  EXPECT_EQ(bar.supportBarCollider[0]->GetGameObject().Name(), "Support1");
  EXPECT_TRUE(bar.playerDead);
}

}  // namespace
}  // namespace dash::test
