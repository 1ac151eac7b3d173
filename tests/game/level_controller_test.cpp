// The level controller: the level start (reports, level number, saved level restored once), the
// respawn start, handing the runner to a mini-game and back, and the mini-game contract.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "tests/game/flow_world.h"

namespace dash::test {
namespace {

::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
  if (glm::length(a - b) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

float Yaw(const Transform& t) { return t.EulerAngles().y; }

using LevelControllerTest = FlowWorld;

TEST_F(LevelControllerTest, StartReportsThenWaitsOnTheBeginPanel) {
  OpenTrace();
  StartLevels(1, 0);
  EXPECT_EQ(AnalyticsReports(), (Reports{"progress start Level1", "attribution LevelStart"}));
  EXPECT_EQ(LevelText(), "1") << "digits and nothing else";
  EXPECT_EQ(engine.TargetFrameRate(), 60);
  Step(30);
  EXPECT_TRUE(Manager().beginPanelUI->ActiveSelf());
  EXPECT_FALSE(Manager().gameplayPanelUI->ActiveSelf());
  EXPECT_FALSE(TriggerSet("run")) << "the run waits for StartGame";

  Runner().GetTransform().SetEulerAngles({0, 40, 0});
  Manager().StartGame();
  EXPECT_FALSE(Manager().beginPanelUI->ActiveSelf());
  EXPECT_TRUE(Manager().gameplayPanelUI->ActiveSelf());
  EXPECT_NEAR(Yaw(Runner().GetTransform()), 0, 1e-3);
  EXPECT_FALSE(TriggerSet("run")) << "the trigger is set by a routine one frame later";
  Step();
  EXPECT_TRUE(TriggerSet("run"));
}

// The saved level is restored by the first level controller of the process only, also when it is
// the scene already active; one that is not a scene of the build starts at the first scene.
struct SavedLevelCase {
  const char* name;
  const char* saved;
  int enteredAt;
  int active;  // after the restore
  int loaded;  // Globals::LoadedLevel
  int sceneLoads;
  bool error;
};

class SavedLevelTest : public FlowWorld, public ::testing::WithParamInterface<SavedLevelCase> {};

TEST_P(SavedLevelTest, RestoredOncePerProcess) {
  const SavedLevelCase& c = GetParam();
  SaveBeforeStart(nlohmann::json::parse(c.saved));
  OpenTrace();
  StartLevels(3, c.enteredAt);
  Step(3);
  EXPECT_EQ(engine.ActiveSceneIndex(), c.active);
  EXPECT_EQ(Globals::LoadedLevel, c.loaded);
  EXPECT_TRUE(Globals::hasCheckedSavedLevelLogic);
  EXPECT_EQ(static_cast<int>(TraceLines("scene").size()), c.sceneLoads);
  EXPECT_EQ(Errors("not a scene of this build") > 0, c.error);

  // Later levels of the run do not restore it again.
  const int other = (c.active + 1) % 3;
  engine.LoadScene(other);
  Step(3);
  EXPECT_EQ(engine.ActiveSceneIndex(), other);
  EXPECT_EQ(Globals::LoadedLevel, c.loaded);
}

INSTANTIATE_TEST_SUITE_P(
    Flow, SavedLevelTest,
    ::testing::Values(SavedLevelCase{"NothingSaved", "{}", 1, 1, 1, 1, false},
                      SavedLevelCase{"SavedLevelLoaded", R"({"lastLevel": 2})", 0, 2, 2, 2, false},
                      SavedLevelCase{"SavedActiveSceneLoadedAgain", R"({"lastLevel": 1})", 1, 1, 1, 2, false},
                      SavedLevelCase{"SavedLevelPastTheBuild", R"({"lastLevel": 12})", 1, 0, 0, 2, true},
                      SavedLevelCase{"NegativeSavedLevelInFirstScene", R"({"lastLevel": -3})", 0, 0, 0, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// After a failure the new scene's controller starts the run at the failed mini-game's respawn
// point, except in the first scene, which waits on its begin panel.
struct RespawnStartCase {
  const char* name;
  int scene;
  bool controllerListed;
  bool starts;
  Vec3 runnerAt;
};

class RespawnStartTest : public FlowWorld, public ::testing::WithParamInterface<RespawnStartCase> {};

TEST_P(RespawnStartTest, StartsAtTheRespawnPoint) {
  const RespawnStartCase& c = GetParam();
  LevelPlan plan;
  plan.miniGames = {Kind::sideWall};
  if (c.controllerListed) plan.miniGames.push_back(Kind::boxJump);
  Globals::hasRespawned = true;
  Globals::CurrentMiniGame = Kind::boxJump;
  Globals::hasCheckedSavedLevelLogic = true;
  StartLevels(2, c.scene, plan);

  EXPECT_TRUE(Near(Runner().GetTransform().Position(), c.runnerAt));
  EXPECT_EQ(Globals::hasRespawned, !c.starts);
  EXPECT_EQ(Globals::CurrentMiniGame, c.starts ? Kind::none : Kind::boxJump);
  EXPECT_EQ(Manager().beginPanelUI->ActiveSelf(), !c.starts);
  EXPECT_EQ(Manager().gameplayPanelUI->ActiveSelf(), c.starts);
  EXPECT_FALSE(Manager().currentMiniGameInfo);
  Step();
  EXPECT_EQ(TriggerSet("run"), c.starts);
}

INSTANTIATE_TEST_SUITE_P(
    Flow, RespawnStartTest,
    ::testing::Values(RespawnStartCase{"AtTheFailedMiniGame", 1, true, true, RespawnPointOf(Kind::boxJump)},
                      RespawnStartCase{"NoControllerStartsWhereTheLevelPlacedIt", 1, false, true, Vec3(0)},
                      RespawnStartCase{"FirstSceneWaits", 0, true, false, Vec3(0)}),
    [](const auto& info) { return std::string(info.param.name); });

// Starting a mini-game: the runner idles and is pulled to the start point; the swing chase and the
// ramp are set up at once, the others wait for LoadMiniGameBehaviour. A second call is ignored.
struct MiniGameStartCase {
  Kind kind;
  RigidbodyConstraints constraints;
  bool kinematic;
  int initializedAtOnce;  // Initialize calls right after the start
  int initializedAfter2s;
  bool controlsShown;     // after 2 s
};

class MiniGameStartTest : public FlowWorld, public ::testing::WithParamInterface<MiniGameStartCase> {};

TEST_P(MiniGameStartTest, PullsRunnerAndSetsUp) {
  const MiniGameStartCase& c = GetParam();
  StartLevels(1, 0, {.miniGames = {Kind::sideWall, c.kind}});
  Manager().StartGame();
  Step();
  Body().SetConstraints(RigidbodyConstraints::FreezeRotation);
  ClearTriggers();
  Runner().GetTransform().SetPosition({0, 0, 0});

  Manager().OnMiniGameStarted(static_cast<int>(c.kind));
  EXPECT_EQ(Globals::CurrentMiniGame, c.kind);
  EXPECT_EQ(Manager().currentMiniGameInfo.Get(), &MiniGame(1));
  EXPECT_EQ(Body().Constraints(), c.constraints);
  EXPECT_EQ(Body().IsKinematic(), c.kinematic);
  EXPECT_EQ(MiniGame(1).initializeCalls, c.initializedAtOnce);
  if (c.initializedAtOnce) {
    EXPECT_FALSE(MiniGame(1).lastShowUI);
    EXPECT_TRUE(MiniGame(1).GetGameObject().ActiveSelf());
    EXPECT_FALSE(MiniGame(1).Controls()->ActiveSelf());
  }
  Step();
  EXPECT_TRUE(TriggerSet("idle"));
  ClearTriggers();

  Manager().OnMiniGameStarted(static_cast<int>(c.kind));  // ignored
  RunFor(1.0f);
  EXPECT_FALSE(TriggerSet("idle"));
  EXPECT_TRUE(Near(Runner().GetTransform().Position(), StartPointOf(c.kind)));
  EXPECT_EQ(MiniGame(1).initializeCalls, c.initializedAtOnce);

  RunFor(1.05f);
  EXPECT_EQ(MiniGame(1).initializeCalls, c.initializedAfter2s);
  if (c.initializedAfter2s > c.initializedAtOnce) {
    EXPECT_TRUE(MiniGame(1).lastShowUI);
    EXPECT_TRUE(MiniGame(1).Controls()->ActiveSelf());
  }
  // The pull lasts one second: a runner moved afterwards stays where it is put.
  Runner().GetTransform().SetPosition({5, 0, 5});
  Step(5);
  EXPECT_TRUE(Near(Runner().GetTransform().Position(), {5, 0, 5}));
  EXPECT_EQ(MiniGame(0).initializeCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(Flow, MiniGameStartTest,
                         ::testing::Values(MiniGameStartCase{Kind::boxJump, RigidbodyConstraints::FreezeRotation, false, 0, 0},
                                           MiniGameStartCase{Kind::swingChase, RigidbodyConstraints::FreezePositionY, false, 1, 1},
                                           MiniGameStartCase{Kind::ramp, RigidbodyConstraints::FreezeRotation, true, 0, 1}),
                         [](const auto& info) { return "Kind" + std::to_string(static_cast<int>(info.param.kind)); });

// What LoadMiniGameBehaviour does per kind: the obstacle's trigger one frame later or none, and
// Initialize(true) or not.
struct BehaviourCase {
  int value;
  bool trigger;
  bool initialized;
};

TEST_F(LevelControllerTest, LoadMiniGameBehaviourPerKind) {
  const BehaviourCase cases[] = {
      {0, false, true},  {1, false, true}, {2, false, true},  {3, true, false},  {4, false, true},
      {5, false, true},  {6, true, true},  {7, true, true},   {8, true, true},   {9, true, true},
      {10, false, true}, {11, true, false}, {42, false, true}, {-1, false, true},
  };
  LevelPlan plan;
  for (int k = 0; k <= 11; ++k) plan.miniGames.push_back(static_cast<Kind>(k));
  StartLevels(1, 0, plan);
  Step();
  for (const BehaviourCase& c : cases) {
    SCOPED_TRACE("miniGameToStart " + std::to_string(c.value));
    const size_t slot = c.value >= 0 && c.value <= 11 ? static_cast<size_t>(c.value) : 10;
    ProbeMiniGame& game = MiniGame(slot);
    Manager().currentMiniGameInfo = &game;
    game.GetGameObject().SetActive(false);
    game.Controls()->SetActive(false);
    Body().SetConstraints(RigidbodyConstraints::FreezePositionY);
    ClearTriggers();
    const int before = game.initializeCalls;

    Manager().LoadMiniGameBehaviour(c.value);
    EXPECT_FALSE(TriggerSet(game.AnimatorTriggerName)) << "not before the next frame";
    EXPECT_EQ(game.initializeCalls - before, c.initialized ? 1 : 0);
    if (c.initialized) {
      EXPECT_TRUE(game.lastShowUI);
      EXPECT_TRUE(game.GetGameObject().ActiveSelf());
      EXPECT_TRUE(game.Controls()->ActiveSelf());
    }
    EXPECT_EQ(Body().Constraints(),
              c.value == 11 ? RigidbodyConstraints::None : RigidbodyConstraints::FreezePositionY);
    Step();
    EXPECT_EQ(TriggerSet(game.AnimatorTriggerName), c.trigger);
  }
}

// Ending a mini-game: the ordinary end pulls the runner to the end point and hides the controls;
// the ramp finishes at once and runs on 3 s later; the swing chase finishes and grounds the runner,
// its body constrained again as before the chase.
struct MiniGameEndCase {
  Kind kind;
  bool finished;        // Finish(): controller deactivated
  float runAfter;       // seconds until "run" is set
  bool noneAtOnce;      // CurrentMiniGame back to none at once
  bool perfectRestarts; // a visible perfect panel is shown again (deactivated, activated)
};

class MiniGameEndTest : public FlowWorld, public ::testing::WithParamInterface<MiniGameEndCase> {};

TEST_P(MiniGameEndTest, EndsAndRunsOn) {
  const MiniGameEndCase& c = GetParam();
  StartLevels(1, 0, {.miniGames = {c.kind}});
  Manager().StartGame();
  Step();
  Body().SetConstraints(RigidbodyConstraints::FreezeRotation);
  const RigidbodyConstraints constraintsAtStart = Body().Constraints();
  Manager().OnMiniGameStarted(static_cast<int>(c.kind));
  Manager().LoadMiniGameBehaviour(static_cast<int>(c.kind));
  RunFor(2.1f);
  ProbeMiniGame& game = MiniGame(0);
  game.Initialize(true);
  ASSERT_TRUE(game.Controls()->ActiveSelf());
  Runner().GetTransform().SetPositionAndRotation({0, 2, 0}, QuatFromEuler({0, 30, 0}));
  ClearTriggers();
  GameObject& perfect = *Manager().perfectPanelRef;
  perfect.SetActive(true);
  auto& perfectCount = *perfect.GetComponent<ActivationCounter>();
  const int enables = perfectCount.enables;
  const int hides = game.hideCalls;

  Manager().OnMiniGameEnded();
  EXPECT_TRUE(perfect.ActiveSelf());
  EXPECT_EQ(perfectCount.enables - enables, c.perfectRestarts ? 1 : 0);
  EXPECT_EQ(game.hideCalls - hides, 1) << "the controller's own HideUI runs";
  EXPECT_FALSE(game.Controls()->ActiveSelf());
  EXPECT_EQ(game.GetGameObject().ActiveSelf(), !c.finished);
  EXPECT_EQ(Globals::CurrentMiniGame, c.noneAtOnce ? Kind::none : c.kind);
  if (c.kind == Kind::swingChase) {
    EXPECT_EQ(Body().Constraints(), constraintsAtStart) << "the constraints from before the chase come back";
    EXPECT_TRUE(Body().IsKinematic());
    EXPECT_FALSE(Body().UseGravity());
    EXPECT_TRUE(Near(Runner().GetTransform().Position(), {0, 0, 0}));
    EXPECT_NEAR(Yaw(Runner().GetTransform()), 0, 1e-3);
    EXPECT_TRUE(RunnerAnimator().applyRootMotion);
  }

  Step();
  EXPECT_EQ(TriggerSet("idle"), c.kind != Kind::ramp);
  RunFor(c.runAfter - 0.1f);
  EXPECT_FALSE(TriggerSet("run"));
  EXPECT_EQ(Globals::CurrentMiniGame, c.noneAtOnce ? Kind::none : c.kind);
  RunFor(0.1f + 2 * kFrame);
  EXPECT_TRUE(TriggerSet("run"));
  EXPECT_EQ(Globals::CurrentMiniGame, Kind::none);
  if (c.kind == Kind::boxJump) {
    // Pulled most of the way to the end point in half a second (a tenth of the rest per frame).
    const Vec3 from(0, 2, 0);
    const float left = glm::length(Runner().GetTransform().Position() - EndPointOf(c.kind));
    EXPECT_LT(left, 0.01f * glm::length(from - EndPointOf(c.kind)));
  }
}

INSTANTIATE_TEST_SUITE_P(Flow, MiniGameEndTest,
                         ::testing::Values(MiniGameEndCase{Kind::boxJump, false, 0.5f, true, true},
                                           MiniGameEndCase{Kind::ramp, true, 3.0f, false, false},
                                           MiniGameEndCase{Kind::swingChase, true, 0.5f, true, true}),
                         [](const auto& info) { return "Kind" + std::to_string(static_cast<int>(info.param.kind)); });

// The contract of the base class, seen through a controller that overrides HideUI.
TEST_F(LevelControllerTest, InitializeAndFinishContract) {
  StartLevels(1, 0, {.miniGames = {Kind::stairClimb}});
  ProbeMiniGame& game = MiniGame(0);
  game.Initialize(false);
  EXPECT_TRUE(game.GetGameObject().ActiveSelf());
  EXPECT_FALSE(game.Controls()->ActiveSelf());
  game.Initialize(true);
  EXPECT_TRUE(game.Controls()->ActiveSelf());

  bool resumed = false;
  struct Local {
    static Routine Later(bool* flag) {
      co_await NextFrame{};
      *flag = true;
    }
  };
  game.StartRoutine(Local::Later(&resumed));
  game.Finish();
  EXPECT_EQ(game.hideCalls, 1) << "Finish calls HideUI through the override";
  EXPECT_FALSE(game.Controls()->ActiveSelf());
  EXPECT_FALSE(game.GetGameObject().ActiveSelf());
  Step(2);
  EXPECT_FALSE(resumed) << "Finish stops the controller's routines";
}

TEST_F(LevelControllerTest, DragHintFollowsShowDragUIUntilCleared) {
  StartLevels(1, 0);
  GameObject& hint = *Manager().dragBalanceUI;
  Manager().ShowDragUI(true);
  EXPECT_TRUE(hint.ActiveSelf());
  Manager().ShowDragUI(false);
  EXPECT_FALSE(hint.ActiveSelf());
  Manager().dragBalanceUI = nullptr;  // as the landing after the swing does
  Manager().ShowDragUI(true);
  EXPECT_FALSE(hint.ActiveSelf());
}

TEST_F(LevelControllerTest, LevelCompleteReportsTurnsAndDances) {
  OpenTrace();
  StartLevels(1, 0);
  Manager().OnLevelComplete();
  EXPECT_EQ(AnalyticsReports(), (Reports{"progress start Level1", "attribution LevelStart", "progress complete Level11",
                                         "attribution LevelComplete"}));
  EXPECT_NEAR(Yaw(Runner().GetTransform()), 180, 1e-3);
  EXPECT_FALSE(TriggerSet("dance"));
  Step();
  EXPECT_TRUE(TriggerSet("dance"));
}

}  // namespace
}  // namespace dash::test
