// A window of any shape shows the portrait picture whole: wider windows centre it between side
// bars, and the level's interface, laid out at the picture's size, stays inside it; a pointer on
// the window reaches the control drawn under it.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/program.h"
#include "engine/core/engine.h"
#include "engine/data/level_data.h"
#include "engine/render/canvas_viewport.h"
#include "engine/render/sdl_events.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "game/flow/Globals.h"

namespace dash::test {
namespace {

TEST(CanvasViewport, WideWindowsCentreThePortraitPictureBetweenBars) {
  struct Case {
    Vec2 drawable;
    Rect expected;
  };
  const Case cases[] = {
      {{540, 960}, {{0, 0}, {540, 960}}},        // the portrait window itself
      {{1080, 1920}, {{0, 0}, {1080, 1920}}},    // high density, same shape
      {{400, 1000}, {{0, 0}, {400, 1000}}},      // narrower than 9:16 uses all of itself
      {{1920, 1080}, {{656, 0}, {608, 1080}}},   // landscape: bars at the sides
      {{1000, 1000}, {{218, 0}, {563, 1000}}},   // square
      {{0, 0}, {{0, 0}, {1, 1}}},                // a minimised window stays drawable
  };
  for (const Case& c : cases) {
    const Rect got = PortraitViewport(c.drawable);
    EXPECT_EQ(got, c.expected) << c.drawable.x << "x" << c.drawable.y << " gave " << got.min.x << "," << got.min.y
                               << " " << got.size.x << "x" << got.size.y;
  }
}

TEST(CanvasViewport, ALandscapeWindowKeepsEveryPanelInsideThePortraitArea) {
  struct Folder {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("dash-viewport-" + std::to_string(::getpid()));
    ~Folder() { std::filesystem::remove_all(path); }
  } folder;
  Globals::ResetToProcessStart();
  LevelData levels;
  Engine engine;
  ProgramOptions options;
  options.dataDir = folder.path.string();
  options.seed = 1;
  options.scene = 0;
  ASSERT_EQ(PrepareRun(engine, levels, options), kExitDone);

  const Vec2 window(1920, 1080);
  const Rect viewport = PortraitViewport(window);
  engine.SetScreenSize(viewport.size);
  engine.Frame(1.0f / 60);
  // The level's interface (obstacle sections have canvases of their own).
  GameObject* interface = engine.FindByName("UI");
  Canvas* canvas = interface ? interface->GetComponent<Canvas>() : nullptr;
  ASSERT_TRUE(canvas);
  // Every panel at once: begin, gameplay, perfect, try again, win, splash, settings.
  for (Transform* panel : canvas->GetTransform().Children()) panel->GetGameObject().SetActive(true);
  UiSystem* ui = engine.GetModule<UiSystem>();
  ui->Layout();

  int checked = 0;
  for (const UiSystem::Node& node : ui->Nodes()) {
    if (!node.graphic || !node.graphic->IsActiveAndEnabled()) continue;
    const Rect onWindow{node.rect.min + viewport.min, node.rect.size};
    const std::string name = node.object->Name();
    EXPECT_GE(onWindow.min.x, viewport.min.x - 0.5f) << name;
    EXPECT_GE(onWindow.min.y, viewport.min.y - 0.5f) << name;
    EXPECT_LE(onWindow.Max().x, viewport.Max().x + 0.5f) << name;
    EXPECT_LE(onWindow.Max().y, viewport.Max().y + 0.5f) << name;
    ++checked;
  }
  EXPECT_GT(checked, 10);

  // A click at the window point over the win panel's NEXT reaches it, and one on a bar reaches nothing.
  GameObject* next = nullptr;
  for (const UiSystem::Node& node : ui->Nodes()) {
    if (node.object && node.object->Name() == "NextButton") next = node.object.Get();
  }
  ASSERT_TRUE(next);
  // The panels that cover the whole screen go again.
  for (const char* cover : {"Splash", "SettingsPanel"}) canvas->GetTransform().Find(cover)->GetGameObject().SetActive(false);
  ui->Layout();
  SdlEventTranslator translator;
  translator.SetWindowSize(window, window, viewport);
  Rect nextRect;
  for (const UiSystem::Node& node : ui->Nodes()) {
    if (node.object.Get() == next) nextRect = node.rect;
  }
  const Vec2 onWindow = nextRect.Center() + viewport.min;
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = static_cast<int>(onWindow.x);
  click.button.y = static_cast<int>(window.y - onWindow.y);
  InputEvent event;
  ASSERT_TRUE(translator.Translate(click, event));
  EXPECT_EQ(ui->Raycast(event.position), next);
  click.button.x = 100;  // the left bar
  ASSERT_TRUE(translator.Translate(click, event));
  EXPECT_EQ(ui->Raycast(event.position), nullptr);
  Globals::ResetToProcessStart();
}

}  // namespace
}  // namespace dash::test
