// The timing-arrow view: the zone lookup, success only at exactly 2, the ladder's test mode, a
// stop that matches no zone, and WaitAndCall when the awaited state never comes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "game/player/CharacterMovement.h"
#include "game/minigames/Bar.h"
#include "game/minigames/WinView.h"
#include "tests/game/flow_world.h"

namespace dash::test {
namespace {

// The worked example of the zones: top 40, widths 30, 20 and 30, so thresholds 10, −10 and −40.
std::vector<SpeedRange> ExampleZones() {
  std::vector<SpeedRange> zones(3);
  zones[0].startRot = Vec3(0, 0, 40);
  zones[0].angleDiff = 30;
  zones[1].angleDiff = 20;
  zones[2].angleDiff = 30;
  return zones;
}

struct ZoneCase {
  const char* name;
  float readZ;  // the arrow's world z as the engine reads it, 0 to 360
  std::optional<int> zone;
};

TEST(ZoneLookup, Table) {
  const ZoneCase cases[] = {
      {"ExampleZone0", 25, 0},
      {"ExampleZone1", 0, 1},
      {"ExampleZone2", 330, 2},         // −30
      {"ExampleNoZone", 310, std::nullopt},  // −50
      {"FirstThresholdExactly", 10, 0},
      {"InnerThresholdExactly", 350, 1},  // −10 belongs to the zone it closes from below
      {"LastThresholdExactly", 320, 2},   // −40
      {"AboveTheFirstThreshold", 170, 0},
      {"JustPastHalfTurnIsFarBelow", 181, std::nullopt},  // −179
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.name);
    const float z = WinView::ChangeAngle(Vec3(3, 4, c.readZ)).z;
    EXPECT_EQ(WinView::ZoneOf(ExampleZones(), z), c.zone);
  }
  EXPECT_EQ(WinView::ChangeAngle(Vec3(3, 4, 180)), Vec3(3, 4, 180));
  EXPECT_EQ(WinView::ChangeAngle(Vec3(3, 4, 190)), Vec3(3, 4, -170));
  EXPECT_EQ(WinView::ZoneOf({}, 0), std::nullopt) << "no zones match nothing";
}

TEST(ZoneLookup, OnlyExactlyTwoIsASuccess) {
  const std::vector<float> outcomes{2, 1.99f, 2.01f, 0};
  EXPECT_TRUE(WinView::IsSuccess(outcomes, 0));
  EXPECT_FALSE(WinView::IsSuccess(outcomes, 1));
  EXPECT_FALSE(WinView::IsSuccess(outcomes, 2));
  EXPECT_FALSE(WinView::IsSuccess(outcomes, 3));
  EXPECT_FALSE(WinView::IsSuccess(outcomes, 4)) << "a zone without an outcome is a miss";
  EXPECT_FALSE(WinView::IsSuccess(outcomes, -1));
}

constexpr const char* kLadderController = R"({
  "parameters": [{"name": "barUp", "type": "trigger"}, {"name": "hung", "type": "trigger"},
                 {"name": "fallFromSalmonLadder", "type": "trigger"}, {"name": "jumpToHang", "type": "trigger"},
                 {"name": "barOff", "type": "trigger"}],
  "states": [{"name": "Idle"}, {"name": "hungClimb"}, {"name": "Elsewhere"}]
})";

class TimingArrowTest : public FlowWorld {
 protected:
  void SetUp() override {
    OpenTrace();
    StartLevels(1, 0, LevelPlan{.miniGames = {Kind::boxJump}});
    Manager().StartGame();
    Step();
    Scene& scene = engine.ActiveScene();
    GameObject& object = scene.CreateObject("Gate");
    object.SetActive(false);
    GameObject& arrow = scene.CreateObject("Arrow", &object.GetTransform());
    arrow.GetTransform().SetLocalEulerAngles({0, 0, -44});
    miss = &scene.CreateObject("Missed");
    miss->SetActive(false);
    view = &object.AddComponent<WinView>();
    view->arrowContainer = &arrow;
    view->MissClickPanel = miss;
    view->angleRanges = ExampleZones();
    view->speedRange = {1, 2, 1};
    view->anim = &RunnerAnimator();
  }

