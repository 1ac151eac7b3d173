// The monkey: random taps, drags, keys, multi-finger touches and cancels for 100,000 frames on
// every scene of the game. Nothing may crash, and the run always goes on: a scene is live at every
// frame, the game never quits by itself, and afterwards (fingers lifted) the built-in player takes
// over and the run goes on, restarts or finishes: within two minutes a scene is loaded or the
// runner runs, is reset or respawns (trace lines "scene" and "runner").
//
// Then random taps, drags and holds together with the built-in player missing now and then, on
// every scene. In both runs the game never stalls: no 60 s of game time pass without a runner
// event, a scene load, or something on the screen that a tap could use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/input/keys.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/slider.h"
#include "game/minigames/RockClimbGameManager.h"
#include "tests/game/game_world.h"

namespace dash::test {
namespace {

class Monkey : public InputFeeder {
 public:
  explicit Monkey(uint64_t seed) : random(seed) {}

  void Feed(Input& input, const Engine&) override {
    if (resting) return;
    const Vec2 screen = input.ScreenSize();
    auto anywhere = [&] {
      // Now and then just off the screen's edges too.
      return Vec2(Uniform(-20, screen.x + 20), Uniform(-20, screen.y + 20));
    };
    switch (Pick(12)) {
      case 0: input.PointerDown(anywhere()); break;
      case 1: input.PointerUp(anywhere()); break;
      case 2: input.PointerMove(anywhere()); break;
      case 3: input.TouchDown(Pick(Input::kMaxTouches + 2), anywhere()); break;
      case 4: input.TouchMove(Pick(Input::kMaxTouches + 2), anywhere()); break;
      case 5: input.TouchUp(Pick(Input::kMaxTouches + 2), anywhere()); break;
      case 6: input.TouchCancel(Pick(Input::kMaxTouches + 2)); break;
      case 7: {
        InputEvent key;
        key.type = Pick(2) ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        key.key = Pick(300) - 5;  // names and numbers that name nothing
        input.Queue(key);
        break;
      }
      case 8: input.PointerDown(anywhere(), Pick(4)); break;
      default: break;  // most frames the monkey rests
    }
  }

  bool resting = false;

 protected:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
  float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); }
  std::mt19937_64 random;
};

// The centres of the interface elements that a tap could use now: each on top at its own centre
// and taking the press (an interactable button whose clicks do more than show or hide panels or flip
// a setting, an interactable slider, an element with pointer events).
std::vector<Vec2> TapTargets(const Engine& engine) {
  std::vector<Vec2> targets;
  const UiSystem* ui = engine.GetModule<UiSystem>();
  if (!ui) return targets;
  auto takesPresses = [](GameObject& object) {
    for (const auto& c : object.Components()) {
      if (!c->IsActiveAndEnabled()) continue;
      if (const auto* button = ComponentAs<Button>(c.get())) {
        if (!button->IsInteractable()) continue;
        for (const Callback& call : button->onClick.Calls()) {
          if (call.description.rfind("GameObject.", 0) != 0 && call.description.rfind("ToggleSwitch.", 0) != 0) return true;
        }
      } else if (const auto* slider = ComponentAs<Slider>(c.get())) {
        if (slider->IsInteractable()) return true;
      } else if (ComponentAs<PointerEvents>(c.get())) {
        return true;
      }
    }
    return false;
  };
  for (const UiSystem::Node& node : ui->Nodes()) {
    GameObject* object = node.object.Get();
    if (!object || !object->ActiveInHierarchy() || !node.graphic) continue;
    for (GameObject* hit = ui->Raycast(node.rect.Center()); hit;) {
      if (takesPresses(*hit)) {
        targets.push_back(node.rect.Center());
        break;
      }
      Transform* parent = hit->GetTransform().Parent();
      hit = parent ? &parent->GetGameObject() : nullptr;
    }
  }
  return targets;
}

// Whether a tap could move the game on now: an interface element to tap, or a rock wall waiting
// for a touch on a hold.
bool TapCouldMoveOn(const Engine& engine) {
  if (const auto* wall = engine.FindObjectOfType<RockClimbGameManager>(); wall && wall->AcceptInputs) return true;
  return !TapTargets(engine).empty();
}

