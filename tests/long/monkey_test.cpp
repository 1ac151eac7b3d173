// The monkey: random taps, drags, keys, multi-finger touches and cancels for 100,000 frames on
// every scene of the game. Nothing may crash, and the run always goes on: a scene is live at every
// frame, the game never quits by itself, and afterwards (fingers lifted) the built-in player takes
// over and the run goes on, restarts or finishes: within two minutes a scene is loaded or the
// runner runs, is reset or respawns (trace lines "scene" and "runner").
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/input/keys.h"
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

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
  float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); }
  std::mt19937_64 random;
};

class MonkeyTest : public GameWorld, public ::testing::WithParamInterface<int> {};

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
  for (int frame = 0; frame < 100000; ++frame) {
    engine.Frame(kFrame);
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
  for (int frame = 0; frame < 120 * 60; ++frame) engine.Frame(kFrame);
  engine.GetTrace().Close();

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

INSTANTIATE_TEST_SUITE_P(EveryScene, MonkeyTest, ::testing::Range(0, 10));

}  // namespace
}  // namespace dash::test
