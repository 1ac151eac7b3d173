// The windowed program: the headless run's set-up, then a window with the renderer, real input
// and a real-time loop paced to the game's target frame rate.
#include "app/windowed.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/window_keys.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/level_data.h"
#include "engine/input/input.h"
#include "engine/render/frame_pacer.h"
#include "engine/render/frame_stats.h"
#include "engine/render/platform.h"
#include "engine/render/render_module.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/services/vibration.h"

namespace dash {
namespace {

// A vsync that returns at once for this many frames in a row does not pace anything.
constexpr int kFastFramesBeforeSleeping = 30;
constexpr double kFastFrameSeconds = 0.002;

bool TakeScreenshot(Renderer& renderer, Vec2 size, const std::string& path) {
  std::vector<uint8_t> pixels;
  std::string error;
  const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
  if (!renderer.ReadPixels(width, height, pixels)) {
    Log::Error("screenshot " + path + ": cannot read the frame");
    return false;
  }
  if (!WritePng(path, width, height, pixels, error)) {
    Log::Error(error);
    return false;
  }
  Log::Info("screenshot: " + path + " (" + std::to_string(width) + "x" + std::to_string(height) + ")");
  return true;
}

}  // namespace

int RunWindowed(const ProgramOptions& options) {
  LevelData levels;  // outlives the engine, whose scenes it built
  Engine engine;
  if (const int code = PrepareRun(engine, levels, options); code != kExitDone) return code;

  Platform platform;
  std::string error;
  if (!platform.Init(WindowSettings{"dashcourse", options.width, options.height, options.fullscreen, options.msaa,
                                    !options.msaaGiven}, error)) {
    std::fprintf(stderr,
                 "dashcourse: %s\n(a window needs a display: without one, run with --headless, under xvfb-run, "
                 "or with SDL_VIDEODRIVER=offscreen)\n",
                 error.c_str());
    return kExitUsage;
  }
  Renderer renderer;
  if (!renderer.Init(error)) {
    std::fprintf(stderr, "dashcourse: cannot start the renderer: %s\n", error.c_str());
    return kExitUsage;
  }
  engine.AddModule(std::make_unique<WindowKeys>());
  RenderModule& drawing = engine.AddModule(std::make_unique<RenderModule>(&renderer));
  Vibration* vibration = engine.GetModule<Vibration>();
  if (vibration) vibration->SetRumbleOutput(&platform.Rumble());
  Input* input = engine.GetModule<Input>();

  // The size the run starts with (a recording's start line); the platform queues later sizes as
  // input events, which a recording keeps.
  if (!Replaying(engine)) engine.SetScreenSize(platform.Viewport().size);

  int exitCode = kExitDone;
  bool screenshotDue = !options.screenshotFile.empty();
  FramePacer pacer;
  int appliedRate = 0;
  bool rateApplied = false, vsync = false;
  int fastFrames = 0;
  FrameStats stats;
  for (int64_t frame = 0; !RunComplete(engine, options, frame); ++frame) {
    const int rate = engine.TargetFrameRate();
    if (!rateApplied || rate != appliedRate) {
      // The display paces frames when the game asks for no rate of its own; a set rate sleeps.
      vsync = rate <= 0 && platform.SetVsync(true);
      if (!vsync) platform.SetVsync(false);
      appliedRate = rate;
      rateApplied = true;
      fastFrames = 0;
    }
    // A replay takes its input and time steps from the recording, and keeps its screen size.
    const bool replay = Replaying(engine);
    const float tick = pacer.Tick();
    const float realSeconds = FrameSeconds(engine, tick);
    if (options.fps && frame > 0) {
      stats.Add(tick);
      if (stats.PeriodSeconds() >= 1) std::fprintf(stderr, "dashcourse: %s\n", stats.TakePeriod().c_str());
    }
    platform.NewFrame(replay ? nullptr : input);
    if (platform.CloseRequested()) break;
    const Rect viewport = platform.Viewport();
    if (!replay && !input) engine.SetScreenSize(viewport.size);
    drawing.SetViewport(viewport, platform.DrawableSize());
    engine.Frame(realSeconds);
    if (const int code = RunStopped(engine, frame + 1); code >= 0) {
      exitCode = code;
      break;
    }
    if (screenshotDue && engine.GetTime().unscaledTime + 1e-9 >= options.screenshotAt) {
      screenshotDue = false;
      if (!TakeScreenshot(renderer, platform.DrawableSize(), options.screenshotFile)) exitCode = kExitUsage;
    }
    platform.Present();
    if (vsync) {
      fastFrames = pacer.Elapsed() < kFastFrameSeconds ? fastFrames + 1 : 0;
      if (fastFrames >= kFastFramesBeforeSleeping) vsync = false;
    }
    if (!vsync) pacer.Wait(rate > 0 ? rate : FramePacer::kDefaultRate);
  }
  if (screenshotDue && exitCode == kExitDone) {
    Log::Error("screenshot " + options.screenshotFile + ": the run ended before --at " + std::to_string(options.screenshotAt) + " s");
  }

  if (options.fps) std::fprintf(stderr, "dashcourse: %s\n", stats.Summary().c_str());
  if (vibration) vibration->SetRumbleOutput(nullptr);
  drawing.SetRenderer(nullptr);
  renderer.Shutdown();
  platform.Shutdown();
  return RunEnd(engine, exitCode);
}

}  // namespace dash
