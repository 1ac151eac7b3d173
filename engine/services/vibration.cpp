#include "engine/services/vibration.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace dash {

Vibration::Vibration(Engine& engine) : engine(engine) { pattern.reserve(32); }

void Vibration::Vibrate(std::span<const int64_t> durations, int repeatIndex) {
  pattern.assign(durations.begin(), durations.end());
  for (int64_t& d : pattern) d = std::max<int64_t>(d, 0);
  engine.GetTrace().Write("vibrate", {{"pattern", pattern}});

  repeat = repeatIndex;
  if (repeat < -1 || repeat >= static_cast<int>(pattern.size())) {
    Log::Error("vibration: repeat index " + std::to_string(repeat) + " is outside the pattern of " +
               std::to_string(pattern.size()) + " durations; playing it once");
    repeat = -1;
  }
  if (repeat >= 0) {
    int64_t loopLength = 0;
    for (size_t i = static_cast<size_t>(repeat); i < pattern.size(); ++i) loopLength += pattern[i];
    if (loopLength == 0) repeat = -1;  // it would loop for ever inside one frame
  }

  if (rumble && playing) rumble->StopRumble();
  playing = false;
  if (!rumble || !rumble->Connected()) {
    std::string text = "vibrate (no controller):";
    for (size_t i = 0; i < pattern.size(); ++i) text += (i ? ", " : " ") + std::to_string(pattern[i]);
    text += " ms";
    if (repeat >= 0) text += ", repeating from " + std::to_string(repeat);
    Log::Info(text);
    return;
  }
  playing = !pattern.empty();
  index = 0;
  spanStartMs = 0;
  nowMs = 0;
  spanStarted = false;
  Sequence();  // a pattern that starts with no pause rumbles at once
}

void Vibration::Cancel() {
  if (playing && rumble) rumble->StopRumble();
  playing = false;
}

void Vibration::SampleInput(Engine& e) {
  if (!playing) return;
  if (!rumble || !rumble->Connected()) {
    playing = false;
    return;
  }
  nowMs += static_cast<double>(e.GetTime().UnscaledDelta()) * 1000.0;
  Sequence();
}

void Vibration::Sequence() {
  // Each pass either waits in the current span or moves to the next; a pattern has a length > 0
  // when it repeats, so the walk ends.
  for (;;) {
    if (index >= pattern.size()) {
      if (repeat < 0) {
        playing = false;
        return;
      }
      index = static_cast<size_t>(repeat);
    }
    const double length = static_cast<double>(pattern[index]);
    const bool on = index % 2 == 1;
    if (on && !spanStarted && length > 0) {
      const double left = spanStartMs + length - nowMs;
      // A span already over by this frame still gets its own length, late rather than never.
      // Never 0 ms: to a game controller that means "until told to stop".
      const double ms = std::clamp(std::round(left > 0 ? left : length), 1.0, 4.0e9);
      rumble->Rumble(1.0f, static_cast<uint32_t>(ms));
      spanStarted = true;
    }
    if (spanStartMs + length > nowMs) return;
    spanStartMs += length;
    ++index;
    spanStarted = false;
  }
}

}  // namespace dash
