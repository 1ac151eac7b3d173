// The window's keys, pressed the way a player presses them: SDL key events pushed into SDL's real
// event queue, pumped by the platform into Input, answered by WindowKeys. R reloads the level
// without the failure path; Escape quits through the level loader. The window's resizes and focus
// losses reach Input as events too, and so a recording keeps them.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/program.h"
#include "app/window_keys.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/level_data.h"
#include "engine/input/input.h"
#include "engine/input/input_recording.h"
#include "engine/render/platform.h"
#include "game/flow/GameManager.h"
#include "game/flow/Globals.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace dash::test {
namespace {

class WindowKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver keeps a few allocations until exit, with stacks through modules it has
    // unloaded by then (as in the screenshot test): what this test allocates is not leak-checked.
    __lsan_disable();
#endif
    Globals::ResetToProcessStart();
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    ProgramOptions options;
    options.dataDir = dataDir.string();
    options.seed = 1;
    options.scene = 0;
    ASSERT_EQ(PrepareRun(engine, levels, options), kExitDone);
    std::string error;
    if (!platform.Init(WindowSettings{"keys test", 540, 960, false}, error)) GTEST_SKIP() << "no window: " << error;
    engine.AddModule(std::make_unique<WindowKeys>());
  }
  void TearDown() override {
    platform.Shutdown();
    Globals::ResetToProcessStart();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      platform.NewFrame(engine.GetModule<Input>());
      engine.Frame(1.0f / 60);
    }
  }
  static void PushKey(SDL_Keycode key) {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = key;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
  }
  std::string Outbox() const {
    std::ifstream in(dataDir / "analytics-outbox.jsonl");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The test's own folder, removed after the engine is gone (its services write last lines).
  struct Folder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("dash-window-keys-" + std::to_string(::getpid()));
    ~Folder() { std::filesystem::remove_all(path); }
  } folder;
  const std::filesystem::path& dataDir = folder.path;
  LevelData levels;  // outlives the engine, whose scenes it built
  Engine engine;
  Platform platform;
};

TEST_F(WindowKeysTest, RRestartsTheLevelWithoutAFailure) {
  Frames(3);
  ASSERT_EQ(engine.ActiveSceneIndex(), 0);
  Ref<GameManager> before = engine.FindObjectOfType<GameManager>();
  ASSERT_TRUE(before);

  PushKey(SDLK_r);
  Frames(1);  // the key is read and the reload asked for
  Frames(1);  // the reload happens at the start of the next frame

  EXPECT_FALSE(before) << "the level's objects were built anew";
  EXPECT_TRUE(engine.FindObjectOfType<GameManager>());
  EXPECT_EQ(engine.ActiveSceneIndex(), 0);
  EXPECT_FALSE(Globals::hasRespawned);
  EXPECT_FALSE(engine.QuitRequested());
  EXPECT_EQ(Outbox().find("fail"), std::string::npos) << Outbox();
}

TEST_F(WindowKeysTest, EscapeQuitsAndOtherKeysDoNot) {
  Frames(3);
  PushKey(SDLK_SPACE);
  PushKey(SDLK_F1);
  Frames(2);
  EXPECT_FALSE(engine.QuitRequested());

  PushKey(SDLK_ESCAPE);
  Frames(1);
  EXPECT_TRUE(engine.QuitRequested());
  EXPECT_FALSE(Globals::hasRespawned);
}

// A replay must reach the same trace, so what the window does to input is recorded at its frame:
// a new size (here full screen, a landscape display), a focus loss, which lets go of a held key and
// pauses the game, and the focus coming back.
TEST_F(WindowKeysTest, ResizeAndFocusLossAreRecordedAtTheirFrame) {
  Input& input = *engine.GetModule<Input>();
  const std::string path = (dataDir / "window.rec").string();
  auto owned = std::make_unique<InputRecorder>();
  InputRecorder& recorder = *owned;
  std::string error;
  ASSERT_TRUE(recorder.Open(path, Recording{}, error)) << error;
  input.AddFeeder(std::move(owned));
  input.SetQueueListener([&recorder](const InputEvent& e) { recorder.Note(e); });

  Frames(2);
  EXPECT_EQ(engine.ScreenSize(), platform.Viewport().size) << "the first size arrives as an event";
  const Vec2 portrait = engine.ScreenSize();
  platform.SetFullscreen(true);
  Frames(1);
  const Vec2 resized = platform.Viewport().size;
  if (resized == portrait) GTEST_SKIP() << "this display has the window's shape";
  EXPECT_EQ(engine.ScreenSize(), resized);

  SDL_Event press{};
  press.type = SDL_KEYDOWN;
  press.key.keysym.sym = SDLK_SPACE;
  press.key.state = SDL_PRESSED;
  ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
  Frames(1);
  ASSERT_TRUE(input.GetKey("space"));
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  lost.window.windowID = 1;
  ASSERT_EQ(SDL_PushEvent(&lost), 1) << SDL_GetError();
  Frames(1);
  EXPECT_FALSE(input.GetKey("space"));
  EXPECT_TRUE(engine.Paused()) << "a window without the focus pauses the game";
  SDL_Event back = lost;
  back.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  ASSERT_EQ(SDL_PushEvent(&back), 1) << SDL_GetError();
  Frames(1);
  EXPECT_FALSE(engine.Paused()) << "the focus came back";
  input.SetQueueListener(nullptr);

  Recording recording;
  ASSERT_TRUE(LoadRecording(path, recording, error)) << error;
  ASSERT_EQ(recording.frames.size(), 6u);
  auto has = [&](size_t frame, InputEvent::Type type) {
    for (const InputEvent& e : recording.frames[frame].events) {
      if (e.type == type) return &e;
    }
    return static_cast<const InputEvent*>(nullptr);
  };
  ASSERT_TRUE(has(0, InputEvent::Type::Resize));
  EXPECT_EQ(has(0, InputEvent::Type::Resize)->position, portrait);
  ASSERT_TRUE(has(2, InputEvent::Type::Resize));
  EXPECT_EQ(has(2, InputEvent::Type::Resize)->position, resized);
  EXPECT_TRUE(has(3, InputEvent::Type::KeyDown));
  EXPECT_TRUE(has(4, InputEvent::Type::FocusLost));
  EXPECT_TRUE(has(5, InputEvent::Type::FocusGained));
  EXPECT_FALSE(has(1, InputEvent::Type::Resize)) << "an unchanged size is no event";
}

}  // namespace
}  // namespace dash::test
