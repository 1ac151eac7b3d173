// The built-in player's skill for the fast-tapping obstacles (the ramp and the board task): while
// a tap button is on screen it taps it about eleven times a second, pressing and releasing on
// alternate frames at the button's centre. It reads only the interface (whether the button is laid
// out and where) and acts only through the finger. On a miss (drawn each time the button appears)
// it stops after a few taps and keeps its hands off, so the obstacle's fall or deadline takes its
// course; a button still on screen once a miss has played out (the ramp's slide back to its foot)
// starts a new try, drawn afresh, as a player taps on after sliding back.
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
  static constexpr double kMissedTrySeconds = 5;        // from a miss's last tap to the next try (longer
                                                        // than a board's deadline, which ends the try)

  FastTapSkill(UiSystem& ui, float missChance, uint64_t seed)
      : ui(ui), missChance(missChance), random(static_cast<std::mt19937::result_type>(seed)) {}

  // Queues this frame's finger events. True while a tap button is on screen: the other moves of
  // the player wait.
  bool Feed(Input& input, const Engine& engine);

  int Taps() const { return taps; }

 private:
  void StartTry(double now);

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
