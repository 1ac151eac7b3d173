// The built-in player's skill for the fast-tapping obstacles (the ramp and the board task): while
// a tap button is on screen it taps it about eleven times a second, pressing and releasing on
// alternate frames at the button's centre. It reads only the interface (whether the button is laid
// out and where) and acts only through the finger. On a miss (drawn each time the button appears)
// it stops after a few taps and keeps its hands off while the button stays, so the obstacle's fall
// or deadline takes its course; a button still there a while later (the first levels' ramp lets
// the runner slide back to its foot and try again) gets a new try, drawn afresh.
#pragma once

#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace dash {

class Engine;
class Input;
class UiSystem;

class FastTapSkill {
 public:
  static constexpr const char* kButton = "TapButton";  // the tap control of every fast-tapping obstacle
  static constexpr double kReactionSeconds = 0.3;       // from the button's appearance to the first tap
  static constexpr double kTapInterval = 0.09;          // seconds from one press to the next
  static constexpr int kTapsBeforeMiss = 6;             // a missed obstacle gets this many taps, then none
  // From a missed try's last tap to the next try while the button stays: longer than the board
  // task's deadline and the ramp's slide back, so that the miss has played out.
  static constexpr double kRetrySeconds = 6.0;

  FastTapSkill(UiSystem& ui, float missChance, uint64_t seed)
      : ui(ui), missChance(missChance), random(static_cast<std::mt19937::result_type>(seed)) {}

  // Queues this frame's finger events. True while a tap button is on screen: the other moves of
  // the player wait.
  bool Feed(Input& input, const Engine& engine);

  int Taps() const { return taps; }

 private:
  UiSystem& ui;
  float missChance;
  std::mt19937 random;
  bool onScreen = false;
  bool missing = false;
  double nextTapAt = 0;
  double lastTapAt = 0;
  bool pressing = false;
  Vec2 pressedAt{0};
  int tapsThisTime = 0;
  int taps = 0;
};

}  // namespace dash
