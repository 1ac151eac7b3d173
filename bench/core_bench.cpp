// The engine core: the frame cost of a scene of 1,000 objects with frame routines running, loading
// that scene from level data, and heap allocations per steady frame (which must be zero).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "app/options.h"
#include "app/program.h"
#include "bench/alloc_counter.h"
#include "game/flow/GameManager.h"
#include "game/flow/Globals.h"
#include "game/minigames/FastTappingUI.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/level_data.h"
#include "engine/data/registry.h"
#include "engine/sched/routine.h"

namespace dash {
namespace {

// A component with per-frame work and two routines, like a typical course element.
class Busy : public Component {
 public:
  float speed = 1;
  int ticks = 0;
  void Start() override {
    StartRoutine(Tick());
    StartRoutine(Blink());
  }
  void Update() override { GetTransform().SetLocalPosition(GetTransform().LocalPosition() + Vec3(0, 0, speed * 0.001f)); }
  void LateUpdate() override { ticks += 1; }
  Routine Tick() {
    for (;;) {
      co_await NextFrame{};
      ++ticks;
    }
  }
  Routine Blink() {
    for (;;) {
      co_await WaitSeconds{0.25f};
      co_await EndOfFrame{};
      ++ticks;
    }
  }
};

REGISTER_COMPONENT(Busy) { type.Field("speed", &Busy::speed); }

// Writes a level folder with one scene of `count` objects: rows of parents with children.
std::string WriteLevel(int count) {
  const auto dir = std::filesystem::temp_directory_path() / ("dash-core-bench-" + std::to_string(count));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "build.json") << R"({"scenes": ["big.json"]})";
  std::ofstream scene(dir / "big.json");
  scene << "{\"objects\": [\n";
  for (int i = 0; i < count / 4; ++i) {
    scene << (i ? ",\n" : "") << "{\"name\": \"Row" << i << "\", \"position\": [0, 0, " << i
          << "], \"components\": [{\"type\": \"Busy\", \"speed\": 1}], \"children\": [";
    for (int c = 0; c < 3; ++c) {
      scene << (c ? ", " : "") << "{\"name\": \"Item" << c << "\", \"position\": [" << c
            << ", 0, 0], \"components\": [{\"type\": \"Busy\"}, {\"type\": \"Spinner\"}]}";
    }
    scene << "]}";
  }
  scene << "\n]}\n";
  return dir.string();
}

void Load(Engine& engine, LevelData& levels, const std::string& dir, benchmark::State& state) {
  std::string error;
  if (!levels.Open(dir, error)) state.SkipWithError(error.c_str());
  engine.SetSceneSource(&levels);
  if (!engine.LoadSceneNow(0, error)) state.SkipWithError(error.c_str());
}

void BM_SceneLoad(benchmark::State& state) {
  Log::SetEcho(false);
  const std::string dir = WriteLevel(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Engine engine;
    LevelData levels;
    Load(engine, levels, dir, state);
    benchmark::DoNotOptimize(engine.ActiveScene().Objects().size());
  }
}
BENCHMARK(BM_SceneLoad)->Arg(1000)->Unit(benchmark::kMillisecond);

// The game's own set-up of an engine: the designed levels and every module and service the
// program installs, with a fresh data folder of the given name.
void InstallGame(Engine& engine, LevelData& levels, const std::string& dataName, benchmark::State& state) {
  Log::SetEcho(false);
  Globals::ResetToProcessStart();
  ProgramOptions options;
  options.dataDir = (std::filesystem::temp_directory_path() / dataName).string();
  std::filesystem::remove_all(options.dataDir);
  std::string error;
  if (!levels.Open(DASH_DEFAULT_LEVELS, error)) state.SkipWithError(error.c_str());
  engine.SetSceneSource(&levels);
  InstallModules(engine, options);
}

// A designed level entered the way the game does it (every module installed, the level data
// already read once, as after the first load of a run). One iteration is two scene changes: to
// the level and on to the next one, each with its first frame.
void BM_DesignedLevelLoad(benchmark::State& state) {
  Engine engine;
  LevelData levels;
  InstallGame(engine, levels, "dash-core-bench-load", state);
  std::string error;
  const int level = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Between the designed level and the one after it, so that each load replaces a scene.
    for (int index : {level, (level + 1) % levels.SceneCount()}) {
      if (!engine.LoadSceneNow(index, error)) state.SkipWithError(error.c_str());
      engine.Frame(Time::kHeadlessDelta);
    }
  }
}
BENCHMARK(BM_DesignedLevelLoad)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

