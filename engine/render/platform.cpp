// What both backends share: SDL's start and end, the event pump and the sizes.
#include "engine/render/platform.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/canvas_viewport.h"
#include "engine/render/gl.h"

namespace dash {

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
  opened = settings;
  if (!OpenWindow(settings, error)) {
    Shutdown();
    return false;
  }
  LogContext();
  OpenFirstController();
  FitTranslator();
  return true;
}

bool Platform::Reopen(int wantedSamples, std::string& error) {
  CloseContext();
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  WindowSettings again = opened;
  again.samples = wantedSamples;
  again.samplesOnlyInHardware = false;
  if (!OpenWindow(again, error)) return false;
  LogContext();
  FitTranslator();
  return true;
}

void Platform::FitTranslator() {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  translator.SetWindowSize(Vec2(w, h), DrawableSize(), Viewport());
}

void Platform::LogContext() const {
  Log::Info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " + std::to_string(samples) +
            (samples == 1 ? " sample" : " samples") + " per pixel");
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
  FitTranslator();
  SDL_Event event;
  InputEvent translated;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        closeRequested = true;
        continue;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested = true;
        // A page hidden in the browser is a focus loss too (its frames stop until it is shown).
        if ((event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
             (event.window.event == SDL_WINDOWEVENT_HIDDEN && HiddenIsAway())) &&
            input) {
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
          FitTranslator();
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

Vec2 Platform::DrawableSize() const {
  if (!window) return Vec2(1);
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  return Vec2(std::max(w, 1), std::max(h, 1));
}

Rect Platform::Viewport() const { return PortraitViewport(DrawableSize()); }

void Platform::Shutdown() {
  if (rumble.Controller()) {
    SDL_GameControllerClose(rumble.Controller());
    rumble.SetController(nullptr);
  }
  CloseContext();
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