  // Shows the view, then puts the arrow at world z `readZ` as if it had swung there.
  void ShowAt(float readZ) {
    view->GetGameObject().SetActive(true);
    Step();
    view->arrowContainer->GetTransform().SetEulerAngles({0, 0, readZ});
  }
  bool ViewShown() const { return view->GetGameObject().ActiveSelf(); }
  int Falls() {
    int n = 0;
    for (const std::string& r : AnalyticsReports()) n += r == "attribution LevelFail";
    return n;
  }
  Bar& AddBar() {
    GameObject& object = engine.ActiveScene().CreateObject("Bar");
    Bar& bar = object.AddComponent<Bar>();
    Step();
    EXPECT_EQ(Bar::instance.Get(), &bar);
    return bar;
  }

  WinView* view = nullptr;
  GameObject* miss = nullptr;
};

// The gate of a timed-button obstacle: a success zone starts it, any other outcome starts it and
// drops the runner a second later; 1.99 is not 2.
TEST_F(TimingArrowTest, GateStartsTheObstacleAndAMissFallsASecondLater) {
  Manager().OnMiniGameStarted(static_cast<int>(Kind::boxJump));
  for (const float outcome : {2.0f, 1.99f}) {
    SCOPED_TRACE(outcome);
    view->speedRange = {1, outcome, 1};
    const int before = MiniGame(0).initializeCalls;
    const int fallsBefore = Falls();
    ShowAt(0);
    view->SetValue();
    EXPECT_FALSE(ViewShown());
    EXPECT_EQ(MiniGame(0).initializeCalls, before + 1) << "the gated obstacle starts either way";
    EXPECT_EQ(miss->ActiveSelf(), outcome != 2.0f);
    RunFor(1.1f);
    EXPECT_EQ(Falls(), fallsBefore + (outcome == 2.0f ? 0 : 1));
  }
}

// Test mode makes every matched zone a success for the ladder's hop and dismount, never for the
// gate, and never makes a stop outside the zones count.
TEST_F(TimingArrowTest, TestModeOnlyForTheLadderAndOnlyInAZone) {
  Bar& bar = AddBar();
  bar.supportNum = 1;
  view->isTestModeOn = true;
  ShowAt(25);  // zone 0, a miss zone
  view->SetValue1();
  EXPECT_EQ(bar.supportNum, 2) << "a hop in test mode";
  EXPECT_FALSE(bar.playerDead);
  EXPECT_FALSE(ViewShown());

  ShowAt(310);  // no zone
  view->SetValue1();
  EXPECT_EQ(bar.supportNum, 2);
  EXPECT_TRUE(ViewShown());

  view->isTestModeOn = false;
  ShowAt(25);
  view->SetValue1();
  EXPECT_TRUE(bar.playerDead) << "without test mode the miss zone drops the runner";
  EXPECT_TRUE(miss->ActiveSelf());

  view->isTestModeOn = true;
  miss->SetActive(false);
  ShowAt(25);
  view->SetValue();  // not a timed-button kind: the jump up to the bar, missed
  EXPECT_TRUE(miss->ActiveSelf()) << "the gate ignores test mode";
}