void BM_SteadyFrame(benchmark::State& state) {
  Log::SetEcho(false);
  const std::string dir = WriteLevel(static_cast<int>(state.range(0)));
  Engine engine;
  LevelData levels;
  Load(engine, levels, dir, state);
  for (int i = 0; i < 120; ++i) engine.Frame(Time::kHeadlessDelta);  // warm: routines started, buffers grown

  const long long before = bench::Allocations();
  int64_t frames = 0;
  for (auto _ : state) {
    engine.Frame(Time::kHeadlessDelta);
    ++frames;
  }
  const long long allocations = bench::Allocations() - before;
  state.counters["routines"] = engine.GetScheduler().RoutineCount();
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(frames, 1));
  if (allocations != 0) state.SkipWithError("a steady frame allocated on the heap");
}
BENCHMARK(BM_SteadyFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The whole game: every module and service the program installs, the first designed level, the
// runner running down the course with the camera following and the progress bar easing.
void BM_GameFrame(benchmark::State& state) {
  Engine engine;
  LevelData levels;
  InstallGame(engine, levels, "dash-core-bench-data", state);
  Globals::hasShownSplash = true;  // straight to the begin panel
  engine.LoadScene(0);
  for (int i = 0; i < 10; ++i) engine.Frame(Time::kHeadlessDelta);
  if (GameManager* level = engine.FindObjectOfType<GameManager>()) level->StartGame();
  for (int i = 0; i < 60; ++i) engine.Frame(Time::kHeadlessDelta);  // running, buffers grown
  // Stay on the course: back to the start line every 4 s. One lap before the count: the first
  // time the runner meets the first obstacle's volume, what is made once per run is made (the
  // component-class tables of ComponentAs, routine frames for the camera's switch-off).
  const auto backToStart = [&engine] { engine.FindByTag("Player")->GetTransform().SetPosition({0, 0, 0}); };
  for (int i = 0; i < 240; ++i) engine.Frame(Time::kHeadlessDelta);
  backToStart();

  const long long before = bench::Allocations();
  int64_t frames = 0;
  for (auto _ : state) {
    engine.Frame(Time::kHeadlessDelta);
    if (++frames == 240) {
      state.PauseTiming();
      backToStart();
      frames = 0;
      state.ResumeTiming();
    }
  }
  const long long allocations = bench::Allocations() - before;
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  if (allocations != 0) {
    state.SkipWithError(("a steady game frame allocated on the heap: " + std::to_string(allocations) + " times in " +
                         std::to_string(state.iterations()) + " frames")
                            .c_str());
  }
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

// A designed level played by the built-in player (as `--headless --autoplay --seed 1 --scene N`
// plays it) for 60 s of game time: heap allocations per frame, the frames of a scene change left
// out (the one that asks for the next scene, which reads and checks its data, and the one that
// builds it), and how many frames allocated at all. A measure, not a check: what a
// level allocates while it plays is listed in docs/PERFORMANCE.md.
void BM_AutoplayLevel(benchmark::State& state) {
  long long allocations = 0, frames = 0, allocatingFrames = 0;
  for (auto _ : state) {
    Engine engine;
    LevelData levels;
    InstallGame(engine, levels, "dash-core-bench-autoplay", state);
    InstallAutoplay(engine, 0, 1);
    engine.GetRandom().Seed(1);
    std::string error;
    if (!engine.LoadSceneNow(static_cast<int>(state.range(0)), error)) state.SkipWithError(error.c_str());
    for (int i = 0; i < 3600; ++i) {
      const int scene = engine.ActiveSceneIndex();
      const bool loading = engine.PendingSceneLoad() >= 0;
      const long long before = bench::Allocations();
      engine.Frame(Time::kHeadlessDelta);
      const long long made = bench::Allocations() - before;
      if (loading || engine.PendingSceneLoad() >= 0 || engine.ActiveSceneIndex() != scene) continue;
      allocations += made;
      allocatingFrames += made > 0;
      ++frames;
    }
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(std::max(frames, 1LL));
  state.counters["frames_allocating"] =
      static_cast<double>(allocatingFrames) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_AutoplayLevel)->DenseRange(0, 9)->Iterations(1)->Unit(benchmark::kMillisecond);

// The board task's tap control of level 3 (the layout every fast-tap control shares,
// levels/prefabs/fast_tap_ui.json): a tap every fifth frame, each leaving a touch feedback copy
// that fades out in a third of a second. Heap allocations per tap (its five frames included),
// after 60 taps; a measure, not a check: the level's own events of those 25 s (its music
// starting, the board's deadline) count too.
void BM_FastTapFeedback(benchmark::State& state) {
  Engine engine;
  LevelData levels;
  InstallGame(engine, levels, "dash-core-bench-taps", state);
  std::string error;
  if (!engine.LoadSceneNow(2, error)) state.SkipWithError(error.c_str());
  FastTappingUI* control = engine.FindObjectOfType<FastTappingUI>(true);
  if (!control) {
    state.SkipWithError("level 3 has no FastTappingUI");
    return;
  }
  for (Transform* t = &control->GetTransform(); t; t = t->Parent()) t->GetGameObject().SetActive(true);  // shown
  control->decreaseDelta = 0;  // the bar stays where it is: the control keeps taking taps
  const auto tap = [&] {
    control->OnTap();
    for (int i = 0; i < 5; ++i) engine.Frame(Time::kHeadlessDelta);
  };
  for (int i = 0; i < 60; ++i) tap();
  const long long before = bench::Allocations();
  for (auto _ : state) tap();
  const long long allocations = bench::Allocations() - before;
  state.counters["allocs_per_tap"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["objects"] = static_cast<double>(engine.ActiveScene().Objects().size());
  if (!control->IsActiveAndEnabled()) state.SkipWithError("the tap control is not shown");
}
BENCHMARK(BM_FastTapFeedback)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dash

BENCHMARK_MAIN();
