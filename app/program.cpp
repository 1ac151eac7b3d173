#include "app/program.h"

#include <cstdio>
#include <memory>
#include <random>

#include "app/autoplay.h"
#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/level_data.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/script_player.h"
#include "engine/physics/physics_world.h"
#include "engine/services/services.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_system.h"

namespace dash {

void InstallModules(Engine& engine, const ProgramOptions& options) {
  // Without --seed every run draws its own random levels.
  engine.GetRandom().Seed(options.seed ? *options.seed : std::random_device{}());
  engine.AddModule(std::make_unique<Input>(engine));
  engine.AddModule(std::make_unique<PhysicsWorld>());
  engine.AddModule(std::make_unique<UiSystem>(engine));
  engine.AddModule(std::make_unique<Tweens>());
  engine.AddModule(std::make_unique<Animation>());
  InstallServices(engine, options.dataDir);
}

void InstallScript(Engine& engine, InputScript script) {
  Input* input = engine.GetModule<Input>();
  if (!input) return;
  input->AddFeeder(std::make_unique<ScriptPlayer>(std::move(script), engine.GetModule<UiSystem>()));
}

void InstallAutoplay(Engine& engine, float missChance, uint64_t seed) {
  Input* input = engine.GetModule<Input>();
  UiSystem* ui = engine.GetModule<UiSystem>();
  if (input && ui) input->AddFeeder(std::make_unique<Autoplayer>(*ui, missChance, seed));
}

bool OpenLevels(LevelData& levels, const ProgramOptions& options, std::string& error) {
  return levels.Open(options.levelsDir.empty() ? std::string(DASH_DEFAULT_LEVELS) : options.levelsDir, error);
}

int PrepareRun(Engine& engine, LevelData& levels, const ProgramOptions& options) {
  std::string error;
  // The whole script is read before the run: a bad line stops the program before any frame.
  InputScript script;
  if (!options.scriptFile.empty() && !LoadInputScript(options.scriptFile, script, error)) {
    std::fprintf(stderr, "dashcourse: %s\n", error.c_str());
    return kExitUsage;
  }
  if (!options.traceFile.empty() && !engine.GetTrace().Open(options.traceFile, error)) {
    std::fprintf(stderr, "dashcourse: %s\n", error.c_str());
    return kExitUsage;
  }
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
  if (!options.scriptFile.empty()) InstallScript(engine, std::move(script));
  if (options.autoplay) {
    InstallAutoplay(engine, options.autoplayMiss, options.seed ? *options.seed : std::random_device{}());
  }
  engine.LoadScene(options.scene.value_or(0));
  return kExitDone;
}

bool RunComplete(const Engine& engine, const ProgramOptions& options, int64_t framesRun) {
  if (options.frames && framesRun >= *options.frames) return true;
  return options.seconds && engine.GetTime().unscaledTime + 1e-9 >= *options.seconds;
}

int RunStopped(const Engine& engine, int64_t framesRun) {
  // The first scene is the game itself: without it there is nothing to run.
  if (framesRun == 1 && engine.ActiveSceneIndex() < 0) return kExitLevelData;
  if (engine.QuitRequested()) return kExitDone;
  return -1;
}

int RunHeadless(const ProgramOptions& options) {
  LevelData levels;  // outlives the engine, whose scenes it built
  Engine engine;
  if (const int code = PrepareRun(engine, levels, options); code != kExitDone) return code;
  for (int64_t frame = 0; !RunComplete(engine, options, frame); ++frame) {
    engine.Frame(Time::kHeadlessDelta);
    if (const int code = RunStopped(engine, frame + 1); code >= 0) return code;
  }
  return kExitDone;
}

}  // namespace dash
