// The built-in player's skill for the swing and the swing chase: pumping the ring with the slider
// and letting go on the forward swing. It reads only the screen — the slider, shown while a ring is
// held, and the green vignette, which lights up when the ring swings forward fast enough — and acts
// only through one finger: it presses the slider's far (push) end, keeps the finger moving there so
// the pumping goes on, and lifts it a player's moment after the vignette lights up (a vignette still
// lit from the ring before does not count). A miss presses the back end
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
  // From seeing the slider to the press: the ring, set swinging by the catch, comes back forward
  // once, and the pumping then beats in time with it (and any pumping left over from the ring
  // before has run out).
  static constexpr double kReactionSeconds = 1.95;
  static constexpr double kBuildUpSeconds = 1.0;    // pumping this long before a lit vignette counts
  static constexpr double kLetGoSeconds = 0.04;     // from seeing the vignette to lifting the finger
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
  bool sawDark = false;  // the vignette was seen dark since the press
  double greenAt = -1;  // when it was then seen lit (-1: not yet)
  Vec2 finger{0};
  int wiggle = 0;
  int releases = 0;
};

}  // namespace dash
