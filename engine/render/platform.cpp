#include "engine/render/platform.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/canvas_viewport.h"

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

bool Platform::Init(const WindowSettings& settings, std::string& error) {
  // One pointer stream: SDL would otherwise make mouse events from touches and the reverse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  sdlStarted = true;
  // Controllers are optional: without the subsystem the game simply has no rumble.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) Log::Info(std::string("no game controllers: ") + SDL_GetError());

  // Multisampled where the driver offers it; a plain framebuffer otherwise.
  if (!CreateWindowAndContext(settings, settings.samples, error)) {
    if (settings.samples <= 1) {
      Shutdown();
      return false;
    }
    Log::Info("no multisampled window (" + error + "); trying without");
    if (!CreateWindowAndContext(settings, 0, error)) {
      Shutdown();
      return false;
    }
  }
  if (epoxy_gl_version() < 33) {
    error = "the OpenGL context is older than 3.3";
    Shutdown();
    return false;
  }
  int buffers = 0, got = 0;
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &got);
  if (settings.samplesOnlyInHardware && buffers > 0 && got > 1 && IsSoftwareRenderer(glGetString(GL_RENDERER))) {
    Log::Info("a software renderer: drawing without multisampling to keep the frame rate (--msaa 4 asks for it)");
    if (!CreateWindowAndContext(settings, 0, error)) {
      Shutdown();
      return false;
    }
    buffers = got = 0;
  }
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &got);
  samples = buffers > 0 && got > 1 ? got : 1;
  if (samples > 1) glEnable(GL_MULTISAMPLE);
  Log::Info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " + std::to_string(samples) +
            (samples == 1 ? " sample" : " samples") + " per pixel");
  OpenFirstController();
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  translator.SetWindowSize(Vec2(w, h), DrawableSize(), Viewport());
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

void Platform::OpenFirstController() {
  if (rumble.Controller()) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    if (SDL_GameController* controller = SDL_GameControllerOpen(i)) {
      rumble.SetController(controller);
      Log::Info(std::string("game controller: ") + (SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "unnamed"));
      return;
    }
  }
}

void Platform::NewFrame(Input* input) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  translator.SetWindowSize(Vec2(w, h), DrawableSize(), Viewport());
  SDL_Event event;
  InputEvent translated;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        closeRequested = true;
        continue;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested = true;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && input) {
          // Releases we will never hear of: forget what is held, and pause (as an event, so that
          // it is recorded).
          InputEvent lost;
          lost.type = InputEvent::Type::FocusLost;
          input->Queue(lost);
          translator.Reset();
        }
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && input) {
          InputEvent back;
          back.type = InputEvent::Type::FocusGained;
          input->Queue(back);
        }
        continue;
      case SDL_KEYDOWN:
        // F11 is the window's own key (the game sees it as well).
        if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
          SetFullscreen(!Fullscreen());
          SDL_GetWindowSize(window, &w, &h);
          translator.SetWindowSize(Vec2(w, h), DrawableSize(), Viewport());
        }
        break;
      case SDL_CONTROLLERDEVICEADDED:
        OpenFirstController();
        continue;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (rumble.Controller() && !SDL_GameControllerGetAttached(rumble.Controller())) {
          SDL_GameControllerClose(rumble.Controller());
          rumble.SetController(nullptr);
          OpenFirstController();
        }
        continue;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        // Touchpads report fingers too, and move the mouse as well: only a screen's touches count.
        if (SDL_GetTouchDeviceType(event.tfinger.touchId) != SDL_TOUCH_DEVICE_DIRECT) continue;
        break;
      default:
        break;
    }
    if (!input || !translator.Translate(event, translated)) continue;
    if (translated.source == PointerSource::Touch && !input->TouchScreen()) input->SetTouchScreen(true);
    input->Queue(translated);
  }
  // A new size is input too, so that a recording keeps it and a replay meets it at the same frame.
  if (input && Viewport().size != input->ScreenSize()) {
    InputEvent resized;
    resized.type = InputEvent::Type::Resize;
    resized.position = Viewport().size;
    input->Queue(resized);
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
  if (previousFrame) {
    glClientWaitSync(static_cast<GLsync>(previousFrame), GL_SYNC_FLUSH_COMMANDS_BIT, kPresentWaitNanoseconds);
    glDeleteSync(static_cast<GLsync>(previousFrame));
  }
  previousFrame = presented;
}

Vec2 Platform::DrawableSize() const {
  if (!window) return Vec2(1);
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  return Vec2(std::max(w, 1), std::max(h, 1));
}

Rect Platform::Viewport() const { return PortraitViewport(DrawableSize()); }

bool Platform::SetVsync(bool vsync) { return SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0; }

void Platform::Shutdown() {
  if (rumble.Controller()) {
    SDL_GameControllerClose(rumble.Controller());
    rumble.SetController(nullptr);
  }
  if (previousFrame) {
    glDeleteSync(static_cast<GLsync>(previousFrame));
    previousFrame = nullptr;
  }
  if (context) {
    SDL_GL_DeleteContext(context);
    context = nullptr;
  }
  if (window) {
    SDL_DestroyWindow(window);
    window = nullptr;
  }
  if (sdlStarted) {
    SDL_Quit();
    sdlStarted = false;
  }
}

}  // namespace dash
