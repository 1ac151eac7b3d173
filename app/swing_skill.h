// The built-in player's skill for the swing and the swing chase: pumping the ring with the slider
// and letting go on the forward swing. It reads only the screen — the slider, shown while a ring is
// held, the green vignette, which lights up when the ring swings forward fast enough, and the
// runner swinging under its ring — and acts only through one finger: it presses the slider's far
// (push) end, keeps the finger moving there so the pumping goes on, and lifts it as the runner
// swings forward through the bottom of its swing, the fastest moment, once it has pumped for a
// while and while the vignette shows. A miss presses the back end instead and lets go at once,
// which throws the runner down and back into the pit.
//
// The vignette alone does not tell the moment: it changes only when the ring is pushed, so it can
// still be lit from the last ring (or from before a fall) when the next ring is caught, hanging
// nearly still; its first green comes at the least speed that lights it, too little to carry the
// runner to the next ring; and once the ring swings high it stays lit through the whole swing.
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
  // The swing chase's slider, and its wait before the press: the ring, set swinging by the catch,
  // swings out and comes back forward once, so the pumping beats in time with it (and a pumping
  // routine left running from the ring before has ended); pressed at once, the chase's rings, whose
  // vignette lights only at a faster forward swing, may never be pumped high.
  static constexpr const char* kChaseSlider = "ChaseSlider";
  static constexpr double kChaseReactionSeconds = 1.95;
  static constexpr double kPumpSeconds = 1.5;       // pumping before a release is worth it
  static constexpr double kGiveUpSeconds = 12;      // no good moment this long: let go anyway
  // The slider still shown this long after letting go: the release did not reach it (another
  // finger had it, or it was not under the finger), so the hang starts over.
  static constexpr double kReleaseSeenSeconds = 3;
  static constexpr float kWigglePixels = 3;         // reference pixels of the finger's steady motion

  // `sliderName` and `reactionSeconds`: the swing's, or the chase's.
  SwingSkill(UiSystem& ui, float missChance, uint64_t seed, const char* sliderName = kSlider,
             double reactionSeconds = kReactionSeconds)
      : ui(ui), missChance(missChance), random(static_cast<std::mt19937::result_type>(seed ^ 0x5a1f6u)),
        sliderName(sliderName), reactionSeconds(reactionSeconds) {}

  // Queues this frame's finger events. True while the skill has the finger (or holds it back).
  bool Feed(Input& input, const Engine& engine);

  int Releases() const { return releases; }

 private:
  bool VignetteShows();
  // How far the runner hangs ahead of its ring along the course (metres); false when not hanging.
  static bool AheadOfRing(const Engine& engine, float& ahead);

  UiSystem& ui;
  float missChance;
  std::mt19937 random;
  const char* sliderName;
  double reactionSeconds;
  bool hanging = false;  // the slider is on screen
  bool missing = false;  // this hang is a miss
  bool holding = false;
  double seenAt = 0;
  double pressedAt = 0;
  double releasedAt = -1;  // the last let-go on this hang, or -1
  float lastAhead = 0;
  bool aheadKnown = false;
  Vec2 finger{0};
  int wiggle = 0;
  int releases = 0;
};

}  // namespace dash
