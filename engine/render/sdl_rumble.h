// Vibration on the first attached game controller (SDL_GameControllerRumble). Each call replaces
// the one before, as the Vibration module expects; SDL needs its events pumped for the rumble to
// start and stop, which the platform does every frame.
#pragma once

#include <cstdint>

#include "engine/services/vibration.h"

struct _SDL_GameController;

namespace dash {

class SdlRumble : public RumbleOutput {
 public:
  bool Connected() const override;
  void Rumble(float strength, uint32_t milliseconds) override;
  void StopRumble() override;

  // The controller opened by the platform (null: none); the rumble does not own it.
  void SetController(_SDL_GameController* value) { controller = value; }
  _SDL_GameController* Controller() const { return controller; }

 private:
  _SDL_GameController* controller = nullptr;
};

}  // namespace dash
