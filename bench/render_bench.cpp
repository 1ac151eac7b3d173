// The renderer: one windowed frame of the first level while the runner runs (the engine's frame
// with its render stage: shadow map, scene, particles, interface), and heap allocations per
// steady frame, which must be zero; frames per second and the 99th percentile of frame times as
// the windowed program's --fps reports them. Needs a GL context: it tries SDL's offscreen driver when no
// display is set, and skips when no window can be made.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/program.h"
#include "bench/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/level_data.h"
#include "engine/render/frame_stats.h"
#include "engine/render/platform.h"
#include "engine/render/render_module.h"
#include "engine/render/renderer.h"

namespace dash {
namespace {

struct Windowed {
  Engine engine;
  LevelData levels;
  Platform platform;
  Renderer renderer;
  std::string error;

  bool Open(int samples) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ProgramOptions options;
    options.dataDir = "/tmp/dash-render-bench";
    options.seed = 1;
    if (PrepareRun(engine, levels, options) != kExitDone) return false;
    if (!platform.Init(WindowSettings{"render bench", 540, 960, false, samples}, error) || !renderer.Init(error)) return false;
    engine.AddModule(std::make_unique<RenderModule>(&renderer));
    platform.SetVsync(false);
    engine.SetScreenSize(platform.DrawableSize());
    return true;
  }
  ~Windowed() {
    if (RenderModule* module = engine.GetModule<RenderModule>()) module->SetRenderer(nullptr);
    renderer.Shutdown();
    platform.Shutdown();
  }
};

// The argument is the multisampling asked for (4: the game's default; 0: none).
void BM_RenderedFrame(benchmark::State& state) {
  Log::SetEcho(false);
  Windowed w;
  if (!w.Open(static_cast<int>(state.range(0)))) {
    state.SkipWithError(("no window: " + w.error).c_str());
    return;
  }
  // Past the splash; a tap on the begin panel starts the run.
  for (int i = 0; i < 11 * 60; ++i) w.engine.Frame(1.0f / 60);
  if (Input* input = w.engine.GetModule<Input>()) {
    input->PointerDown(Vec2(270, 300));
    w.engine.Frame(1.0f / 60);
    input->PointerUp(Vec2(270, 300));
  }
  for (int i = 0; i < 60; ++i) w.engine.Frame(1.0f / 60);
  long long frames = 0;
  const long long before = bench::Allocations();
  FrameStats stats;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    w.platform.NewFrame(nullptr);
    w.engine.Frame(1.0f / 60);
    w.platform.Present();
    stats.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(bench::Allocations() - before) / static_cast<double>(std::max(frames, 1LL));
  state.counters["fps"] = stats.Fps();
  state.counters["p99_ms"] = stats.P99Milliseconds();
}
BENCHMARK(BM_RenderedFrame)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
}  // namespace dash

BENCHMARK_MAIN();