// Taps, drags and holds of the mouse's left button, as a player's finger would make them beside the
// built-in player (which taps with the mouse too): a press, moves now and then, a release. Half of
// them land on something shown that takes a press, the way a restless player pokes at the screen.
class MousePlayer : public Monkey {
 public:
  using Monkey::Monkey;
  void Feed(Input& input, const Engine& engine) override {
    const float dt = engine.GetTime().Delta();
    const Vec2 screen = input.ScreenSize();
    if (down) {
      held -= dt;
      if (Pick(4) == 0) at += Vec2(Uniform(-30, 30), Uniform(-30, 30));
      if (held <= 0) {
        input.PointerUp(at);
        down = false;
        wait = -std::log(1 - Uniform(0, 0.999f)) / 1.5f;  // about 1.5 gestures a second
      } else {
        input.PointerMove(at);
      }
      return;
    }
    if ((wait -= dt) > 0) return;
    at = Vec2(Uniform(0, screen.x), Uniform(0, screen.y));
    if (Pick(2)) {
      const std::vector<Vec2> targets = TapTargets(engine);
      if (!targets.empty()) at = targets[static_cast<size_t>(Pick(static_cast<int>(targets.size())))] + Vec2(Uniform(-20, 20), Uniform(-20, 20));
    }
    held = Pick(2) ? dt : Uniform(0.05f, 2.5f);  // a tap, or a drag or a hold
    input.PointerDown(at);
    down = true;
  }

 private:
  bool down = false;
  float held = 0, wait = 10.6f;  // the begin panel is tapped by the built-in player first
  Vec2 at{0};
};

// The frames (from `from` on) at which the trace has a runner event or a scene load.
std::vector<int64_t> ProgressFrames(const std::string& tracePath, int64_t from) {
  std::vector<int64_t> frames;
  std::ifstream trace(tracePath);
  for (std::string line; std::getline(trace, line);) {
    const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
    if (entry.is_discarded()) continue;
    const int64_t frame = entry.value("frame", int64_t{0});
    const std::string kind = entry.value("kind", "");
    if (frame >= from && (kind == "scene" || kind == "runner")) frames.push_back(frame);
  }
  return frames;
}

// The trace's last dozen lines up to `frame` (analytics and vibrations left out), for a failure's
// message.
std::string TraceBefore(const std::string& tracePath, int64_t frame) {
  std::vector<std::string> kept;
  std::ifstream trace(tracePath);
  for (std::string line; std::getline(trace, line);) {
    const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
    if (entry.is_discarded() || entry.value("frame", int64_t{0}) > frame) continue;
    const std::string kind = entry.value("kind", "");
    if (kind != "analytics" && kind != "vibrate") kept.push_back(line);
  }
  std::string out;
  for (size_t i = kept.size() > 12 ? kept.size() - 12 : 0; i < kept.size(); ++i) out += "\n  " + kept[i];
  return out;
}

class MonkeyWorld : public GameWorld {
 protected:
  // One frame, noting whether a tap could move the game on.
  void Frame() {
    engine.Frame(kFrame);
    if (TapCouldMoveOn(engine)) usable.push_back(engine.GetTime().frameCount);
  }
  // The longest stretch of frames from `from` to now without a runner event, a scene load or
  // anything a tap could use, in seconds, and where it began.
  std::pair<double, int64_t> LongestStall(const std::string& tracePath, int64_t from) {
    std::vector<int64_t> moves = ProgressFrames(tracePath, from);
    moves.insert(moves.end(), usable.begin(), usable.end());
    moves.push_back(from);
    moves.push_back(engine.GetTime().frameCount);
    std::sort(moves.begin(), moves.end());
    std::pair<double, int64_t> longest{0, from};
    for (size_t i = 1; i < moves.size(); ++i) {
      const double seconds = static_cast<double>(moves[i] - moves[i - 1]) * kFrame;
      if (moves[i] >= from && seconds > longest.first) longest = {seconds, moves[i - 1]};
    }
    return longest;
  }
  // Where the runner is now and what holds it.
  std::string RunnerNow() {
    const GameObject* runner = engine.FindByTag("Player");
    if (!runner) return "no runner";
    const Vec3 p = runner->GetTransform().Position();
    const Transform* parent = runner->GetTransform().Parent();
    return "the runner stands at [" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + "]" +
           (parent ? " under " + parent->GetGameObject().Name() : "") + ", obstacle " +
           std::to_string(static_cast<int>(Globals::CurrentMiniGame));
  }
  static constexpr double kStallSeconds = 60;
  std::vector<int64_t> usable;
};

