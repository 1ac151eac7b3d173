// The monkey: random taps, drags, keys, multi-finger touches and cancels for 100,000 frames on
// every scene of the game. Nothing may crash, and the run always goes on: a scene is live at every
// frame, the game never quits by itself, and afterwards (fingers lifted) the built-in player takes
// over and gets to the next scene: the monkey never leaves a game that cannot be played on.
#include <gtest/gtest.h>

#include <random>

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
  InstallAutoplay(engine, 0);
  const Scene* before = &engine.ActiveScene();
  for (int frame = 0; frame < 120 * 60 && &engine.ActiveScene() == before; ++frame) engine.Frame(kFrame);
  EXPECT_NE(&engine.ActiveScene(), before) << "after " << sceneLoads << " scene loads under random input, the player cannot go on";
}

INSTANTIATE_TEST_SUITE_P(EveryScene, MonkeyTest, ::testing::Range(0, 10));

}  // namespace
}  // namespace dash::test
