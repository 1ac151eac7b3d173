// The platform side of the windowed program: the SDL window with its OpenGL 3.3 core context, the
// event pump (input into the Input module, window close), frame presentation and the game
// controller that rumbles. It draws nothing itself; the renderer (renderer.h) does.
//
// Surface: Init, NewFrame (pump events), Present (swap), Shutdown. Sizes are reported in drawable
// pixels. The game's picture is the portrait viewport within the drawable (canvas_viewport.h):
// the engine's screen size is the viewport's size and pointer positions are relative to it.
//
// The context asks for the multisampling of the settings (4x by default) and falls back to none
// when the driver offers none.
// Full screen (--fullscreen, F11) covers the display's bounds itself, so that it fills the screen
// also when no window manager is there to do it.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/render/sdl_events.h"
#include "engine/render/sdl_rumble.h"
#include "engine/ui/rect.h"

struct SDL_Window;

namespace dash {

class Input;

struct WindowSettings {
  std::string title = "dashcourse";
  int width = 540;   // window points
  int height = 960;
  bool fullscreen = false;
  int samples = 4;  // multisampling asked for (0 or 1: none)
  // A software renderer shades every sample, which halves its frame rate: unless the samples were
  // asked for explicitly, it draws without multisampling.
  bool samplesOnlyInHardware = false;
};

class Platform {
 public:
  Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;
  ~Platform() { Shutdown(); }

  // Opens the window and makes its GL context current. False with the reason in `error`.
  bool Init(const WindowSettings& settings, std::string& error);
  // Pumps the events of the frame into `input` (may be null); records a close request. A focus
  // loss and return (which pause the game and let it go on), and a portrait viewport of another
  // size than the input's screen, are queued as events.
  void NewFrame(Input* input);
  // Shows the frame drawn into the back buffer, then waits until the driver has drawn the frame
  // before it (at most one frame queued behind the one being drawn).
  void Present();
  void Shutdown();

  bool CloseRequested() const { return closeRequested; }
  Vec2 DrawableSize() const;
  // The picture's rectangle in drawable pixels: the centred portrait area.
  Rect Viewport() const;
  // Samples per pixel of the window's framebuffer (1 without multisampling).
  int Samples() const { return samples; }
  bool Fullscreen() const;
  // Full screen on the display the window is on, or back to the window it was.
  void SetFullscreen(bool fullscreen);
  // Swap interval 1 when `vsync`, else 0; false when the driver refused.
  bool SetVsync(bool vsync);
  SdlRumble& Rumble() { return rumble; }

 private:
  void OpenFirstController();
  bool CreateWindowAndContext(const WindowSettings& settings, int wantedSamples, std::string& error);

  SDL_Window* window = nullptr;
  void* context = nullptr;  // SDL_GLContext
  void* previousFrame = nullptr;  // GLsync: the fence after the last frame presented
  bool sdlStarted = false;
  bool closeRequested = false;
  int samples = 1;
  int windowedX = 0, windowedY = 0, windowedW = 0, windowedH = 0;  // where F11 returns to
  SdlEventTranslator translator;
  SdlRumble rumble;
};

}  // namespace dash
