#include "app/program.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <random>

#include <signal.h>

#include "app/autoplay.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/quoted.h"
#include "engine/data/level_data.h"
#include "engine/input/input.h"
#include "engine/input/input_recording.h"
#include "engine/input/input_script.h"
#include "engine/input/script_player.h"
#include "engine/physics/physics_world.h"
#include "engine/services/services.h"
#include "engine/services/settings.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_system.h"

namespace dash {

void InstallModules(Engine& engine, const ProgramOptions& options) {
  // Without --seed every run draws its own random levels.
  engine.GetRandom().Seed(options.seed ? *options.seed : std::random_device{}());
  const bool replay = !options.replayFile.empty();
  engine.AddModule(std::make_unique<Input>(engine));
  engine.AddModule(std::make_unique<PhysicsWorld>());
  engine.AddModule(std::make_unique<UiSystem>(engine));
  engine.AddModule(std::make_unique<Tweens>());
  engine.AddModule(std::make_unique<Animation>());
  InstallServices(engine, options.dataDir, nullptr, replay);
  // After the settings, whose "music" and "sfx" it reads; it opens no device (the window does).
  engine.AddModule(std::make_unique<Audio>(engine));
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

namespace {

// --record: the recorder goes last among the input feeders, so that it hears every event queued
// for a frame (window, script, built-in player) before the frame samples them.
bool InstallRecorder(Engine& engine, const LevelData& levels, const ProgramOptions& run, std::string& error) {
  Input* input = engine.GetModule<Input>();
  if (!input) return true;
  Recording start;
  // The seed is dereferenced without a check: PrepareRun has set it by now, from the recording,
  // from --seed or by a random draw.
  start.seed = *run.seed;
  start.levels = levels.Identity();
  start.scene = run.scene;
  // The settings as the run starts, which PrepareRun restores on replay. When a replay is itself
  // recorded, they have already been restored from the first recording.
  if (const Settings* settings = engine.GetModule<Settings>()) start.settings = settings->Values();
  auto recorder = std::make_unique<InputRecorder>();
  if (!recorder->Open(run.recordFile, start, error)) return false;
  // The raw pointer is taken before ownership moves to the Input module. The listener below
  // captures it, so the recorder must stay among the feeders for as long as the listener can be
  // called.
  InputRecorder* hears = recorder.get();
  input->AddFeeder(std::move(recorder));
  input->SetQueueListener([hears](const InputEvent& event) { hears->Note(event); });
  return true;
}

const ReplayPlayer* ReplayOf(const Engine& engine) {
  const Input* input = engine.GetModule<Input>();
  return input ? input->GetFeeder<ReplayPlayer>() : nullptr;
}

}  // namespace

int PrepareRun(Engine& engine, LevelData& levels, const ProgramOptions& options) {
  std::string error;
  // The whole script (or recording) is read before the run: a bad line stops the program before
  // any frame.
  InputScript script;
  if (!options.scriptFile.empty() && !LoadInputScript(options.scriptFile, script, error)) {
    std::fprintf(stderr, "dashcourse: %s\n", error.c_str());
    return kExitUsage;
  }
  Recording recording;
  const bool replay = !options.replayFile.empty();
  if (replay && !LoadRecording(options.replayFile, recording, error)) {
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
  // The run as it will go: a replay takes its seed and start from the recording, and every run
  // knows its seed, so that a recording can name it.
  ProgramOptions run = options;
  if (replay) {
    run.seed = recording.seed;
    run.scene = recording.scene;
    engine.SetScreenSize(recording.screen);
    if (const std::string identity = levels.Identity(); identity != recording.levels) {
      std::fprintf(stderr, "dashcourse: %s was recorded with other level data (%s, these are %s); the replay may go "
                   "differently\n", options.replayFile.c_str(), Quoted(recording.levels).c_str(), identity.c_str());
    }
  } else if (!run.seed) {
    run.seed = std::random_device{}();
  }
  if (run.scene && *run.scene >= levels.SceneCount()) {
    std::fprintf(stderr, "dashcourse: --scene %d: the build has %d scene%s (0 to %d)\n", *run.scene,
                 levels.SceneCount(), levels.SceneCount() == 1 ? "" : "s", levels.SceneCount() - 1);
    return kExitUsage;
  }
  InstallModules(engine, run);
  // A broken sound library is reported and the game plays on without sound.
  if (Audio* audio = engine.GetModule<Audio>(); audio && !audio->LoadLibrary(levels.Directory(), error)) {
    Log::Error(error);
  }
  if (replay) {
    if (Settings* settings = engine.GetModule<Settings>()) settings->Restore(recording.settings);
    if (Input* input = engine.GetModule<Input>()) input->AddFeeder(std::make_unique<ReplayPlayer>(std::move(recording.frames)));
  }
  if (!options.scriptFile.empty()) InstallScript(engine, std::move(script));
  if (options.autoplay) InstallAutoplay(engine, options.autoplayMiss, *run.seed);
  if (!options.recordFile.empty() && !InstallRecorder(engine, levels, run, error)) {
    std::fprintf(stderr, "dashcourse: --record: %s\n", error.c_str());
    return kExitUsage;
  }
  engine.LoadScene(run.scene.value_or(0));
  return kExitDone;
}

float FrameSeconds(const Engine& engine, float realSeconds) {
  const ReplayPlayer* replay = ReplayOf(engine);
  return replay ? replay->NextDelta() : realSeconds;
}

bool Replaying(const Engine& engine) { return ReplayOf(engine) != nullptr; }

bool RunComplete(const Engine& engine, const ProgramOptions& options, int64_t framesRun) {
  // The count is of frames already run, so --frames 3 lets frames 0, 1 and 2 run and ends at the
  // check with 3; --frames 0 runs none.
  if (options.frames && framesRun >= *options.frames) return true;
  if (const ReplayPlayer* replay = ReplayOf(engine); replay && replay->Finished()) return true;
  // The small allowance keeps rounding in the summed time steps from costing one extra frame when
  // the total falls just short of the limit.
  return options.seconds && engine.GetTime().unscaledTime + 1e-9 >= *options.seconds;
}

// Uses -1 for carrying on because kExitDone is 0 and is itself a reason to stop. The scene test
// applies only after the first frame, and it wins over a quit asked for in that same frame.
int RunStopped(const Engine& engine, int64_t framesRun) {
  // The first scene is the game itself: without it there is nothing to run.
  if (framesRun == 1 && engine.ActiveSceneIndex() < 0) return kExitLevelData;
  if (engine.QuitRequested()) return kExitDone;
  return -1;
}

int RunEnd(Engine& engine, int code) {
  return code == kExitDone && engine.GetTrace().Failed() ? kExitTraceLost : code;
}

namespace {

// Set by SIGTERM or SIGINT, read once a frame; the handler does nothing else.
volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int) { stopSignal = 1; }

}  // namespace

int RunHeadless(const ProgramOptions& options) {
  LevelData levels;  // outlives the engine, whose scenes it built
  Engine engine;
  if (const int code = PrepareRun(engine, levels, options); code != kExitDone) return code;
  stopSignal = 0;
  struct sigaction stop {};
  stop.sa_handler = OnStopSignal;
  sigemptyset(&stop.sa_mask);
  ::sigaction(SIGTERM, &stop, nullptr);
  ::sigaction(SIGINT, &stop, nullptr);
  for (int64_t frame = 0; !RunComplete(engine, options, frame) && !stopSignal; ++frame) {
    engine.Frame(FrameSeconds(engine, Time::kHeadlessDelta));
    if (const int code = RunStopped(engine, frame + 1); code >= 0) return RunEnd(engine, code);
  }
  return RunEnd(engine, kExitDone);
}

}  // namespace dash