// A missed hop or dismount drops the runner, which dies on the ladder's floor before the view's
// second let-go a second after the miss: the dead runner stays kinematic, held where it died, until
// its reset.
TEST_F(TimingArrowTest, AMissedHopLeavesTheDeadRunnerStill) {
  Globals::CurrentMiniGame = Kind::salmon;
  Bar& bar = AddBar();
  bar.supportNum = 1;
  for (const bool dismount : {false, true}) {
    SCOPED_TRACE(dismount ? "dismount" : "hop");
    ShowAt(25);  // a miss zone
    dismount ? view->SetValue2() : view->SetValue1();
    EXPECT_FALSE(Body().IsKinematic()) << "let go at once";
    RunFor(0.5f);
    Runner().GetComponent<CharacterMovement>()->SetDeath();  // the floor under the ladder
    ASSERT_TRUE(Body().IsKinematic());
    RunFor(1.0f);  // past the second let-go, before the reset
    EXPECT_TRUE(Body().IsKinematic()) << "the dead runner was let go again";
    RunFor(1.0f);  // the reset
    EXPECT_FALSE(Body().IsKinematic());
  }
}

// A stop outside every zone would leave the arrow frozen for good: the swing starts again from the
// level's angle and nothing else happens, so the next tap can land in a zone.
TEST_F(TimingArrowTest, AStopOutsideTheZonesSwingsAgain) {
  ShowAt(310);
  view->SetValue();
  EXPECT_TRUE(ViewShown());
  EXPECT_FALSE(miss->ActiveSelf());
  EXPECT_EQ(Falls(), 0);
  Transform& arrow = view->arrowContainer->GetTransform();
  EXPECT_NEAR(WinView::ChangeAngle(arrow.LocalEulerAngles()).z, -44, 1e-3);
  RunFor(0.5f);  // 44 degrees a second from −44
  EXPECT_NEAR(WinView::ChangeAngle(arrow.LocalEulerAngles()).z, -22, 1.0);
  view->SetValue();
  EXPECT_FALSE(ViewShown()) << "zone 2 this time";
  EXPECT_TRUE(miss->ActiveSelf());
  EXPECT_NEAR(WinView::ChangeAngle(arrow.LocalEulerAngles()).z, -44, 1e-3) << "restored on deactivation";
}

// A hop raises the bar's support number and, while the bar rests on a support, brings up the view
// of that support 0.9 s later; from support 5 on no view comes, but the hop impulse still does.
TEST_F(TimingArrowTest, TheHopChainStopsAtSupportFive) {
  Bar& bar = AddBar();
  bar.connectedToSupport = true;
  view->barJumpForce = 120;
  CharacterMovement& runner = *Runner().GetComponent<CharacterMovement>();
  for (int i = 0; i < 6; ++i) {
    GameObject& panel = engine.ActiveScene().CreateObject("View" + std::to_string(i));
    panel.SetActive(false);
    runner.winPanelList.emplace_back(&panel);
  }
  for (const int from : {3, 4}) {
    SCOPED_TRACE(from);
    bar.supportNum = from;
    Body().SetVelocity(Vec3(0));
    view->CallBarUp();
    EXPECT_EQ(bar.supportNum, from + 1);
    Step(3);
    EXPECT_GT(Body().Velocity().y, 1.0f) << "the hop impulse";
    RunFor(1.0f);
    EXPECT_EQ(runner.winPanelList[from + 1]->ActiveSelf(), from + 1 <= 4);
  }
}

// The ladder's WaitAndCall: when the state it waits for never comes, the action runs as soon as
// the state before it is left.
TEST_F(TimingArrowTest, WaitAndCallWhoseStateNeverComes) {
  std::string error;
  auto ladder = AnimatorController::FromText(kLadderController, "ladder.json", error);
  ASSERT_TRUE(ladder) << error;
  RunnerAnimator().SetController(ladder);
  RunnerAnimator().Play("hungClimb");
  int calls = 0;
  RunnerAnimator().StartRoutine(view->WaitAndCall("hungClimb", "BarUp", 0.7f, [&calls] { ++calls; }));
  Step(10);
  EXPECT_EQ(calls, 0) << "still in the state before";
  RunnerAnimator().Play("Elsewhere");
  Step();
  EXPECT_EQ(calls, 1);
  Step(5);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace dash::test
