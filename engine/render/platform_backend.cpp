// The desktop backend of the platform: an SDL window with an OpenGL 3.3 core context (epoxy).
#include "engine/render/platform.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/services/vibration.h"

namespace dash {
namespace {

// A frame that takes longer than this to draw is not waited for any further.
constexpr GLuint64 kPresentWaitNanoseconds = 1'000'000'000;

// Mesa's software rasterisers name themselves in the renderer string.
bool IsSoftwareRenderer(const GLubyte* renderer) {
  const std::string name = renderer ? reinterpret_cast<const char*>(renderer) : "";
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (name.find(software) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

bool Platform::OpenWindow(const WindowSettings& settings, std::string& error) {
  // Multisampled where the driver offers it; a plain framebuffer otherwise.
  if (!CreateWindowAndContext(settings, settings.samples, error)) {
    if (settings.samples <= 1) return false;
    Log::Info("no multisampled window (" + error + "); trying without");
    if (!CreateWindowAndContext(settings, 0, error)) return false;
  }
  if (epoxy_gl_version() < 33) {
    error = "the OpenGL context is older than 3.3";
    return false;
  }
  int buffers = 0, got = 0;
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &got);
  software = IsSoftwareRenderer(glGetString(GL_RENDERER));
  if (settings.samplesOnlyInHardware && buffers > 0 && got > 1 && software) {
    Log::Info("a software renderer: drawing without multisampling to keep the frame rate (--msaa 4 asks for it)");
    if (!CreateWindowAndContext(settings, 0, error)) return false;
    buffers = got = 0;
  }
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &got);
  samples = buffers > 0 && got > 1 ? got : 1;
  if (samples > 1) glEnable(GL_MULTISAMPLE);
  return true;
}

bool Platform::CreateWindowAndContext(const WindowSettings& settings, int wantedSamples, std::string& error) {
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
  context = nullptr;
  window = nullptr;
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, wantedSamples > 1 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, wantedSamples > 1 ? wantedSamples : 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = settings.width, h = settings.height;
  windowedX = windowedY = SDL_WINDOWPOS_CENTERED;
  windowedW = settings.width;
  windowedH = settings.height;
  if (settings.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The window itself covers the display: without a window manager nothing else would resize it.
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(0, &display) == 0 && display.w > 0 && display.h > 0) {
      flags |= SDL_WINDOW_BORDERLESS;
      x = display.x;
      y = display.y;
      w = display.w;
      h = display.h;
    }
  }
  window = SDL_CreateWindow(settings.title.c_str(), x, y, w, h, flags);
  if (!window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  context = SDL_GL_CreateContext(window);
  if (!context) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    window = nullptr;
    return false;
  }
  return true;
}

bool Platform::Fullscreen() const {
  return window && (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Platform::SetFullscreen(bool fullscreen) {
  if (!window || fullscreen == Fullscreen()) return;
  if (fullscreen) {
    SDL_GetWindowPosition(window, &windowedX, &windowedY);
    SDL_GetWindowSize(window, &windowedW, &windowedH);
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &display) == 0) {
      SDL_SetWindowBordered(window, SDL_FALSE);
      SDL_SetWindowPosition(window, display.x, display.y);
      SDL_SetWindowSize(window, display.w, display.h);
    }
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      Log::Info(std::string("full screen: ") + SDL_GetError());
    }
  } else {
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, windowedW, windowedH);
    SDL_SetWindowPosition(window, windowedX, windowedY);
  }
}

void Platform::Present() {
  if (!window) return;
  SDL_GL_SwapWindow(window);
  // The software renderer bins each frame's triangles into memory of its own and draws them on
  // its threads later; a swap that does not wait (the offscreen driver's) lets the game queue
  // frame after frame of binned triangles while the threads fall behind. Waiting for the frame
  // before this one keeps at most one frame queued behind the one being drawn, as a display's
  // double-buffered swap would, and still lets the next frame's game work overlap the drawing.
  GLsync presented = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  drawWait = 0;
  if (previousFrame) {
    const Uint64 start = SDL_GetPerformanceCounter();
    glClientWaitSync(static_cast<GLsync>(previousFrame), GL_SYNC_FLUSH_COMMANDS_BIT, kPresentWaitNanoseconds);
    drawWait = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
    glDeleteSync(static_cast<GLsync>(previousFrame));
  }
  previousFrame = presented;
}

bool Platform::SetVsync(bool vsync) { return SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0; }

void Platform::CloseContext() {
  if (previousFrame) {
    glDeleteSync(static_cast<GLsync>(previousFrame));
    previousFrame = nullptr;
  }
  if (context) {
    SDL_GL_DeleteContext(context);
    context = nullptr;
  }
}

bool Platform::PacedByHost() { return false; }

bool Platform::HiddenIsAway() { return false; }

void Platform::PersistData() {}  // every save is already on disk (atomic and flushed)

RumbleOutput& Platform::Rumble() { return rumble; }

int Platform::RunFrameLoop(std::function<bool()> frame, std::function<int()> finish) {
  while (frame()) {
  }
  return finish();
}

}  // namespace dash
