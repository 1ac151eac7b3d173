// The web backend of the platform: SDL's Emscripten video driver on the page's canvas (#canvas)
// with a WebGL 2 context (OpenGL ES 3.0). The page (app/web/) sizes the canvas, caps its pixel
// ratio, keeps the data dir in IndexedDB and shows errors; this file hands each frame to the
// browser's animation frames and asks the page to store saves and to vibrate.
#include "engine/render/platform.h"

#include <SDL2/SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/services/vibration.h"

// The page's side (app/web/library.js).
extern "C" {
void dash_persist_data();
void dash_vibrate(int milliseconds);
void dash_run_ended(int exitCode);
void dash_replace_canvas();
}

namespace dash {
namespace {

// The browser's vibrator (navigator.vibrate, where there is one; silent elsewhere). Each call
// replaces the vibration in progress, as a controller's rumble does, so the pattern sequenced by
// the Vibration module plays as given. The vibrator has no strength.
class BrowserVibration : public RumbleOutput {
 public:
  bool Connected() const override { return true; }
  void Rumble(float, uint32_t milliseconds) override { dash_vibrate(static_cast<int>(std::max<uint32_t>(milliseconds, 1))); }
  void StopRumble() override { dash_vibrate(0); }
};

BrowserVibration browserVibration;
// A canvas keeps the first WebGL context made on it, whatever is asked later: a window opened
// again (without multisampling) needs a canvas of its own.
bool canvasUsed = false;

// The loop the browser runs: one frame per animation frame.
struct FrameLoop {
  std::function<bool()> frame;
  std::function<int()> finish;
};

void RunOneFrame(void* arg) {
  auto* loop = static_cast<FrameLoop*>(arg);
  if (loop->frame()) return;
  emscripten_cancel_main_loop();
  const int code = loop->finish();
  delete loop;
  dash_run_ended(code);
}

}  // namespace

bool Platform::OpenWindow(const WindowSettings& settings, std::string& error) {
  return CreateWindowAndContext(settings, settings.samples, error);
}

bool Platform::CreateWindowAndContext(const WindowSettings& settings, int wantedSamples, std::string& error) {
  if (canvasUsed) dash_replace_canvas();
  canvasUsed = true;
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // WebGL multisamples the canvas itself ("antialias"); it has no choice of sample count.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, wantedSamples > 1 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, wantedSamples > 1 ? wantedSamples : 0);
  // The window takes the canvas's size on the page (CSS pixels); SDL sizes its drawing buffer
  // by the (capped) pixel ratio.
  double cssWidth = settings.width, cssHeight = settings.height;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  const int w = std::max(1, static_cast<int>(cssWidth)), h = std::max(1, static_cast<int>(cssHeight));
  window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    error = std::string("cannot open the canvas: ") + SDL_GetError();
    return false;
  }
  context = SDL_GL_CreateContext(window);
  if (!context) {
    error = std::string("cannot create a WebGL 2 context: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    window = nullptr;
    return false;
  }
  samples = wantedSamples > 1 ? wantedSamples : 1;
  return true;
}

bool Platform::Fullscreen() const { return false; }

// The page is the player's to put full screen (the browser allows it only from a gesture).
void Platform::SetFullscreen(bool) {}

// The browser shows the canvas after each animation frame: there is nothing to swap or wait for.
void Platform::Present() {}

// Frames are the browser's animation frames: turning the swap interval off would make them
// timeouts, drawing frames that are never shown.
bool Platform::SetVsync(bool vsync) { return vsync; }

void Platform::CloseContext() {
  if (context) {
    SDL_GL_DeleteContext(context);
    context = nullptr;
  }
}

bool Platform::PacedByHost() { return true; }

bool Platform::HiddenIsAway() { return true; }

void Platform::PersistData() { dash_persist_data(); }

RumbleOutput& Platform::Rumble() { return browserVibration; }

int Platform::RunFrameLoop(std::function<bool()> frame, std::function<int()> finish) {
  // Owned by the loop; freed after `finish`. The browser calls RunOneFrame at its own rate
  // (0: requestAnimationFrame); this call does not return to its caller.
  auto* loop = new FrameLoop{std::move(frame), std::move(finish)};
  emscripten_set_main_loop_arg(RunOneFrame, loop, 0, true);
  return 0;
}

}  // namespace dash
