// Failure: the ragdoll fall and its bones released one per frame, the restart through
// RespawnPlayer, the defeat that restarts by itself, the water volume that reports every contact,
// and the dead zone.
#include <gtest/gtest.h>

#include "engine/physics/collision.h"
#include "engine/services/vibration.h"
#include "game/flow/DeadZone.h"
#include "game/flow/RespawnPlayer.h"
#include "game/presentation/ToggleSwitch.h"
#include "tests/game/flow_world.h"

namespace dash::test {
namespace {

using FailureTest = FlowWorld;

int Count(const Reports& reports, const std::string& line) {
  return static_cast<int>(std::count(reports.begin(), reports.end(), line));
}

class RagdollTest : public FlowWorld, public ::testing::WithParamInterface<int> {};

// A fall reports at once and shows the try-again panel; 0.25 s later the bones are released one
// per end of frame and the animator goes off after one more; the level waits for RespawnPlayer,
// which reports again and reloads once.
TEST_P(RagdollTest, FallThenRespawn) {
  const int bones = GetParam();
  OpenTrace();
  Globals::hasCheckedSavedLevelLogic = true;
  StartLevels(2, 1, {.miniGames = {Kind::boxJump}, .bones = bones});
  Manager().StartGame();
  Step();
  Manager().OnMiniGameStarted(static_cast<int>(Kind::boxJump));
  Body().SetKinematic(true);
  GameObject& tryAgain = *Manager().tryAgainPanelRef;
  tryAgain.SetActive(true);  // visible already: it is shown again all the same
  auto& tryAgainCount = *tryAgain.GetComponent<ActivationCounter>();
  const int enables = tryAgainCount.enables;

  const Vec3 fellAt = Runner().GetTransform().Position();
  Manager().RagdollDeath();
  EXPECT_EQ(AnalyticsReports(), (Reports{"progress start Level1", "attribution LevelStart", "progress fail Level11",
                                         "attribution LevelFail"}));
  ASSERT_EQ(TraceLines("runner").size(), 1u);
  EXPECT_EQ(TraceLines("runner")[0]["event"], "ragdoll");
  EXPECT_NEAR(TraceLines("runner")[0]["position"][2].get<float>(), fellAt.z, 1e-3f);
  EXPECT_FALSE(Body().IsKinematic());
  EXPECT_FALSE(Runner().GetComponent<BoxCollider>()->Enabled());
  EXPECT_FALSE(engine.FindObjectOfType<CameraMovement>()->followPlayer);
  EXPECT_TRUE(tryAgain.ActiveSelf());
  EXPECT_EQ(tryAgainCount.enables - enables, 1);

  int frame = 0;
  int due = -1;
  engine.GetScheduler().DelayedCall(0.25f, [&] { due = frame; });
  std::vector<int> releasedAt(static_cast<size_t>(bones), -1);
  int animatorOffAt = -1;
  for (frame = 1; frame <= 40; ++frame) {
    Step();
    for (int i = 0; i < bones; ++i) {
      if (releasedAt[static_cast<size_t>(i)] < 0 && !Manager().PlayerRagdollRigidbodies[static_cast<size_t>(i)]->IsKinematic()) {
        releasedAt[static_cast<size_t>(i)] = frame;
      }
    }
    if (animatorOffAt < 0 && !RunnerAnimator().Enabled()) animatorOffAt = frame;
  }
  ASSERT_GT(due, 0);
  for (int i = 0; i < bones; ++i) EXPECT_EQ(releasedAt[static_cast<size_t>(i)], due + i) << "bone " << i;
  EXPECT_EQ(animatorOffAt, due + bones + 1);
  EXPECT_EQ(engine.ActiveSceneIndex(), 1);
  EXPECT_EQ(TraceLines("scene").size(), 1u) << "a fall waits for RespawnPlayer";

  Manager().RespawnPlayer();
  Manager().RespawnPlayer();  // a restart is under way: ignored
  EXPECT_TRUE(Globals::hasRespawned);
  EXPECT_FALSE(Manager().gameplayPanelUI->ActiveSelf());
  EXPECT_EQ(Count(AnalyticsReports(), "progress fail Level11"), 2);
  EXPECT_EQ(Count(AnalyticsReports(), "attribution LevelFail"), 2);
  EXPECT_EQ(Globals::CurrentMiniGame, Kind::boxJump) << "kept for the respawn start";
  Step();
  EXPECT_EQ(TraceLines("scene").size(), 2u);
  EXPECT_TRUE(RunnerAnimator().Enabled()) << "a fresh runner";
  EXPECT_FALSE(Globals::hasRespawned);
  EXPECT_EQ(Count(AnalyticsReports(), "progress start Level1"), 2);
  // The new level's respawn start writes where it put the runner: the obstacle's respawn point.
  const std::vector<nlohmann::json> runner = TraceLines("runner");
  ASSERT_EQ(runner.size(), 2u);
  EXPECT_EQ(runner[1]["event"], "respawn");
  const Vec3 respawn = RespawnPointOf(Kind::boxJump);
  EXPECT_EQ(runner[1]["position"], nlohmann::json({respawn.x, respawn.y, respawn.z}));
}

INSTANTIATE_TEST_SUITE_P(Flow, RagdollTest, ::testing::Values(0, 1, 3),
                         [](const auto& info) { return std::to_string(info.param) + "Bones"; });

// A runner that fell or was defeated at an obstacle and tumbles on through the obstacle's end
// volume: the end ends nothing, and the restart puts the runner at the obstacle's respawn point, not
// at the level's start.
TEST_F(FailureTest, AnEndVolumeMetAfterAFailureKeepsTheRestartAtTheObstacle) {
  OpenTrace();
  Globals::hasCheckedSavedLevelLogic = true;
  StartLevels(2, 1, {.miniGames = {Kind::boxJump, Kind::broadway}});
  struct Case {
    Kind kind;
    bool defeat;
  };
  for (const Case c : {Case{Kind::boxJump, false}, Case{Kind::broadway, true}}) {
    SCOPED_TRACE(c.defeat ? "defeat" : "fall");
    Manager().StartGame();
    Step();
    Manager().OnMiniGameStarted(static_cast<int>(c.kind));
    RunFor(1);
    c.defeat ? Manager().DefeatedGameOver() : Manager().RagdollDeath();
    Manager().OnMiniGameEnded();  // the body slides into the end volume
    EXPECT_EQ(Globals::CurrentMiniGame, c.kind);
    if (!c.defeat) Manager().RespawnPlayer();
    RunFor(2.1f);
    const std::vector<nlohmann::json> runner = TraceLines("runner");
    ASSERT_FALSE(runner.empty());
    EXPECT_EQ(runner.back()["event"], "respawn");
    const Vec3 respawn = RespawnPointOf(c.kind);
    EXPECT_EQ(runner.back()["position"], nlohmann::json({respawn.x, respawn.y, respawn.z}));
  }
}

// The first picture after a retry: the camera rig stands behind the runner at its respawn point as
// it stood behind it at the level's start, not back at the course start.
TEST_F(FailureTest, ARetryStartsWithTheCameraBehindTheRunner) {
  OpenTrace();
  Globals::hasCheckedSavedLevelLogic = true;
  StartLevels(2, 1, {.miniGames = {Kind::boxJump}});
  auto offset = [&] {
    return engine.FindObjectOfType<CameraMovement>()->GetTransform().Position() - Runner().GetTransform().Position();
  };
  const Vec3 atStart = offset();
  Manager().StartGame();
  Step();
  Manager().OnMiniGameStarted(static_cast<int>(Kind::boxJump));
  RunFor(1);
  Manager().RagdollDeath();
  Manager().RespawnPlayer();
  Step();
  ASSERT_EQ(TraceLines("runner").back()["event"], "respawn");
  EXPECT_LT(glm::length(offset() - atStart), 1e-3f);
}

// A defeat shows the try-again panel at once and restarts 2 s later by itself, reporting once,
// also when an earlier restart request had left hasRespawned set.
TEST_F(FailureTest, DefeatRestartsTwoSecondsLater) {
  for (bool respawnedBefore : {false, true}) {
    SCOPED_TRACE(respawnedBefore ? "hasRespawned was set" : "hasRespawned clear");
    Globals::ResetToProcessStart();
    Globals::hasCheckedSavedLevelLogic = true;
    Engine& e = engine;
    if (e.ActiveSceneIndex() < 0) {
      OpenTrace();
      StartLevels(2, 1);
    } else {
      std::string error;
      ASSERT_TRUE(e.LoadSceneNow(1, error)) << error;
      Step();
    }
    Manager().StartGame();
    Step();
    ClearTriggers();
    Globals::hasRespawned = respawnedBefore;
    const size_t reports = AnalyticsReports().size();
    const size_t loads = TraceLines("scene").size();

    Manager().DefeatedGameOver();
    EXPECT_TRUE(Manager().tryAgainPanelRef->ActiveSelf());
    EXPECT_FALSE(engine.FindObjectOfType<CameraMovement>()->followPlayer);
    EXPECT_FALSE(Globals::hasRespawned);
    Step();
    EXPECT_TRUE(TriggerSet("defeat"));
    RunFor(1.9f);
    EXPECT_EQ(AnalyticsReports().size(), reports) << "nothing reported before the restart";
    EXPECT_EQ(TraceLines("scene").size(), loads);
    RunFor(0.1f + 2 * kFrame);
    EXPECT_EQ(TraceLines("scene").size(), loads + 1);
    const Reports after = AnalyticsReports();
    ASSERT_EQ(after.size(), reports + 4);  // the failure, then the new level's start
    EXPECT_EQ(after[reports], "progress fail Level11");
    EXPECT_EQ(after[reports + 1], "attribution LevelFail");
  }
}

TEST_F(FailureTest, RespawnPlayerIgnoredWhileRestarting) {
  OpenTrace();
  StartLevels(1, 0);
  Manager().StartGame();
  Step();
  Globals::hasRespawned = true;
  Manager().RespawnPlayer();
  Step(3);
  EXPECT_TRUE(Manager().gameplayPanelUI->ActiveSelf());
  EXPECT_EQ(TraceLines("scene").size(), 1u);
  EXPECT_EQ(AnalyticsReports().size(), 2u) << "only the level start";
}

TEST_F(FailureTest, RespawnPlayerWithoutLevelLoaderIsLogged) {
  StartLevels(1, 0, {.loader = false});
  Manager().RespawnPlayer();
  Step(2);
  EXPECT_EQ(Errors("no LevelLoader"), 1);
  EXPECT_EQ(engine.ActiveSceneIndex(), 0);
}

// The water volume: every contact of the runner (any collider below the object tagged "Player")
// runs the callbacks, vibrates when the toggle is on and reports the failure; the splash shows once.
struct WaterCase {
  const char* name;
  float invokeDelay;
  bool ignored;     // the volume's own hasRespawned
  bool byRunner;    // the touching collider's root is the runner
  bool toggleOn;
  bool deathCam;
};

class WaterTest : public FlowWorld, public ::testing::WithParamInterface<WaterCase> {};

TEST_P(WaterTest, ContactsOfTheRunner) {
  const WaterCase& c = GetParam();
  SaveBeforeStart({{"vibration", c.toggleOn ? 1 : 0}});
  OpenTrace();
  StartLevels(1, 0, {.bones = 1});
  GameObject& water = engine.CreateObject("Water");
  RespawnPlayer& volume = water.AddComponent<RespawnPlayer>();
  GameObject& splash = engine.CreateObject("Splash");
  splash.SetActive(false);
  CallProbe& probe = engine.CreateObject("Probe").AddComponent<CallProbe>();
  ToggleSwitch& toggle = engine.CreateObject("Toggle").AddComponent<ToggleSwitch>();
  probe.AddTo(volume.MethodsToInvoke);
  volume.hasRespawned = c.ignored;
  volume.showWaterSplashFX = true;
  volume.WaterSplashFX = &splash;
  volume.invokeDelay = c.invokeDelay;
  volume.toggleSwitch = &toggle;
  volume.showDeathCam = c.deathCam;
  CameraMovement& camera = *engine.FindObjectOfType<CameraMovement>();
  camera.followPlayer = false;

  GameObject& crate = engine.CreateObject("Crate");
  crate.AddComponent<SphereCollider>();
  GameObject& bone = Runner().GetTransform().Find("Bone0")->GetGameObject();
  Runner().GetTransform().SetPosition({0, -1, 4});
  Collision contact;
  contact.collider = c.byRunner ? static_cast<Collider*>(bone.GetComponent<SphereCollider>())
                                : static_cast<Collider*>(crate.GetComponent<SphereCollider>());
  contact.gameObject = &contact.collider->GetGameObject();
  const size_t reportsBefore = AnalyticsReports().size();
  const bool fires = c.byRunner && !c.ignored;

  volume.OnCollisionEnter(contact);
  EXPECT_EQ(probe.calls, fires && c.invokeDelay == 0 ? 1 : 0) << "no delay: in the contact itself";
  EXPECT_EQ(splash.ActiveSelf(), fires);
  if (fires) {
    EXPECT_NEAR(glm::length(splash.GetTransform().Position() - bone.GetTransform().Position()), 0, 1e-4);
  }
  EXPECT_EQ(volume.showWaterSplashFX, !fires);
  EXPECT_EQ(TraceLines("vibrate").size(), fires && c.toggleOn ? 1u : 0u);
  EXPECT_EQ(AnalyticsReports().size(), reportsBefore + (fires ? 2 : 0));
  EXPECT_EQ(camera.followPlayer, fires && c.deathCam);
  RunFor(c.invokeDelay + 2 * kFrame);
  EXPECT_EQ(probe.calls, fires ? 1 : 0);

  // A second contact: the callbacks and the report again, the splash not.
  splash.SetActive(false);
  volume.OnCollisionEnter(contact);
  RunFor(c.invokeDelay + 2 * kFrame);
  EXPECT_EQ(probe.calls, fires ? 2 : 0);
  EXPECT_FALSE(splash.ActiveSelf());
  EXPECT_EQ(AnalyticsReports().size(), reportsBefore + (fires ? 4 : 0));
  if (fires) {
    EXPECT_EQ(AnalyticsReports().back(), "attribution LevelFail");
  }
}

INSTANTIATE_TEST_SUITE_P(Flow, WaterTest,
                         ::testing::Values(WaterCase{"NoDelay", 0, false, true, true, false},
                                           WaterCase{"Delayed", 0.5f, false, true, false, true},
                                           WaterCase{"OwnFlagSet", 0, true, true, true, true},
                                           WaterCase{"NotTheRunner", 0, false, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The water volume through the physics engine: the runner's body falls into it.
TEST_F(FailureTest, FallingRunnerTouchesWater) {
  OpenTrace();
  StartLevels(1, 0);
  GameObject& water = engine.CreateObject("Water");
  water.GetTransform().SetPosition({0, -3, 0});
  water.AddComponent<BoxCollider>().SetSize({10, 1, 10});
  RespawnPlayer& volume = water.AddComponent<RespawnPlayer>();
  CallProbe& probe = engine.CreateObject("Probe").AddComponent<CallProbe>();
  probe.AddTo(volume.MethodsToInvoke);
  Body().SetUseGravity(true);
  RunFor(1.5f);
  EXPECT_GE(probe.calls, 1);
  EXPECT_GE(Count(AnalyticsReports(), "progress fail Level11"), 1);
}

// The dead zone on the physics engine: the running runner enters it, dies and shows its miss notice;
// something else entering does nothing.
TEST_F(FailureTest, DeadZoneKillsTheRunnerOnly) {
  Open(DASH_TEST_DATA "/flow", 0);
  GameObject& runner = *Find("Runner");
  Animator& animator = *runner.GetComponent<Animator>();
  GameObject* missPanel = engine.FindByName("MissPanel");
  EXPECT_EQ(missPanel, nullptr) << "hidden";

  DeadZone& zone = *engine.FindObjectOfType<DeadZone>();
  GameObject& crate = engine.CreateObject("Crate");
  zone.OnTriggerEnter(crate.AddComponent<SphereCollider>());
  EXPECT_FALSE(animator.GetBool("death"));

  RunFor(1.0f);  // 5 m/s: through the zone 3 m ahead
  EXPECT_TRUE(animator.GetBool("death"));
  EXPECT_TRUE(Active("MissPanel"));
}

}  // namespace
}  // namespace dash::test
