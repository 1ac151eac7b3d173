// The platform side of the windowed program: the SDL window with its OpenGL 3.3 core context, the
// event pump (input into the Input module, window close), frame presentation and the game
// controller that rumbles. It draws nothing itself; the renderer (renderer.h) does.
//
// Surface: Init, NewFrame (pump events), Present (swap), Shutdown. Sizes are reported in drawable
// pixels, which is what the engine's screen size and the renderer's viewport use.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/render/sdl_events.h"
#include "engine/render/sdl_rumble.h"

struct SDL_Window;

namespace dash {

class Input;

struct WindowSettings {
  std::string title = "dashcourse";
  int width = 540;   // window points
  int height = 960;
  bool fullscreen = false;
};

class Platform {
 public:
  Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;
  ~Platform() { Shutdown(); }

  // Opens the window and makes its GL context current. False with the reason in `error`.
  bool Init(const WindowSettings& settings, std::string& error);
  // Pumps the events of the frame into `input` (may be null); records a close request.
  void NewFrame(Input* input);
  // Shows the frame drawn into the back buffer.
  void Present();
  void Shutdown();

  bool CloseRequested() const { return closeRequested; }
  Vec2 DrawableSize() const;
  // Swap interval 1 when `vsync`, else 0; false when the driver refused.
  bool SetVsync(bool vsync);
  SdlRumble& Rumble() { return rumble; }

 private:
  void OpenFirstController();

  SDL_Window* window = nullptr;
  void* context = nullptr;  // SDL_GLContext
  bool sdlStarted = false;
  bool closeRequested = false;
  SdlEventTranslator translator;
  SdlRumble rumble;
};

}  // namespace dash
