/*
 * Drives the controller's two motors at one strength; each request first checks that a controller
 * is set and still attached, and does nothing without one.
 */
#include "engine/render/sdl_rumble.h"

#include <SDL2/SDL_gamecontroller.h>

#include <algorithm>

namespace dash {

bool SdlRumble::Connected() const { return controller && SDL_GameControllerGetAttached(controller); }

void SdlRumble::Rumble(float strength, uint32_t milliseconds) {
  if (!Connected()) return;
  const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
  // A duration of 0 is raised to 1 millisecond.
  SDL_GameControllerRumble(controller, level, level, std::max<uint32_t>(milliseconds, 1));
}

void SdlRumble::StopRumble() {
  if (Connected()) SDL_GameControllerRumble(controller, 0, 0, 0);
}

}  // namespace dash
