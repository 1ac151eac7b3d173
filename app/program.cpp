#include "app/program.h"

#include <cstdio>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/level_data.h"
#include "engine/physics/physics_world.h"

namespace dash {

void InstallModules(Engine& engine, const ProgramOptions& options) {
  engine.AddModule(std::make_unique<PhysicsWorld>());
  if (options.seed) engine.GetRandom().Seed(*options.seed);
}

bool OpenLevels(LevelData& levels, const ProgramOptions& options, std::string& error) {
  return levels.Open(options.levelsDir.empty() ? std::string(DASH_DEFAULT_LEVELS) : options.levelsDir, error);
}

int RunHeadless(const ProgramOptions& options) {
  Engine engine;
  std::string error;
  if (!options.traceFile.empty() && !engine.GetTrace().Open(options.traceFile, error)) {
    std::fprintf(stderr, "dashcourse: %s\n", error.c_str());
    return kExitUsage;
  }
  LevelData levels;
  if (!OpenLevels(levels, options, error)) {
    Log::Error(error);
    return kExitLevelData;
  }
  engine.SetSceneSource(&levels);
  if (options.scene && *options.scene >= levels.SceneCount()) {
    std::fprintf(stderr, "dashcourse: --scene %d: the build has %d scene%s (0 to %d)\n", *options.scene,
                 levels.SceneCount(), levels.SceneCount() == 1 ? "" : "s", levels.SceneCount() - 1);
    return kExitUsage;
  }
  InstallModules(engine, options);

  engine.LoadScene(options.scene.value_or(0));
  for (int64_t frame = 0;; ++frame) {
    if (options.frames && frame >= *options.frames) break;
    if (options.seconds && engine.GetTime().unscaledTime + 1e-9 >= *options.seconds) break;
    engine.Frame(Time::kHeadlessDelta);
    if (frame == 0 && engine.ActiveSceneIndex() < 0) {
      // The first scene is the game itself: without it there is nothing to run.
      return kExitLevelData;
    }
    if (engine.QuitRequested()) break;
  }
  return kExitDone;
}

}  // namespace dash
