// Fixture of the game-flow tests: levels built in code around the real flow components (the level
// controller and loader, the analytics pair, a runner with body, colliders, animator and movement,
// the camera rig, panels, probe mini-games), the trace read back for analytics, vibrations and
// settings writes, and the error lines logged during the test.
//
// The probe controller lists its parameters and has no transitions, so a trigger the flow sets
// stays set and can be read with GetBool.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/data/callback_list.h"
#include "engine/physics/box_collider.h"
#include "engine/services/analytics_outbox.h"
#include "engine/services/attribution_client.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/camera/CameraMovement.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/MiniGameBase.h"
#include "game/player/CharacterMovement.h"
#include "tests/game/game_world.h"

namespace dash::test {

using Kind = Globals::miniGame;

// Every trigger and bool the flow sets on the runner, and one start trigger per mini-game kind.
inline constexpr const char* kProbeController = R"({
  "parameters": [
    {"name": "run", "type": "trigger"}, {"name": "idle", "type": "trigger"},
    {"name": "dance", "type": "trigger"}, {"name": "defeat", "type": "trigger"},
    {"name": "death", "type": "trigger"}, {"name": "win", "type": "trigger"},
    {"name": "Warmup", "type": "trigger"}, {"name": "groundLadder", "type": "trigger"},
    {"name": "Run", "type": "bool"}, {"name": "miniGameAnimSpeed", "type": "float"},
    {"name": "start0", "type": "trigger"}, {"name": "start1", "type": "trigger"},
    {"name": "start2", "type": "trigger"}, {"name": "start3", "type": "trigger"},
    {"name": "start4", "type": "trigger"}, {"name": "start5", "type": "trigger"},
    {"name": "start6", "type": "trigger"}, {"name": "start7", "type": "trigger"},
    {"name": "start8", "type": "trigger"}, {"name": "start9", "type": "trigger"},
    {"name": "start10", "type": "trigger"}, {"name": "start11", "type": "trigger"}
  ],
  "states": [{"name": "Idle"}]
})";

// Where the probe controller of `kind` puts its points: a stretch of its own along the course.
inline Vec3 StartPointOf(Kind kind) { return {1, 0, 10.0f * static_cast<float>(kind) + 2}; }
inline Vec3 EndPointOf(Kind kind) { return {-1, 0, 10.0f * static_cast<float>(kind) + 6}; }
inline Vec3 RespawnPointOf(Kind kind) { return {0, 0, 10.0f * static_cast<float>(kind)}; }

// A mini-game controller that records what the level controller asks of it. Its HideUI is an
// override, as the obstacle controllers' are, so Finish must reach it through the virtual slot.
class ProbeMiniGame : public MiniGameBase {
 public:
  int initializeCalls = 0;
  bool lastShowUI = false;
  int hideCalls = 0;

  void Initialize(bool showUI) override {
    ++initializeCalls;
    lastShowUI = showUI;
    MiniGameBase::Initialize(showUI);
  }
  void HideUI() override {
    ++hideCalls;
    MiniGameBase::HideUI();
  }
  void SetControls(GameObject* controls) { ControlsUI = controls; }
  GameObject* Controls() const { return ControlsUI.Get(); }
};

// Counts the activations of its object: panels whose on-activation behaviour must replay.
class ActivationCounter : public Component {
 public:
  int enables = 0;
  int disables = 0;
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

// Counts the calls that reach it through callback lists ("CallProbe.Hit", registered in
// flow_probes.cpp).
class CallProbe : public Component {
 public:
  int calls = 0;
  void Hit() { ++calls; }
  // A callback list entry that calls Hit on this probe.
  void AddTo(CallbackList& list) { list.Add(*this, *Registry::FindOperation(*this, "Hit")); }
};

// What a code-built level holds.
struct LevelPlan {
  std::vector<Kind> miniGames;  // one probe controller per kind, in list order
  int bones = 0;                // kinematic ragdoll bones under the runner
  bool camera = true;
  bool loader = true;
};

// One line of the trace's analytics: "progress start Level1" or "attribution LevelStart".
using Reports = std::vector<std::string>;

class FlowWorld : public GameWorld {
 protected:
  FlowWorld() {
    Log::SetObserver([this](LogLevel level, std::string_view text) {
      if (level == LogLevel::Error) errors.emplace_back(text);
    });
    std::string error;
    controller = AnimatorController::FromText(kProbeController, "probe.json", error);
    EXPECT_TRUE(controller) << error;
  }
  ~FlowWorld() override { Log::SetObserver(nullptr); }

