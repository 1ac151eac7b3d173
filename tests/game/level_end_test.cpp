// The end of a course and the landings: the finish volume, the confetti, the landing that puts the
// runner back into running, and the parking volume.
#include <gtest/gtest.h>

#include "engine/visual/particle_system.h"
#include "game/flow/GameEndTemp.h"
#include "game/flow/LandingElement.h"
#include "game/flow/PlayConfetti.h"
#include "game/flow/WinFX.h"
#include "tests/game/flow_world.h"

namespace dash::test {
namespace {

using LevelEndTest = FlowWorld;

// The runner runs through the finish on the physics engine: the level ends once.
TEST_F(LevelEndTest, FinishFiresOnce) {
  OpenTrace();
  Open(DASH_TEST_DATA "/flow", 1);
  GameObject& finish = *Find("Finish");
  RunFor(1.5f);
  EXPECT_FALSE(finish.ActiveSelf());
  EXPECT_FALSE(finish.GetComponent<BoxCollider>()->Enabled());
  EXPECT_TRUE(Active("WinPanel"));
  EXPECT_FALSE(Active("GameplayPanel"));
  EXPECT_TRUE(Active("Confetti"));
  CharacterMovement& runner = *engine.FindObjectOfType<CharacterMovement>();
  EXPECT_FALSE(runner.canMove);
  EXPECT_TRUE(runner.GetComponent<Animator>()->GetBool("win"));
  RunFor(1.0f);
  // Once, with the number of the level the app opened at (this course has no level controller).
  EXPECT_EQ(AnalyticsReports(), (Reports{"progress complete Level11", "attribution LevelComplete"}));
}

// Whatever enters the finish ends the level; the completion and the runner's win need the classic
// course and a runner that is not drifting sideways.
struct FinishCase {
  const char* name;
  bool byRunner;
  bool isOldGame;
  bool shear;
  bool completes;
};

class FinishTest : public FlowWorld, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishTest, PanelsAndCompletion) {
  const FinishCase& c = GetParam();
  OpenTrace();
  StartLevels(1, 0);
  GameObject& win = engine.CreateObject("Win");
  win.SetActive(false);
  GameObject& confetti = engine.CreateObject("Confetti");
  confetti.SetActive(false);
  GameObject& finish = engine.CreateObject("Finish");
  finish.AddComponent<BoxCollider>().SetTrigger(true);
  WinFX& fx = finish.AddComponent<WinFX>();
  fx.winPanel = &win;
  fx.gameplayPanel = Manager().gameplayPanelUI;
  fx.winConfettiList = {&confetti, nullptr};
  fx.isOldGame = c.isOldGame;
  CallProbe& probe = engine.CreateObject("Probe").AddComponent<CallProbe>();
  probe.AddTo(fx.MethodsToInvoke);
  CharacterMovement& movement = *Runner().GetComponent<CharacterMovement>();
  movement.shear = c.shear;
  movement.canMove = true;
  Manager().gameplayPanelUI->SetActive(true);
  GameObject& crate = engine.CreateObject("Crate");
  const size_t before = AnalyticsReports().size();

