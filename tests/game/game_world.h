// The game's test fixture: an engine with every module and service the program installs, its data
// dir in the test's own temporary folder, the process-wide game state reset, and the game's own
// levels (or a folder of the test's).
#pragma once

#include <string>

#include "app/options.h"
#include "app/program.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/services/settings.h"
#include "engine/ui/ui_system.h"
#include "game/flow/AttributionController.h"
#include "game/flow/Globals.h"
#include "game/flow/ProgressAnalyticsController.h"
#include "tests/support/test_world.h"

namespace dash::test {

class GameWorld : public TestWorld {
 protected:
  GameWorld() {
    Globals::ResetToProcessStart();
    Log::SetEcho(false);
  }
  ~GameWorld() override { Log::SetEcho(true); }

  // Installs the modules with the data dir in the temporary folder (call before loading).
  void Install() {
    ProgramOptions options;
    options.dataDir = (TempDir() / "data").string();
    options.seed = 7;
    InstallModules(engine, options);
  }
  // Opens a level folder (default: the game's own) and enters `scene`.
  void Open(const std::string& dir = DASH_LEVELS_DIR, int scene = 0) {
    Install();
    std::string error;
    ASSERT_TRUE(levels.Open(dir, error)) << error;
    engine.SetSceneSource(&levels);
    engine.LoadScene(scene);
    Step();
    ASSERT_EQ(engine.ActiveSceneIndex(), scene) << engine.LastLoadError();
  }
  Settings& Store() { return *engine.GetModule<Settings>(); }
  // A tap at the centre of an active interface element, pressed and released over two frames.
  void Tap(const std::string& name) {
    UiSystem* ui = engine.GetModule<UiSystem>();
    Vec2 at;
    ASSERT_TRUE(ui->LocateElement(name, at)) << name << " is not an active element";
    engine.GetModule<Input>()->PointerDown(at);
    Step();
    engine.GetModule<Input>()->PointerUp(at);
    Step();
  }
  GameObject* Find(const std::string& name) { return engine.FindByName(name); }
  bool Active(const std::string& path) {
    GameObject* root = nullptr;
    const size_t slash = path.find('/');
    for (const auto& o : engine.ActiveScene().Objects()) {
      if (!o->GetTransform().Parent() && o->Name() == path.substr(0, slash)) root = o.get();
    }
    if (!root) return false;
    Transform* t = slash == std::string::npos ? &root->GetTransform() : root->GetTransform().Find(path.substr(slash + 1));
    return t && t->GetGameObject().ActiveInHierarchy();
  }

  LevelData levels;
};

}  // namespace dash::test