  // The trace goes to a file of the test's own; call before anything it should see.
  void OpenTrace() {
    std::string error;
    ASSERT_TRUE(engine.GetTrace().Open(TracePath(), error)) << error;
  }
  std::string TracePath() { return (TempDir() / "trace.jsonl").string(); }
  std::vector<nlohmann::json> TraceLines(std::string_view kind) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(TracePath());
    for (std::string line; std::getline(in, line);) {
      if (line.empty()) continue;
      nlohmann::json j = nlohmann::json::parse(line);
      if (j.value("kind", "") == kind) lines.push_back(std::move(j));
    }
    return lines;
  }
  Reports AnalyticsReports() {
    Reports out;
    for (const auto& j : TraceLines("analytics")) {
      if (j.value("service", "") == "progress") {
        out.push_back("progress " + j.value("status", "") + " " + j.value("name", ""));
      } else {
        out.push_back("attribution " + j.value("event", ""));
      }
    }
    return out;
  }
  int SettingsWrites(std::string_view key) {
    int count = 0;
    for (const auto& j : TraceLines("settings")) count += j.value("key", "") == key;
    return count;
  }
  int Errors(std::string_view mentioning) const {
    int count = 0;
    for (const std::string& e : errors) count += e.find(mentioning) != std::string::npos;
    return count;
  }

  // Writes the settings file that the next Install reads, as a previous run of the app left it.
  void SaveBeforeStart(const nlohmann::json& values) {
    std::filesystem::create_directories(TempDir() / "data");
    std::ofstream(TempDir() / "data" / "settings.json") << values.dump();
  }
  int Saved(std::string_view key) { return Store().GetInt(key, -1); }