class MonkeyTest : public MonkeyWorld, public ::testing::WithParamInterface<int> {};

TEST_P(MonkeyTest, RandomInputNeverStopsTheGame) {
  const int scene = GetParam();
  const std::string tracePath = (TempDir() / "trace.jsonl").string();
  std::string error;
  ASSERT_TRUE(engine.GetTrace().Open(tracePath, error)) << error;
  Open(DASH_LEVELS_DIR, scene);
  Input& input = *engine.GetModule<Input>();
  auto& monkey = static_cast<Monkey&>(input.AddFeeder(std::make_unique<Monkey>(1000 + static_cast<uint64_t>(scene))));
  const Scene* current = &engine.ActiveScene();
  int sceneLoads = 0;
  const int64_t began = engine.GetTime().frameCount;
  for (int frame = 0; frame < 100000; ++frame) {
    Frame();
    if (&engine.ActiveScene() != current) {
      current = &engine.ActiveScene();
      ++sceneLoads;
    }
    ASSERT_GE(engine.ActiveSceneIndex(), 0) << "frame " << frame;
    ASSERT_FALSE(engine.QuitRequested()) << "frame " << frame;
  }
  // Fingers lifted; the built-in player taps with the mouse, which a seen touch screen ignores.
  monkey.resting = true;
  input.Reset();
  input.SetTouchScreen(false);
  InstallAutoplay(engine, 0, 11);
  const int64_t handedOver = engine.GetTime().frameCount;
  for (int frame = 0; frame < 120 * 60; ++frame) Frame();
  engine.GetTrace().Close();
  const auto [stall, at] = LongestStall(tracePath, began);
  EXPECT_LT(stall, kStallSeconds) << "from frame " << at << " nothing happened and nothing could be tapped; the trace:"
                                  << TraceBefore(tracePath, at) << "\nand now " << RunnerNow();

  int goesOn = 0;
  std::ifstream trace(tracePath);
  for (std::string line; std::getline(trace, line);) {
    const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
    if (entry.is_discarded() || entry.value("frame", int64_t{0}) <= handedOver) continue;
    const std::string kind = entry.value("kind", "");
    const std::string event = entry.value("event", "");
    if (kind == "scene" || (kind == "runner" && (event == "run" || event == "reset" || event == "respawn"))) ++goesOn;
  }
  EXPECT_GT(goesOn, 0) << "after " << sceneLoads << " scene loads under random input, the run does not go on";
}

// Each scene with three players' worth of random input (the seed).
class MonkeyBesidePlayerTest : public MonkeyWorld, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(MonkeyBesidePlayerTest, RandomInputBesideTheBuiltInPlayerNeverStallsTheGame) {
  const auto [scene, seed] = GetParam();
  const std::string tracePath = (TempDir() / "trace.jsonl").string();
  std::string error;
  ASSERT_TRUE(engine.GetTrace().Open(tracePath, error)) << error;
  Open(DASH_LEVELS_DIR, scene);
  Input& input = *engine.GetModule<Input>();
  input.SetTouchScreen(false);
  InstallAutoplay(engine, 0.3f, static_cast<uint64_t>(100 * scene + seed));
  input.AddFeeder(std::make_unique<MousePlayer>(static_cast<uint64_t>(2000 + 100 * scene + seed)));
  const int64_t began = engine.GetTime().frameCount;
  for (int frame = 0; frame < 600 * 60; ++frame) {
    Frame();
    ASSERT_GE(engine.ActiveSceneIndex(), 0) << "frame " << frame;
  }
  engine.GetTrace().Close();
  const auto [stall, at] = LongestStall(tracePath, began);
  EXPECT_LT(stall, kStallSeconds) << "from frame " << at << " nothing happened and nothing could be tapped; the trace:"
                                  << TraceBefore(tracePath, at) << "\nand now " << RunnerNow();
}

INSTANTIATE_TEST_SUITE_P(EveryScene, MonkeyTest, ::testing::Range(0, 10));
INSTANTIATE_TEST_SUITE_P(EveryScene, MonkeyBesidePlayerTest, ::testing::Combine(::testing::Range(0, 10), ::testing::Values(1, 2, 3)));

}  // namespace
}  // namespace dash::test
