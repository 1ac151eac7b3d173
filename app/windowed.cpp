// The windowed program: the headless run's set-up, then a window with the renderer, real input
// and a real-time loop paced to the game's target frame rate.
#include "app/windowed.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/window_keys.h"
#include "engine/audio/audio.h"
#include "engine/audio/sdl_mixer_output.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/level_data.h"
#include "engine/input/input.h"
#include "engine/render/frame_cost.h"
#include "engine/render/frame_pacer.h"
#include "engine/render/frame_stats.h"
#include "engine/render/platform.h"
#include "engine/render/render_module.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_resolution.h"
#include "engine/render/screenshot.h"
#include "engine/services/settings.h"
#include "engine/services/vibration.h"

namespace dash {
namespace {

// A vsync that returns at once for this many frames in a row does not pace anything.
constexpr int kFastFramesBeforeSleeping = 30;
constexpr double kFastFrameSeconds = 0.002;
// A software renderer shades on the CPU the game itself runs on: its scene is drawn at half size
// at most.
constexpr float kSoftwareSceneScale = 0.5f;
// The share of the interval between a browser's frames that counts as the frame's work.
constexpr double kHostPacedWorkShare = 0.75;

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

// Everything a windowed run keeps from frame to frame. It lives on the heap: on the web the
// browser calls Frame long after RunWindowed has handed the loop over.
class WindowedRun {
 public:
  explicit WindowedRun(const ProgramOptions& options) : options(options) {}

  // The set-up before the first frame; kExitDone when the run can begin.
  int Start() {
    if (const int code = PrepareRun(engine, levels, options); code != kExitDone) return code;
    std::string error;
    if (!platform.Init(WindowSettings{"dashcourse", options.width, options.height, options.fullscreen, options.msaa,
                                      !options.msaaGiven}, error)) {
      std::fprintf(stderr,
                   "dashcourse: %s\n(a window needs a display: without one, run with --headless, under xvfb-run, "
                   "or with SDL_VIDEODRIVER=offscreen)\n",
                   error.c_str());
      return kExitUsage;
    }
    if (!renderer.Init(error)) {
      std::fprintf(stderr, "dashcourse: cannot start the renderer: %s\n", error.c_str());
      return kExitUsage;
    }
    // The scene's resolution follows the frame times at the game's rate (or a forced scale).
    const int gameRate = engine.TargetFrameRate() > 0 ? engine.TargetFrameRate() : FramePacer::kDefaultRate;
    sceneResolution = SceneResolution(1.0 / gameRate, platform.SoftwareRenderer() ? kSoftwareSceneScale : 1.0f);
    if (options.renderScale > 0) sceneResolution.Force(options.renderScale);
    renderer.SetSceneScale(sceneResolution.Scale());
    Log::Info("the 3D scene at " + std::to_string(static_cast<int>(std::lround(sceneResolution.Scale() * 100))) +
              " % of the window's resolution" + (sceneResolution.Forced() ? " (--render-scale)" : ", then by frame time"));
    engine.AddModule(std::make_unique<WindowKeys>());
    drawing = &engine.AddModule(std::make_unique<RenderModule>(&renderer));
    vibration = engine.GetModule<Vibration>();
    if (vibration) vibration->SetRumbleOutput(&platform.Rumble());
    input = engine.GetModule<Input>();
    settings = engine.GetModule<Settings>();
    if (settings) savesPersisted = settings->Saves();
    // Sound is the window's too; a replay stays silent (its trace still has the sounds).
    audio = engine.GetModule<Audio>();
    if (audio && !Replaying(engine)) {
      if (speakers.Open(error)) {
        audio->SetOutput(&speakers);
        Log::Info("audio: " + speakers.DriverName() + " at " + std::to_string(SdlMixerOutput::kRate) + " Hz");
      } else {
        Log::Info("audio: " + error + "; the game plays without sound");
      }
    }
    // The size the run starts with (a recording's start line); the platform queues later sizes as
    // input events, which a recording keeps.
    if (!Replaying(engine)) engine.SetScreenSize(platform.Viewport().size);
    screenshotDue = !options.screenshotFile.empty();
    watchCost = platform.Samples() > 1 && !options.msaaGiven;
    return kExitDone;
  }

