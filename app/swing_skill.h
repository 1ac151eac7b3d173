// The built-in player's skill for the swing and the swing chase: pumping the ring with the slider
// and letting go on the forward swing. It reads only the screen — the slider, shown while a ring is
// held, and the green vignette, which lights up when the ring swings forward fast enough — and acts
// only through one finger: it presses the slider's far (push) end, keeps the finger moving there so
// the pumping goes on, and lifts it the moment the vignette shows. A miss presses the back end
// instead and lets go at once, which throws the runner down and back into the pit.
#pragma once

#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace dash {

class Engine;
class Input;
class UiSystem;

class SwingSkill {
 public:
  static constexpr const char* kSlider = "SwingSlider";
  static constexpr const char* kVignette = "GreenVignette";
  static constexpr double kReactionSeconds = 0.3;   // from seeing the slider to the press
  static constexpr double kGiveUpSeconds = 12;      // no vignette this long: let go anyway
  static constexpr float kWigglePixels = 3;         // reference pixels of the finger's steady motion

  SwingSkill(UiSystem& ui, float missChance, uint64_t seed)
      : ui(ui), missChance(missChance), random(static_cast<std::mt19937::result_type>(seed ^ 0x5a1f6u)) {}

  // Queues this frame's finger events. True while the skill has the finger (or holds it back).
  bool Feed(Input& input, const Engine& engine);

  int Releases() const { return releases; }

 private:
  bool VignetteShows();

  UiSystem& ui;
  float missChance;
  std::mt19937 random;
  bool hanging = false;  // the slider is on screen
  bool missing = false;  // this hang is a miss
  bool holding = false;
  double seenAt = 0;
  double pressedAt = 0;
  Vec2 finger{0};
  int wiggle = 0;
  int releases = 0;
};

}  // namespace dash
