// Fixture of the runner tests: a scene built in code around the real runner (body without gravity,
// capsule, the extra ramp collider, hands tagged "playerHand", a controller with the runner's
// parameters and the two states the ramp phase waits on, the drag steering switched off), the camera rig, the panels and points the
// runner's fields name, and the ladder's hanging volume. The trace goes to the test's own folder.
#pragma once

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/camera/CameraMovement.h"
#include "game/minigames/SwipeMiniGameScript.h"
#include "game/player/CharacterMovement.h"
#include "game/player/enableHanging.h"
#include "tests/game/game_world.h"

namespace dash::test {

using Kind = Globals::miniGame;

// The runner's parameters that the movement sets; "Running" and "DyingBackwards" have no clip, so a
// pass lasts 1 s and nothing leaves them but Play.
inline constexpr const char* kRunnerController = R"({
  "parameters": [
    {"name": "Run", "type": "bool"}, {"name": "slideback", "type": "bool"}, {"name": "climb", "type": "bool"},
    {"name": "Shear", "type": "bool"}, {"name": "Swing", "type": "bool"},
    {"name": "Warmup", "type": "trigger"}, {"name": "death", "type": "trigger"}, {"name": "win", "type": "trigger"},
    {"name": "hung", "type": "trigger"}, {"name": "jumpToHang", "type": "trigger"}
  ],
  "states": [{"name": "Idle"}, {"name": "Running"}, {"name": "DyingBackwards"}]
})";

class RunnerWorld : public GameWorld {
 protected:
  RunnerWorld() {
    Log::SetObserver([this](LogLevel level, std::string_view text) {
      (level == LogLevel::Error ? errors : infos).emplace_back(text);
    });
    std::string error;
    controller = AnimatorController::FromText(kRunnerController, "runner.json", error);
    EXPECT_TRUE(controller) << error;
    Install();
    EXPECT_TRUE(engine.GetTrace().Open(TracePath(), error)) << error;
  }
  ~RunnerWorld() override { Log::SetObserver(nullptr); }

  // Enters the runner's scene; `extra` adds what a test needs before the scene goes live.
  void Build(std::function<void(Scene&)> extra = {}) {
    Enter([this, extra](Scene& scene) {
      GameObject& runner = scene.CreateObject("Runner");
      runner.SetTag("Player");
      Rigidbody& body = runner.AddComponent<Rigidbody>();
      body.SetUseGravity(false);
      body.SetMass(60);
      runner.AddComponent<CapsuleCollider>();
      BoxCollider& slideCollider = runner.AddComponent<BoxCollider>();
      slideCollider.SetEnabled(false);
      runner.AddComponent<Animator>().SetController(controller);
      CharacterMovement& movement = runner.AddComponent<CharacterMovement>();
      runner.AddComponent<SwipeMiniGameScript>().SetEnabled(false);
      movement.moveSpeed = 1;
      movement.animCollider = &slideCollider;
      for (const char* name : {"lHand", "rHand"}) {
        GameObject& hand = scene.CreateObject(name, &runner.GetTransform());
        hand.SetTag("playerHand");
        hand.AddComponent<SphereCollider>().SetTrigger(true);
        (name[0] == 'l' ? movement.lHand : movement.rHand) = &hand;
      }
      auto object = [&](const char* name, Vec3 at, bool active = true) -> GameObject& {
        GameObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(at);
        o.SetActive(active);
        return o;
      };
      movement.perfectUIPanel = &object("PerfectPanel", Vec3(0), false);
      movement.FastTapMiniGamePanel = &object("FastTapPanel", Vec3(0));
      movement.pipeEndObj = &object("PipeEnd", Vec3(0));
      movement.rampStartPos = &object("RampStart", {0, 1, 40}).GetTransform();
      GameObject& hang = object("HangPoint", {0, 3, 60});
      hang.AddComponent<enableHanging>();
      movement.salmonclimbPos.emplace_back(&hang.GetTransform());

      GameObject& rig = object("CameraRig", {0, 3, -7.5f});
      rig.AddComponent<CameraMovement>().Player = &runner.GetTransform();
      if (extra) extra(scene);
    });
    Step();
  }

  GameObject& Runner() { return *engine.FindByTag("Player"); }
  CharacterMovement& Movement() { return *Runner().GetComponent<CharacterMovement>(); }
  Rigidbody& Body() { return *Runner().GetComponent<Rigidbody>(); }
  Animator& Anim() { return *Runner().GetComponent<Animator>(); }
  bool Steering() { return Runner().GetComponent<SwipeMiniGameScript>()->Enabled(); }
  Vec3 Position() { return Runner().GetTransform().Position(); }

  std::string TracePath() { return (TempDir() / "trace.jsonl").string(); }
  // The "runner" trace lines, in order.
  std::vector<nlohmann::json> RunnerLines() {
    std::vector<nlohmann::json> lines;
    std::ifstream in(TracePath());
    for (std::string line; std::getline(in, line);) {
      if (line.empty()) continue;
      nlohmann::json j = nlohmann::json::parse(line);
      if (j.value("kind", "") == "runner") lines.push_back(std::move(j));
    }
    return lines;
  }
  std::vector<std::string> RunnerEvents() {
    std::vector<std::string> events;
    for (const nlohmann::json& j : RunnerLines()) events.push_back(j.value("event", ""));
    return events;
  }
  // Where the latest reset put the runner, as its trace line says.
  Vec3 ResetPosition() {
    Vec3 at(NAN);
    for (const nlohmann::json& j : RunnerLines()) {
      if (j.value("event", "") == "reset") at = {j["position"][0], j["position"][1], j["position"][2]};
    }
    return at;
  }
  int Logged(const std::vector<std::string>& lines, std::string_view mentioning) const {
    int count = 0;
    for (const std::string& e : lines) count += e.find(mentioning) != std::string::npos;
    return count;
  }

  std::shared_ptr<const AnimatorController> controller;
  std::vector<std::string> errors;
  std::vector<std::string> infos;
};

inline void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace dash::test
