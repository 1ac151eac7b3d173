/*
 * Measures and limits frames from one shared start time, which Tick resets and Wait counts from.
 */
#include "engine/render/frame_pacer.h"

#include <thread>

namespace dash {

float FramePacer::Tick() {
  const Clock::time_point now = Clock::now();
  const std::chrono::duration<float> seconds = now - frameStart;
  frameStart = now;
  return seconds.count();
}

double FramePacer::Elapsed() const { return std::chrono::duration<double>(Clock::now() - frameStart).count(); }

void FramePacer::Wait(int rate) {
  if (rate <= 0) return;
  // Rate 60 ends about 16.7 ms after the start; a frame already past that does not sleep.
  const auto end = frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
  std::this_thread::sleep_until(end);
}

}  // namespace dash
