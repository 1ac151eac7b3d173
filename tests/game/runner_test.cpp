// The runner: its speed, the pipe's drift draw, the ramp phase (climb, slide back, CheckPlayerStop),
// death and reset inside the scene, and level data that lacks what the runner reaches for.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/minigames/Bar.h"
#include "game/minigames/RockClimbGameManager.h"
#include "game/minigames/SwingGameManager.h"
#include "tests/game/runner_world.h"

namespace dash::test {
namespace {

class RunnerTest : public RunnerWorld {};

TEST_F(RunnerTest, RunsSevenAndAHalfUnitsASecondAtMoveSpeedOneAndAHalf) {
  Build();
  Movement().moveSpeed = 1.5f;
  Movement().Run();
  EXPECT_TRUE(Anim().GetBool("Run"));
  const Vec3 start = Position();
  RunFor(2);
  ExpectNear(Position() - start, {0, 0, 15}, 0.01f);
  EXPECT_EQ(RunnerEvents(), std::vector<std::string>{"run"});
}

TEST_F(RunnerTest, DriftDrawsPlusHalfOnceInFourAndStopsWithTheShear) {
  Build();
  engine.GetRandom().Seed(1);
  CharacterMovement& runner = Movement();
  int plus = 0;
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) {
    runner.StartShear();
    ASSERT_TRUE(runner.ShearValue() == 0.5f || runner.ShearValue() == -0.5f) << runner.ShearValue();
    plus += runner.ShearValue() > 0;
  }
  EXPECT_NEAR(plus, kDraws / 4, 100);  // 3.6 standard deviations
  EXPECT_TRUE(runner.shear);
  EXPECT_TRUE(Anim().GetBool("Shear"));
  EXPECT_TRUE(Steering());

