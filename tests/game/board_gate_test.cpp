// The board task's timing gate in the game's two levels that hold it (3 and 10): the runner stops
// at the task, the gate comes up and the task waits for it; a stop in the green starts the task, one
// in the red is a defeat that restarts the level at the task 2 s later.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "game/minigames/WinView.h"
#include "tests/game/flow_world.h"

namespace dash::test {
namespace {

class BoardGateTest : public FlowWorld, public ::testing::WithParamInterface<int> {
 protected:
  // Runs the level from its begin panel to the board task and waits for the gate.
  void ReachTheGate() {
    Globals::hasShownSplash = true;
    OpenTrace();
    Open(DASH_LEVELS_DIR, GetParam());
    Tap("BeginPanel");
    Step(5);
    GameObject& runner = *engine.FindByTag("Player");
    const Vec3 start = Find("Broadway")->GetTransform().Position();
    runner.GetTransform().SetPosition(start + Vec3(0, 0, -1.5f));
    RunFor(3);
  }
  WinView& Gate() { return *Find("Broadway")->GetTransform().Find("BoardsUI/Gate")->GetGameObject().GetComponent<WinView>(); }
  GameObject& Controller() { return Find("Broadway")->GetTransform().Find("Controller")->GetGameObject(); }
  // Stops the gate's arrow at world z `angle` (degrees, 0 up) and evaluates it as a tap would.
  void StopAt(float angle) {
    Gate().arrowContainer->GetTransform().SetEulerAngles({0, 0, angle});
    Gate().SetValue();
  }
};

TEST_P(BoardGateTest, AGreenStopStartsTheTask) {
  ReachTheGate();
  ASSERT_EQ(Globals::CurrentMiniGame, Kind::broadway);
  ASSERT_TRUE(Gate().GetGameObject().ActiveInHierarchy()) << "the gate shows at the task";
  EXPECT_FALSE(Controller().ActiveSelf()) << "the task waits for the gate";
  RunFor(2);
  EXPECT_FALSE(Controller().ActiveSelf());
  StopAt(0);
  EXPECT_FALSE(Gate().GetGameObject().ActiveSelf());
  EXPECT_TRUE(Controller().ActiveSelf()) << "a stop in the green starts the task";
}

TEST_P(BoardGateTest, ARedStopIsADefeatThatRestartsAtTheTask) {
  ReachTheGate();
  ASSERT_TRUE(Gate().GetGameObject().ActiveInHierarchy());
  StopAt(30);
  EXPECT_FALSE(Controller().ActiveSelf());
  EXPECT_EQ(TraceLines("runner").back()["event"], "defeat");
  RunFor(1.9f);
  EXPECT_EQ(TraceLines("scene").size(), 1u);
  RunFor(0.2f);
  ASSERT_EQ(TraceLines("scene").size(), 2u) << "the defeat restarts the level 2 s later";
  nlohmann::json respawned;
  for (const nlohmann::json& line : TraceLines("runner")) {
    if (line["event"] == "respawn") respawned = line;
  }
  ASSERT_FALSE(respawned.is_null());
  const Vec3 respawn = Find("Broadway")->GetTransform().Find("RespawnPoint")->Position();
  EXPECT_NEAR(respawned["position"][2].get<float>(), respawn.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Levels, BoardGateTest, ::testing::Values(2, 9),
                         [](const auto& info) { return "scene" + std::to_string(info.param); });

}  // namespace
}  // namespace dash::test
