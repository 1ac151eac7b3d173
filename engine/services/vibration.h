// Device vibration: a pattern of millisecond durations alternating off, on, off, on … (starting
// with an off duration), played once (repeat -1) or looping from the index `repeat`. Every pattern
// writes a "vibrate" trace line {"pattern": [...]}. Game code reaches it with
// engine.GetModule<Vibration>().
//
// Vibrate never waits: with a RumbleOutput attached (the windowed front end's game controller) the
// pattern is sequenced over frames, at frame step 3 on unscaled time; without one the pattern is
// logged as info. Each Rumble call replaces the one before (as SDL's controller rumble does), so an
// "on" span is one call with its length, and a new pattern first stops the old one. An "on" span
// that began and ended between two frames still rumbles, for its own length, one frame late.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/core/module.h"

namespace dash {

class Engine;

// Where a rumble goes: implemented by the windowed front end over an SDL game controller.
class RumbleOutput {
 public:
  virtual ~RumbleOutput() = default;
  virtual bool Connected() const = 0;
  // Rumbles at `strength` (0 to 1) for `milliseconds` (at least 1), replacing any rumble in progress.
  virtual void Rumble(float strength, uint32_t milliseconds) = 0;
  virtual void StopRumble() = 0;
};

class Vibration : public EngineModule {
 public:
  explicit Vibration(Engine& engine);

  // The game initialises the service before every vibration; it may be called any number of times.
  void Initialize() { initialized = true; }
  bool IsInitialized() const { return initialized; }

  // Negative durations count as 0. A repeat index outside the pattern plays it once (with an
  // error); a repeating pattern whose loop has no length plays once.
  void Vibrate(std::span<const int64_t> pattern, int repeat = -1);
  void Vibrate(std::initializer_list<int64_t> pattern, int repeat = -1) {
    Vibrate(std::span<const int64_t>(pattern.begin(), pattern.size()), repeat);
  }
  // Stops a pattern in progress.
  void Cancel();
  bool IsPlaying() const { return playing; }

  // Not owned; null detaches. The output must outlive the module or be detached first.
  void SetRumbleOutput(RumbleOutput* output) { rumble = output; }

  void SampleInput(Engine& engine) override;

 private:
  // Walks the pattern up to `nowMs`, starting "on" spans as they begin.
  void Sequence();

  Engine& engine;
  RumbleOutput* rumble = nullptr;
  bool initialized = false;
  bool playing = false;
  std::vector<int64_t> pattern;  // reserved: replaying a pattern does not allocate
  int repeat = -1;
  size_t index = 0;              // the span being played
  double spanStartMs = 0;
  double nowMs = 0;              // since Vibrate
  bool spanStarted = false;      // the current "on" span has been sent to the output
};

}  // namespace dash
