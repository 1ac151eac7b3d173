// Real time for the windowed loop: the seconds each frame took, and a wait that holds frames to a
// target rate when the display does not (no vsync, or a vsync that does not block, as on an
// offscreen surface).
#pragma once

#include <chrono>

namespace dash {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kDefaultRate = 60;  // frames per second when the game asks for none

  FramePacer() : frameStart(Clock::now()) {}
  // Starts a frame: returns the real seconds since the previous start.
  float Tick();
  // After the frame is shown: sleeps out the rest of 1 / `rate` seconds since the frame started.
  void Wait(int rate);
  // Seconds since the frame started.
  double Elapsed() const;

 private:
  Clock::time_point frameStart;
};

}  // namespace dash