  // One frame: events, the engine's frame, screenshot, present, pacing. False when the run is over.
  bool Frame() {
    if (RunComplete(engine, options, frame)) return false;
    const int rate = engine.TargetFrameRate();
    if (!Platform::PacedByHost() && (!rateApplied || rate != appliedRate)) {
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
      stats.Add(tick, renderer.LastFrame());
      if (stats.PeriodSeconds() >= 1) std::fprintf(stderr, "dashcourse: %s\n", stats.TakePeriod().c_str());
    }
    platform.NewFrame(replay ? nullptr : input);
    if (platform.CloseRequested()) return false;
    const Rect viewport = platform.Viewport();
    if (!replay && !input) engine.SetScreenSize(viewport.size);
    drawing->SetViewport(viewport, platform.DrawableSize());
    engine.Frame(realSeconds);
    ++frame;
    if (settings && settings->Saves() != savesPersisted) {
      savesPersisted = settings->Saves();
      platform.PersistData();
    }
    if (const int code = RunStopped(engine, frame); code >= 0) {
      exitCode = code;
      return false;
    }
    if (screenshotDue && engine.GetTime().unscaledTime + 1e-9 >= options.screenshotAt) {
      screenshotDue = false;
      if (!TakeScreenshot(renderer, platform.DrawableSize(), options.screenshotFile)) exitCode = kExitUsage;
    }
    const double beforePresent = pacer.Elapsed();
    platform.Present();
    // The frame's work: the game's, and the wait for the driver to draw the frame before it; not
    // a vsync's wait for the display, nor the pacer's sleep. A browser shows neither: there the
    // frames come at the display's pace, and the interval between them, less a quarter for the
    // slack of a frame in time, stands for the work.
    const double work = Platform::PacedByHost() ? tick * kHostPacedWorkShare : beforePresent + platform.DrawWaitSeconds();
    renderer.SetSceneScale(sceneResolution.Add(work));
    if (watchCost && cost.Add(tick) == FrameCost::Verdict::OverBudget && !DropMultisampling()) return false;
    if (Platform::PacedByHost()) return true;
    if (vsync) {
      fastFrames = pacer.Elapsed() < kFastFrameSeconds ? fastFrames + 1 : 0;
      if (fastFrames >= kFastFramesBeforeSleeping) vsync = false;
    }
    if (!vsync) pacer.Wait(rate > 0 ? rate : FramePacer::kDefaultRate);
    return true;
  }

  // Frames too slow with multisampling (a software renderer, a weak phone; a browser does not say
  // which) are drawn without from then on: the window and the renderer start again.
  bool DropMultisampling() {
    watchCost = false;
    Log::Info("frames take " + std::to_string(static_cast<int>(cost.MedianSeconds() * 1000 + 0.5)) +
              " ms with multisampling: drawing without from now on (--msaa 4 keeps it)");
    std::string error;
    renderer.Shutdown();
    if (!platform.Reopen(0, error) || !renderer.Init(error)) {
      std::fprintf(stderr, "dashcourse: cannot open the window again without multisampling: %s\n", error.c_str());
      exitCode = kExitUsage;
      return false;
    }
    renderer.SetSceneScale(sceneResolution.Scale());
    return true;
  }

  // After the last frame: reports, then shuts the renderer and the window down before the engine.
  int Finish() {
    if (screenshotDue && exitCode == kExitDone) {
      Log::Error("screenshot " + options.screenshotFile + ": the run ended before --at " +
                 std::to_string(options.screenshotAt) + " s");
    }
    if (options.fps) std::fprintf(stderr, "dashcourse: %s\n", stats.Summary().c_str());
    if (vibration) vibration->SetRumbleOutput(nullptr);
    if (audio) audio->SetOutput(nullptr);
    speakers.Close();
    if (drawing) drawing->SetRenderer(nullptr);
    renderer.Shutdown();
    platform.PersistData();
    platform.Shutdown();
    return RunEnd(engine, exitCode);
  }

 private:
  const ProgramOptions options;
  LevelData levels;  // outlives the engine, whose scenes it built
  Engine engine;
  Platform platform;
  Renderer renderer;
  RenderModule* drawing = nullptr;
  Vibration* vibration = nullptr;
  Input* input = nullptr;
  Settings* settings = nullptr;
  Audio* audio = nullptr;
  SdlMixerOutput speakers;
  uint64_t savesPersisted = 0;
  int exitCode = kExitDone;
  bool screenshotDue = false;
  FramePacer pacer;
  int appliedRate = 0;
  bool rateApplied = false, vsync = false;
  int fastFrames = 0;
  FrameStats stats;
  FrameCost cost;
  SceneResolution sceneResolution;
  bool watchCost = false;  // multisampled, and not asked for on the command line
  int64_t frame = 0;
};

}  // namespace

int RunWindowed(const ProgramOptions& options) {
  std::shared_ptr<WindowedRun> run = std::make_shared<WindowedRun>(options);
  if (const int code = run->Start(); code != kExitDone) return code;
  return Platform::RunFrameLoop([run] { return run->Frame(); }, [run] { return run->Finish(); });
}

}  // namespace dash