  // The drift moves the runner along its own x while it runs; StopShear puts it on the centre line.
  runner.SetShearValue(0.8f);
  runner.Run();
  RunFor(1);
  EXPECT_NEAR(Position().x, 0.8f, 0.01f);
  runner.StopShear();
  EXPECT_FALSE(Steering());
  EXPECT_EQ(Position().x, 0);
  EXPECT_EQ(runner.moveSpeed, 1.5f);
  EXPECT_TRUE(runner.isPipeComplete);
  EXPECT_FALSE(runner.pipeEndObj->ActiveSelf());
  EXPECT_TRUE(runner.perfectUIPanel->ActiveSelf());
  Step();
  EXPECT_EQ(runner.ShearValue(), 0);  // falls to 0 on the first running frame without shear
}

TEST_F(RunnerTest, EnableClimbActsOncePerSceneLoad) {
  for (int load = 0; load < 2; ++load) {
    Build();
    CharacterMovement& runner = Movement();
    runner.DecreaseSpeed();
    runner.EnableClimb();
    EXPECT_TRUE(Body().IsKinematic());
    EXPECT_TRUE(Anim().GetBool("climb"));
    EXPECT_FALSE(runner.fastTapMiniGame);
    EXPECT_FALSE(runner.canTakeFastTap);
    EXPECT_TRUE(runner.perfectUIPanel->ActiveSelf());
    EXPECT_FALSE(runner.FastTapMiniGamePanel->ActiveSelf());
    // Undo what it did; a second call, even after ResetFallAnim, changes nothing.
    Body().SetKinematic(false);
    Anim().SetBool("climb", false);
    runner.FastTapMiniGamePanel->SetActive(true);
    runner.ResetFallAnim(false);
    runner.EnableClimb();
    EXPECT_FALSE(Body().IsKinematic());
    EXPECT_FALSE(Anim().GetBool("climb"));
    EXPECT_TRUE(runner.FastTapMiniGamePanel->ActiveSelf());
    EXPECT_EQ(Logged(infos, "enable climb"), load + 1);
  }
}

TEST_F(RunnerTest, FallAnimOnlyInTheRampPhaseAndItsReset) {
  Build();
  CharacterMovement& runner = Movement();
  BoxCollider& slideCollider = *Runner().GetComponent<BoxCollider>();
  runner.SetFallAnim();  // not armed: nothing
  EXPECT_FALSE(Anim().GetBool("slideback"));
  EXPECT_FALSE(slideCollider.Enabled());
  runner.IncreaseSpeed();  // taps refused: nothing
  EXPECT_FALSE(Anim().GetBool("Run"));

  runner.DecreaseSpeed();
  Anim().SetBool("Run", true);
  Anim().Play("Running");  // CheckPlayerStop waits while the runner still runs
  runner.SetFallAnim();
  EXPECT_TRUE(Anim().GetBool("slideback"));
  EXPECT_FALSE(Anim().GetBool("Run"));
  EXPECT_FALSE(runner.canTakeFastTap);
  EXPECT_TRUE(slideCollider.Enabled());

  Runner().GetTransform().SetPosition({0, 0, 30});
  runner.ResetFallAnim(false);
  ExpectNear(Position(), {0, 0, 30});
  EXPECT_FALSE(Anim().GetBool("slideback"));
  EXPECT_TRUE(runner.canTakeFastTap);
  EXPECT_FALSE(slideCollider.Enabled());
  runner.ResetFallAnim(true);
  ExpectNear(Position(), runner.rampStartPos->Position());
  EXPECT_EQ(Logged(infos, "cantakeFalse"), 1);
  EXPECT_EQ(Logged(infos, "cantakeTrue"), 1);
}

// CheckPlayerStop waits for the body to stop, past "Running", and for "DyingBackwards" to reach 0.8;
// then it puts the runner at the foot of the ramp, unless a ResetIdlePose contact reset it first.
TEST_F(RunnerTest, CheckPlayerStopEndsAtTheRampFootOrLeavesAResetRunner) {
  for (const bool touchedResetElement : {false, true}) {
    SCOPED_TRACE(touchedResetElement ? "reset by contact" : "slid to a stop");
    Build();
    CharacterMovement& runner = Movement();
    runner.DecreaseSpeed();
    Body().SetVelocity({0, 0, -3});
    Anim().Play("Running");
    Runner().GetTransform().SetPosition({0, 2, 50});
    runner.SetFallAnim();
    Step(5);
    EXPECT_GT(runner.currentVel, 0.01f);
    Body().SetVelocity(Vec3(0));
    Step(30);
    EXPECT_EQ(Logged(infos, "player stopped"), 0);  // still "Running"
    Anim().Play("DyingBackwards");
    if (touchedResetElement) runner.ResetFallAnim(false);
    Step(30);
    EXPECT_EQ(Logged(infos, "player stopped"), 0);  // normalized time below 0.8
    const Vec3 before = Position();
    RunFor(0.4f);
    EXPECT_EQ(Logged(infos, "player stopped"), 1);
    if (touchedResetElement) {
      ExpectNear(Position(), before);
    } else {
      ExpectNear(Position(), runner.rampStartPos->Position());
    }
    EXPECT_TRUE(runner.canTakeFastTap);
    infos.clear();
  }
}

// A pause just before the top starts the slide back, and the runner reaches the climb at the top
// all the same: the climb goes on where it is, and the ended slide does not put it at the foot.
TEST_F(RunnerTest, TheClimbEndsAPendingSlideBack) {
  Build();
  CharacterMovement& runner = Movement();
  runner.DecreaseSpeed();
  Anim().Play("DyingBackwards");
  Runner().GetTransform().SetPosition({0, 2, 50});
  runner.SetFallAnim();
  runner.EnableClimb();
  const Vec3 climbing = Position();
  RunFor(1.5f);
  EXPECT_EQ(Logged(infos, "player stopped"), 1);
  ExpectNear(Position(), climbing);
  EXPECT_FALSE(runner.canTakeFastTap) << "taps stay refused during the climb";
}

// Death and reset inside the scene, per case: where the reset puts the runner, and what both leave.
TEST_F(RunnerTest, DeathAndResetPlacement) {
  struct Case {
    const char* name;
    Kind kind;
    bool pipeComplete;
    bool spawnPoint;
    Vec3 expected;  // the reset's position; NaN x: where the death left it
  };
  const Vec3 kLadderSpawn{0, 0, 80}, kRockRespawn{2, 0, 100}, kSwingRespawn{-2, 0, 120}, kDiedAt{0.7f, 1, 33};
  const Case cases[] = {
      {"pipe", Kind::pipe, false, false, {0, 0, -5}},
      {"pipe, with a spawn point", Kind::pipe, false, true, {0, 0, -5}},
      {"ladder after the pipe", Kind::salmon, true, true, kLadderSpawn},
      {"after the pipe, no spawn point (mended: the course start, never where it fell)", Kind::none, true, false, {0, 0, -5}},
      {"rock climb", Kind::rockClimb, false, false, kRockRespawn},
      {"rock climb after the pipe", Kind::rockClimb, true, true, kRockRespawn},
      {"swing", Kind::swingJump, false, false, kSwingRespawn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* rockStart = nullptr;
    Globals::CurrentMiniGame = c.kind;
    Build([&](Scene& scene) {
      GameObject& spawn = scene.CreateObject("LadderSpawn");
      spawn.GetTransform().SetPosition(kLadderSpawn);
      GameObject& rock = scene.CreateObject("RockWall");
      RockClimbGameManager& wall = rock.AddComponent<RockClimbGameManager>();
      GameObject& rockPoint = scene.CreateObject("RockRespawn");
      rockPoint.GetTransform().SetPosition(kRockRespawn);
      wall.RespawnPoint = &rockPoint.GetTransform();
      GameObject& start = scene.CreateObject("RockStartTrigger");
      rockStart = &start;
      wall.gameStartTrigger = &start;
      GameObject& swing = scene.CreateObject("Swing");
      GameObject& swingPoint = scene.CreateObject("SwingRespawn");
      swingPoint.GetTransform().SetPosition(kSwingRespawn);
      swing.AddComponent<SwingGameManager>().RespawnPoint = &swingPoint.GetTransform();
      GameObject& bar = scene.CreateObject("Bar");
      bar.GetTransform().SetPosition({0, 4, 61});
      bar.AddComponent<Bar>();
    });
    CharacterMovement& runner = Movement();
    rockStart->SetActive(false);
    if (c.spawnPoint) runner.ladderSpawnPoint = &engine.FindByName("LadderSpawn")->GetTransform();
    runner.isPipeComplete = c.pipeComplete;
    Bar& bar = *Bar::instance;
    enableHanging& hanging = *runner.salmonclimbPos[0]->GetGameObject().GetComponent<enableHanging>();
    hanging.entered = true;
    bar.GetTransform().SetPosition({0, 6, 61});
    bar.startPos = {0, 6, 61};  // grabbed again where the last hop landed
    bar.playerDead = true;
    bar.supportNum = 3;  // two hops up when the runner dropped off
    GameObject& openView = engine.ActiveScene().CreateObject("OpenView");
    runner.winPanelList = {nullptr, &openView};
    runner.pipeEndObj->SetActive(false);
    runner.moveSpeed = 1;
    runner.StartShear();
    runner.Run();
    Runner().GetTransform().SetPositionAndRotation(kDiedAt, QuatFromEuler({0, 20, 0}));

    ASSERT_TRUE(Steering());
    runner.SetDeath();
    EXPECT_FALSE(Steering());
    EXPECT_FALSE(runner.canMove);
    EXPECT_FALSE(runner.shear);
    EXPECT_FALSE(Anim().GetBool("Run"));
    EXPECT_FALSE(Anim().GetBool("Shear"));
    EXPECT_TRUE(Body().IsKinematic());
    EXPECT_EQ(runner.moveSpeed, 1.5f);
    EXPECT_EQ(Anim().GetBool("death"), c.kind != Kind::rockClimb);
    ExpectNear(Runner().GetTransform().EulerAngles(), Vec3(0));
    const RigidbodyConstraints frozen = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;
    EXPECT_EQ(Body().Constraints(), frozen);
    const bool ladder = c.kind == Kind::salmon;
    EXPECT_EQ(hanging.entered, !ladder);  // re-armed on the ladder only
    ExpectNear(bar.GetTransform().Position(), ladder ? Vec3(0, 4, 61) : Vec3(0, 6, 61));
    // A fall from the ladder ends its moves: the open view closes, the bar is back on support 1,
    // where it rested at load (not where the last hop landed).
    EXPECT_EQ(openView.ActiveSelf(), !ladder);
    EXPECT_EQ(bar.supportNum, ladder ? 1 : 3);

    RunFor(1.7f);
    EXPECT_FALSE(runner.canMove);  // not yet: 1.75 s after the death
    Step(4);
    EXPECT_TRUE(runner.canMove);
    ExpectNear(ResetPosition(), c.expected);
    ExpectNear(Runner().GetTransform().EulerAngles(), Vec3(0));
    EXPECT_FALSE(Body().IsKinematic());
    EXPECT_EQ(Body().Constraints(), frozen);  // kept after the reset
    EXPECT_TRUE(Anim().GetBool("Run"));
    EXPECT_FALSE(Anim().GetBool("death"));
    EXPECT_FALSE(bar.playerDead);
    EXPECT_EQ(runner.pipeEndObj->ActiveSelf(), c.kind == Kind::pipe);
    EXPECT_EQ(rockStart->ActiveSelf(), c.kind == Kind::rockClimb);  // ResetDefaults re-arms the wall
    EXPECT_EQ(Globals::CurrentMiniGame, c.kind);
    const std::vector<std::string> events = RunnerEvents();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "death");
    EXPECT_EQ(events.back(), "reset");
  }
}

TEST_F(RunnerTest, TwoDeathsScheduleTwoResets) {
  Build();
  Movement().SetDeath();
  RunFor(1);
  Movement().SetDeath();
  RunFor(3);
  const std::vector<std::string> events = RunnerEvents();
  EXPECT_EQ(events, (std::vector<std::string>{"death", "death", "reset", "reset"}));
}

TEST_F(RunnerTest, JumpAndPushesGoToTheBody) {
  Build();
  CharacterMovement& runner = Movement();
  runner.jumpForce = 600;  // newton-seconds on 60 kg: 10 m/s
  runner.forwardForce = 120;
  runner.Jump(true);
  Step(2);
  ExpectNear(Body().Velocity(), {0, 10 / 1.5f, 1}, 0.01f);
  Body().SetVelocity(Vec3(0));
  Runner().GetTransform().SetPosition(Vec3(0));
  runner.MoveCharacterZ();
  ExpectNear(Position(), {0, 0, 5}, 0.01f);
  EXPECT_TRUE(runner.canMove);
  EXPECT_EQ(Logged(infos, "Called From AnimationZ"), 1);
}

// Level data that lacks what an operation reaches for: an error naming the runner and the missing
// reference, that step skipped, the rest done.
TEST_F(RunnerTest, MissingReferencesAreLoggedAndSkipped) {
  Build();
  CharacterMovement& runner = Movement();
  runner.salmonclimbPos.clear();
  runner.lHand = nullptr;
  runner.pipeEndObj = nullptr;
  Globals::CurrentMiniGame = Kind::salmon;

  runner.EnableHanging();  // no hanging place, no bar
  EXPECT_TRUE(Body().IsKinematic());
  EXPECT_TRUE(Anim().GetBool("hung"));
  runner.RampClimbDone();  // no "climbDone"
  EXPECT_TRUE(runner.canMove);
  runner.SetDeath();  // no hanging volume, no bar
  EXPECT_TRUE(Body().IsKinematic());
  Globals::CurrentMiniGame = Kind::rockClimb;  // no rock wall in the scene
  RunFor(2);
  EXPECT_TRUE(runner.canMove);  // the reset ran on
  ExpectNear(ResetPosition(), {0, 0, -5});
  Globals::CurrentMiniGame = Kind::swingJump;
  runner.ResetPlayer();
  Globals::CurrentMiniGame = Kind::pipe;
  runner.ResetPlayer();
  runner.FastTapMiniGamePanel = nullptr;
  runner.EnableClimb();  // the climb goes on; only the tap panel is not hidden
  EXPECT_TRUE(Anim().GetBool("climb"));

  for (const char* missing : {"salmonclimbPos entry 0", "Bar.instance", "\"climbDone\"", "enableHanging volume",
                              "RockClimbGameManager", "SwingGameManager", "lHand", "pipeEndObj", "FastTapMiniGamePanel"}) {
    EXPECT_GE(Logged(errors, missing), 1) << missing;
  }
  for (const std::string& e : errors) {
    if (e.rfind("CameraMovement", 0) == 0) continue;  // the test's rig has no views
    EXPECT_EQ(e.rfind("CharacterMovement on Runner: ", 0), 0u) << e;
  }
}

TEST_F(RunnerTest, LadderViewOpensForTheBarsSupportAfterTheWait) {
  Build([](Scene& scene) {
    GameObject& bar = scene.CreateObject("Bar");
    bar.AddComponent<Bar>().supportNum = 2;
    for (const char* name : {"View0", "View1", "View2"}) scene.CreateObject(name).SetActive(false);
  });
  CharacterMovement& runner = Movement();
  for (const char* name : {"View0", "View1", "View2"}) {
    for (const auto& o : engine.ActiveScene().Objects()) {
      if (o->Name() == name) runner.winPanelList.emplace_back(o.get());
    }
  }
  Bar::instance->connectedToSupport = false;
  runner.checkedTheBarSupportNumber();  // not on a support: nothing
  RunFor(1);
  EXPECT_FALSE(runner.winPanelList[2]->ActiveSelf());

  Bar::instance->connectedToSupport = true;
  runner.EnableHanging();
  ExpectNear(Position(), runner.salmonclimbPos[0]->Position());
  Bar::instance->supportNum = 3;  // a change during the wait does not matter
  RunFor(0.85f);
  EXPECT_FALSE(runner.winPanelList[2]->ActiveSelf());
  RunFor(0.1f);
  EXPECT_TRUE(runner.winPanelList[2]->ActiveSelf());
  EXPECT_EQ(Body().Constraints(), RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                                    RigidbodyConstraints::FreezeRotation);

  runner.salmonLadderCompleted = true;
  runner.winPanelList[2]->SetActive(false);
  runner.checkedTheBarSupportNumber();
  RunFor(1);
  EXPECT_FALSE(runner.winPanelList[2]->ActiveSelf());
}

}  // namespace
}  // namespace dash::test
