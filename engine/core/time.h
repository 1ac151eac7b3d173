// Frame time. Scaled and unscaled time are kept apart; inside a physics step Delta() is the fixed
// step, as the game's physics-step code expects.
#pragma once

#include <cstdint>

namespace dash {

struct Time {
  static constexpr float kFixedDelta = 0.02f;        // seconds per physics step
  static constexpr float kMaximumDelta = 1.0f / 3;   // cap on one frame's time, seconds
  static constexpr float kHeadlessDelta = 1.0f / 60; // headless runs advance exactly this much

  float deltaTime = 0;          // scaled seconds of this frame
  float unscaledDeltaTime = 0;  // real seconds of this frame, capped
  float timeScale = 1;
  double time = 0;              // scaled seconds since start
  double unscaledTime = 0;      // seconds since start, ignoring the time scale
  double fixedTime = 0;         // scaled seconds simulated by physics
  int64_t frameCount = 0;       // frames begun, the current one included
  bool inFixedStep = false;
  bool paused = false;          // this frame's clock stands: the game is paused (Engine::SetPaused)

  float Delta() const { return inFixedStep ? kFixedDelta : deltaTime; }
  float UnscaledDelta() const { return unscaledDeltaTime; }
};

}  // namespace dash