  fx.OnTriggerEnter(c.byRunner ? static_cast<Collider&>(*Runner().GetComponent<CapsuleCollider>())
                               : crate.AddComponent<SphereCollider>());
  EXPECT_EQ(probe.calls, 1);
  EXPECT_TRUE(win.ActiveSelf());
  EXPECT_TRUE(confetti.ActiveSelf());
  EXPECT_FALSE(Manager().gameplayPanelUI->ActiveSelf());
  EXPECT_FALSE(finish.ActiveSelf());
  EXPECT_FALSE(finish.GetComponent<BoxCollider>()->Enabled());
  EXPECT_EQ(AnalyticsReports().size(), before + (c.completes ? 2 : 0));
  if (c.completes) {
    EXPECT_EQ(AnalyticsReports().back(), "attribution LevelComplete");
  }
  EXPECT_EQ(movement.canMove, !c.completes) << "DoWin stops the runner";
  Step();
  EXPECT_EQ(TriggerSet("win"), c.completes);
}

INSTANTIATE_TEST_SUITE_P(Flow, FinishTest,
                         ::testing::Values(FinishCase{"Runner", true, true, false, true},
                                           FinishCase{"AnyCollider", false, true, false, true},
                                           FinishCase{"DriftingSideways", true, true, true, false},
                                           FinishCase{"NewCourse", true, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelEndTest, ConfettiPlaysForTheRunnerEveryTime) {
  StartLevels(1, 0);
  GameObject& gate = engine.CreateObject("Gate");
  ParticleSystem& effect = engine.CreateObject("Effect").AddComponent<ParticleSystem>();
  PlayConfetti& confetti = gate.AddComponent<PlayConfetti>();
  confetti.confetti = &effect;
  GameObject& crate = engine.CreateObject("Crate");
  confetti.OnTriggerEnter(crate.AddComponent<SphereCollider>());
  EXPECT_EQ(effect.PlayCount(), 0);
  confetti.OnTriggerEnter(*Runner().GetComponent<CapsuleCollider>());
  confetti.OnTriggerEnter(*Runner().GetComponent<CapsuleCollider>());
  EXPECT_EQ(effect.PlayCount(), 2);
}

// Landing: at once the runner is reset for running (body, rotation, capsule) and the drag hint of
// the swing is cleared; a second later it runs on. Two landings within a second both run on.
TEST_F(LevelEndTest, LandingPutsRunnerBackIntoRunning) {
  StartLevels(1, 0);
  GameObject& perfect = engine.CreateObject("PerfectUI");
  perfect.SetActive(false);
  CharacterMovement& movement = *Runner().GetComponent<CharacterMovement>();
  movement.perfectUIPanel = &perfect;
  GameObject& pad = engine.CreateObject("Landing");
  LandingElement& landing = pad.AddComponent<LandingElement>();
  landing.setDefaultCameraView = true;
  CameraMovement& camera = *engine.FindObjectOfType<CameraMovement>();
  Step();
  Globals::CurrentMiniGame = Kind::swingJump;
  camera.followPlayer = false;
  Body().SetKinematic(true);
  Body().SetUseGravity(false);
  Runner().GetTransform().SetEulerAngles({20, 70, 5});
  CapsuleCollider& capsule = *Runner().GetComponent<CapsuleCollider>();
  capsule.SetHeight(0.4f);
  GameObject& crate = engine.CreateObject("Crate");

  landing.OnTriggerEnter(crate.AddComponent<SphereCollider>());
  EXPECT_TRUE(Manager().dragBalanceUI) << "only the runner lands";

  landing.OnTriggerEnter(capsule);
  EXPECT_FALSE(Manager().dragBalanceUI);
  EXPECT_TRUE(perfect.ActiveSelf());
  EXPECT_TRUE(camera.followPlayer) << "back to the default view";
  EXPECT_FALSE(Body().IsKinematic());
  EXPECT_TRUE(Body().UseGravity());
  EXPECT_NEAR(glm::length(Body().Velocity()), 0, 1e-5);
  EXPECT_NEAR(glm::length(Runner().GetTransform().EulerAngles()), 0, 1e-3);
  EXPECT_FLOAT_EQ(capsule.Height(), 1);
  EXPECT_FLOAT_EQ(capsule.Radius(), 0.3f);
  EXPECT_NEAR(glm::length(capsule.Center() - Vec3(0, 0.5f, 0)), 0, 1e-6);

  auto stopped = [&] {
    movement.canMove = false;
    Body().SetKinematic(true);
    Body().SetUseGravity(false);
    RunnerAnimator().SetBool("Run", false);
    RunnerAnimator().SetTrigger("groundLadder");
  };
  stopped();
  RunFor(0.5f);
  landing.OnTriggerEnter(capsule);  // a second landing within the second
  stopped();
  RunFor(0.45f);
  EXPECT_FALSE(movement.canMove);
  RunFor(0.1f);
  EXPECT_TRUE(movement.canMove) << "the first landing's restart";
  EXPECT_FALSE(Body().IsKinematic());
  EXPECT_TRUE(RunnerAnimator().GetBool("Run"));
  EXPECT_FALSE(RunnerAnimator().GetBool("groundLadder"));
  stopped();
  RunFor(0.5f);
  EXPECT_TRUE(movement.canMove) << "the second landing's restart";
  EXPECT_TRUE(RunnerAnimator().GetBool("Run"));
}

// Whatever enters the parking volume ends at y = -0.209, facing forward, held by a kinematic body,
// with "Run" set on the animator at its root.
TEST_F(LevelEndTest, GameEndTempParksAtFixedHeight) {
  StartLevels(1, 0);
  GameEndTemp& park = engine.CreateObject("Park").AddComponent<GameEndTemp>();
  for (float height : {3.0f, -4.0f, 0.0f}) {
    SCOPED_TRACE(height);
    RunnerAnimator().SetBool("Run", false);
    Body().SetKinematic(false);
    Body().SetUseGravity(true);
    Runner().GetTransform().SetPositionAndRotation({1.5f, height, 7}, QuatFromEuler({0, 90, 10}));
    park.OnTriggerEnter(*Runner().GetComponent<CapsuleCollider>());
    const Vec3 p = Runner().GetTransform().Position();
    EXPECT_NEAR(p.y, -0.209f, 1e-5);
    EXPECT_NEAR(p.x, 1.5f, 1e-5);
    EXPECT_NEAR(p.z, 7, 1e-5);
    EXPECT_NEAR(glm::length(Runner().GetTransform().EulerAngles()), 0, 1e-3);
    EXPECT_TRUE(Body().IsKinematic());
    EXPECT_FALSE(Body().UseGravity());
    EXPECT_TRUE(RunnerAnimator().GetBool("Run"));
    Step(10);
    EXPECT_NEAR(Runner().GetTransform().Position().y, -0.209f, 1e-4) << "held there";
  }
}

}  // namespace
}  // namespace dash::test
