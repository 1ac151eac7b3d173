// The renderer: one windowed frame of the first level while the runner runs (the engine's frame
// with its render stage: shadow map, scene, particles, interface), and heap allocations per
// frame (see docs/PERFORMANCE.md: no longer zero); frames per second and the 99th percentile of frame times as
// the windowed program's --fps reports them. Needs a GL context: it tries SDL's offscreen driver when no
// display is set, and skips when no window can be made.
//
// BM_DesignedLevel/N plays level N + 1 with the built-in player for the frames it is given and
// reports the CPU time a frame costs: the whole process's (`cpu_ms`: the game and the software
// renderer's threads, which is what a phone's battery pays) and the main thread's (`main_ms`),
// with the draw calls and triangles of a frame and the scene's resolution. Run it pinned, with
// LP_NUM_THREADS set, as docs/PERFORMANCE.md does. BM_TextLayers is what a text block's outline
// and shadow cost once, when the block is rasterised.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "bench/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/level_data.h"
#include "engine/render/frame_stats.h"
#include "engine/render/platform.h"
#include "engine/render/render_module.h"
#include "engine/render/renderer.h"
#include "engine/render/text_layers.h"
#include "game/flow/Globals.h"

namespace dash {
namespace {

struct Windowed {
  Engine engine;
  LevelData levels;
  Platform platform;
  Renderer renderer;
  std::string error;

  bool Open(int samples, int scene = -1) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ProgramOptions options;
    options.dataDir = "/tmp/dash-render-bench";
    options.seed = 1;
    if (scene >= 0) {
      options.scene = scene;
      options.autoplay = true;
      Globals::hasShownSplash = true;  // the level, not the loading bar over it
    }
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

// CPU seconds used so far by the whole process, or by the calling thread.
double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The arguments are the build index and the scene's scale in percent; each iteration is one frame
// of the built-in player's run, from the level's second second on, as the window draws it
// (without multisampling, as on llvmpipe).
void BM_DesignedLevel(benchmark::State& state) {
  Log::SetEcho(false);
  Windowed w;
  if (!w.Open(0, static_cast<int>(state.range(0)))) {
    state.SkipWithError(("no window: " + w.error).c_str());
    return;
  }
  w.renderer.SetSceneScale(static_cast<float>(state.range(1)) / 100);
  for (int i = 0; i < 60; ++i) {
    w.platform.NewFrame(nullptr);
    w.engine.Frame(1.0f / 60);
    w.platform.Present();
  }
  const Renderer& renderer = w.renderer;
  long long frames = 0;
  double drawCalls = 0, triangles = 0;
  const double process = CpuSeconds(RUSAGE_SELF), main = CpuSeconds(RUSAGE_THREAD);
  for (auto _ : state) {
    w.platform.NewFrame(nullptr);
    w.engine.Frame(1.0f / 60);
    w.platform.Present();
    drawCalls += renderer.LastFrame().drawCalls;
    triangles += static_cast<double>(renderer.LastFrame().triangles);
    ++frames;
  }
  const double n = static_cast<double>(std::max(frames, 1LL));
  state.counters["cpu_ms"] = (CpuSeconds(RUSAGE_SELF) - process) / n * 1e3;
  state.counters["main_ms"] = (CpuSeconds(RUSAGE_THREAD) - main) / n * 1e3;
  state.counters["draws"] = drawCalls / n;
  state.counters["triangles"] = triangles / n;
  state.counters["scene_px"] = renderer.LastFrame().sceneWidth * renderer.LastFrame().sceneHeight;
}
BENCHMARK(BM_DesignedLevel)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 9, 1), {100, 50}})
    ->ArgNames({"level", "scale%"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

// What drawing text's outline and shadow once costs when a block is rasterised: the layers of a
// block as large as the game's largest (860 × 129 pixels of 140-pixel letters at 540 × 960), with
// letters' strokes 20 pixels wide and their edges soft. No GL.
void BM_TextLayers(benchmark::State& state) {
  constexpr int kWidth = 860, kHeight = 129;
  std::vector<uint8_t> coverage(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int stroke = x % 40;
      coverage[static_cast<size_t>(y) * kWidth + x] = y > 20 && y < 110 ? (stroke < 20 ? 255 : stroke == 20 ? 128 : 0) : 0;
    }
  }
  const TextRim rim = RimFor(140);
  for (auto _ : state) benchmark::DoNotOptimize(BakeTextLayers(coverage, kWidth, kHeight, rim).rgba.data());
}
BENCHMARK(BM_TextLayers)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dash

BENCHMARK_MAIN();
