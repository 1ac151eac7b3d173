// The platform side of the windowed program: the SDL window with its GL context, the event pump
// (input into the Input module, window close), frame presentation, the frame loop and what
// vibrates. It draws nothing itself; the renderer (renderer.h) does.
//
// Surface: Init, NewFrame (pump events), Present (swap), Shutdown, and RunFrameLoop. Sizes are
// reported in drawable pixels. The game's picture is the portrait viewport within the drawable
// (canvas_viewport.h): the engine's screen size is the viewport's size and pointer positions are
// relative to it.
//
// Two backends share platform.cpp (SDL start, events, sizes): platform_backend.cpp for the
// desktop (an OpenGL 3.3 core context; multisampling asked of the driver, with a fallback to none;
// a fence that keeps one frame in flight; full screen covering the display's bounds itself, so
// that it fills the screen also when no window manager is there to do it; a game controller's
// rumble) and platform_backend_web.cpp for the browser (a WebGL 2 context on the page's canvas;
// frames handed to the browser's animation frames; saves synced to IndexedDB; navigator.vibrate).
#pragma once

#include <string>

#include <functional>

#include "engine/core/math.h"
#include "engine/render/sdl_events.h"
#include "engine/render/sdl_rumble.h"
#include "engine/ui/rect.h"

struct SDL_Window;

namespace dash {

class Input;
class RumbleOutput;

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
  // The seconds the latest Present waited for the driver to draw the frame before.
  double DrawWaitSeconds() const { return drawWait; }
  void Shutdown();
  // Opens the window again in place of the open one, with `samples` per pixel (0 or 1: none).
  // The old context's GL objects are gone with it: the renderer is shut down before and started
  // again after. False with the reason in `error` (there is no window then).
  bool Reopen(int samples, std::string& error);

  bool CloseRequested() const { return closeRequested; }
  Vec2 DrawableSize() const;
  // The picture's rectangle in drawable pixels: the centred portrait area.
  Rect Viewport() const;
  // Samples per pixel of the window's framebuffer (1 without multisampling).
  int Samples() const { return samples; }
  // The driver draws on the CPU (Mesa's llvmpipe or softpipe).
  bool SoftwareRenderer() const { return software; }
  bool Fullscreen() const;
  // Full screen on the display the window is on, or back to the window it was.
  void SetFullscreen(bool fullscreen);
  // Swap interval 1 when `vsync`, else 0; false when the driver refused.
  bool SetVsync(bool vsync);
  // True where the host shows frames at its own pace (the browser's animation frames): the loop
  // then neither sleeps nor turns vsync off.
  static bool PacedByHost();
  // True where a hidden window means the player has gone (a browser's page in a tab not shown):
  // it pauses as a focus loss does. A desktop window is hidden by the offscreen driver from the
  // start, and minimising it takes the focus anyway.
  static bool HiddenIsAway();
  // Makes what the game saved in the data dir last (the web page's IndexedDB; on the desktop the
  // files are already on disk). Cheap to call after every save.
  void PersistData();
  // Where vibration patterns go: the first game controller's rumble, or the browser's vibrator.
  RumbleOutput& Rumble();

  // Runs `frame` once per displayed frame until it returns false, then `finish`; returns its exit
  // code. The desktop loops here; the web hands each frame to the browser and returns at once
  // (the program then ends with `finish`'s code when the run does).
  static int RunFrameLoop(std::function<bool()> frame, std::function<int()> finish);

 private:
  void OpenFirstController();
  // The backend's window and context (`settings.samples` asked for, with its own fallbacks);
  // false with the reason in `error`.
  bool OpenWindow(const WindowSettings& settings, std::string& error);
  bool CreateWindowAndContext(const WindowSettings& settings, int wantedSamples, std::string& error);
  void CloseContext();
  void LogContext() const;
  // Tells the event translator the window's and the drawable's sizes and the viewport.
  void FitTranslator();

  WindowSettings opened;  // what Init was asked for (Reopen asks again)
  SDL_Window* window = nullptr;
  void* context = nullptr;  // SDL_GLContext
  void* previousFrame = nullptr;  // GLsync: the fence after the last frame presented
  bool sdlStarted = false;
  bool closeRequested = false;
  int samples = 1;
  bool software = false;
  double drawWait = 0;
  int windowedX = 0, windowedY = 0, windowedW = 0, windowedH = 0;  // where F11 returns to
  SdlEventTranslator translator;
  SdlRumble rumble;
};

}  // namespace dash