  // Adds a code-built level as the next scene of the build; returns its build index.
  int AddLevel(LevelPlan plan = {}) {
    return codeScenes.Add("flow" + std::to_string(codeScenes.SceneCount()),
                          [this, plan](Scene& scene) { BuildLevel(scene, plan); });
  }
  // Installs the modules, adds `count` alike levels and enters `scene` (one frame run).
  void StartLevels(int count, int scene, const LevelPlan& plan = {}) {
    Install();
    for (int i = 0; i < count; ++i) AddLevel(plan);
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(scene, error)) << error;
    Step();
  }

  // The live level's parts, found again after every load.
  GameManager& Manager() {
    GameManager* manager = engine.FindObjectOfType<GameManager>(true);
    EXPECT_TRUE(manager);
    return *manager;
  }
  GameObject& Runner() { return *Manager().PlayerRef; }
  Rigidbody& Body() { return *Runner().GetComponent<Rigidbody>(); }
  Animator& RunnerAnimator() { return *Manager().playerAnimator; }
  ProbeMiniGame& MiniGame(size_t index) {
    return static_cast<ProbeMiniGame&>(*Manager().MiniGamesInThisLevel.at(index));
  }
  std::string LevelText() { return Manager().CurrentLevelUniqueNameText->text; }
  bool TriggerSet(std::string_view name) { return RunnerAnimator().GetBool(name); }
  // Clears every trigger the flow may have set, so that the next one is seen alone.
  void ClearTriggers() {
    for (const auto& p : controller->Parameters()) RunnerAnimator().ResetTrigger(p.name);
  }
  static std::string StartTrigger(Kind kind) { return "start" + std::to_string(static_cast<int>(kind)); }

  std::shared_ptr<const AnimatorController> controller;
  std::vector<std::string> errors;

 private:
  void BuildLevel(Scene& scene, const LevelPlan& plan) {
    GameObject& analytics = scene.CreateObject("Analytics");
    analytics.AddComponent<ProgressAnalyticsController>();
    analytics.AddComponent<AttributionController>();

    GameObject& runner = scene.CreateObject("Runner");
    runner.SetTag("Player");
    Rigidbody& body = runner.AddComponent<Rigidbody>();
    body.SetUseGravity(false);  // the runner stands where the flow puts it; nothing here is a floor
    body.SetMass(60);
    runner.AddComponent<CapsuleCollider>();
    runner.AddComponent<BoxCollider>();
    Animator& animator = runner.AddComponent<Animator>();
    animator.SetController(controller);
    runner.AddComponent<CharacterMovement>();
    std::vector<Ref<Rigidbody>> bones;
    for (int i = 0; i < plan.bones; ++i) {
      GameObject& bone = scene.CreateObject("Bone" + std::to_string(i), &runner.GetTransform());
      bone.GetTransform().SetLocalPosition({0, 0.5f + 0.3f * static_cast<float>(i), 0});
      Rigidbody& boneBody = bone.AddComponent<Rigidbody>();
      boneBody.SetKinematic(true);
      boneBody.SetUseGravity(false);
      bone.AddComponent<SphereCollider>().SetTrigger(true);
      bones.emplace_back(&boneBody);
    }

    if (plan.camera) {
      GameObject& rig = scene.CreateObject("CameraRig");
      rig.GetTransform().SetPosition({0, 3, -7.5f});
      CameraMovement& camera = rig.AddComponent<CameraMovement>();
      camera.Player = &runner.GetTransform();
      camera.followPlayer = true;
    }

    GameObject& ui = scene.CreateObject("UI");
    GameManager& manager = ui.AddComponent<GameManager>();
    if (plan.loader) ui.AddComponent<LevelLoader>();
    auto panel = [&](const char* name, bool active) -> GameObject& {
      GameObject& object = scene.CreateObject(name, &ui.GetTransform());
      object.SetActive(active);
      object.AddComponent<ActivationCounter>();
      return object;
    };
    GameObject& begin = panel("BeginPanel", true);
    GameObject& gameplay = panel("GameplayPanel", false);
    GameObject& perfect = panel("PerfectPanel", false);
    GameObject& tryAgain = panel("TryAgainPanel", false);
    GameObject& drag = panel("DragHint", false);
    GameObject& number = scene.CreateObject("LevelNumber", &gameplay.GetTransform());
    Text& text = number.AddComponent<Text>();
    text.text = "level";

    manager.PlayerRef = &runner;
    manager.beginPanelUI = &begin;
    manager.gameplayPanelUI = &gameplay;
    manager.perfectPanelRef = &perfect;
    manager.tryAgainPanelRef = &tryAgain;
    manager.dragBalanceUI = &drag;
    manager.playerAnimator = &animator;
    manager.CurrentLevelUniqueNameText = &text;
    manager.PlayerRagdollRigidbodies = bones;

    for (Kind kind : plan.miniGames) {
      const std::string name = "MiniGame" + std::to_string(static_cast<int>(kind));
      GameObject& object = scene.CreateObject(name);
      object.SetActive(false);
      ProbeMiniGame& game = object.AddComponent<ProbeMiniGame>();
      game.miniGame = kind;
      game.AnimatorTriggerName = StartTrigger(kind);
      GameObject& controls = scene.CreateObject(name + "Controls", &ui.GetTransform());
      controls.SetActive(false);
      game.SetControls(&controls);
      auto point = [&](const char* what, Vec3 at) {
        GameObject& p = scene.CreateObject(name + what);
        p.GetTransform().SetPosition(at);
        return &p.GetTransform();
      };
      game.StartPoint = point("Start", StartPointOf(kind));
      game.EndPoint = point("End", EndPointOf(kind));
      game.RespawnPoint = point("Respawn", RespawnPointOf(kind));
      manager.MiniGamesInThisLevel.emplace_back(&game);
    }
  }
};

}  // namespace dash::test
