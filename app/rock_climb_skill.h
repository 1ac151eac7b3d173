// The built-in player's skill for the rock wall: it taps the next hold to jump to. It reads only
// what the screen shows — the glowing reach indicators around the holds in reach, projected through
// the main camera — and acts only through taps. It climbs: of the holds in reach it takes the
// highest, passing over the cracked (crumbling) ones when it can. With --autoplay-miss it picks a
// hold it cannot reach, or a cracked one, instead.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/tracked.h"

namespace dash {

class Engine;
class GameObject;
class Input;

class RockClimbSkill {
 public:
  static constexpr const char* kIndicatorName = "ReachIndicator";  // child 0 of every hold
  static constexpr const char* kCrumblingPrefix = "Crumbling";     // how a cracked hold is named
  static constexpr double kReactionSeconds = 0.45;  // the runner seen hanging still this long before the tap
  static constexpr float kStillPixels = 1.5f;       // screen movement per frame that still counts as still

  RockClimbSkill(float missChance, uint64_t seed)
      : missChance(missChance), random(static_cast<std::mt19937::result_type>(seed)) {}

  // Queues this frame's finger events. True while the skill holds the finger (the player's other
  // moves wait for one frame).
  bool Feed(Input& input, const Engine& engine);

  int Taps() const { return taps; }

 private:
  // Whether the runner's place on the screen moved this frame (it jumps, falls or runs).
  bool RunnerMoved(const Engine& engine);
  struct SeenHold {
    GameObject* hold;
    Vec2 at;       // screen pixels
    bool lit;      // its reach indicator glows
    bool cracked;
  };
  // Fills `holds` with the holds in the camera's picture: every object whose first child is a
  // reach indicator. Returns how many are lit.
  int LookAtHolds(const Engine& engine);
  // Of the holds seen, the one to tap and where it is on the screen, or null.
  GameObject* ChooseHold(bool miss, Vec2& at) const;

  float missChance;
  std::mt19937 random;
  double stillSince = 0;  // since when the runner has hung still on the screen
  Vec2 runnerSeenAt{-1};
  bool pressing = false;
  Vec2 pressedAt{0};
  Ref<GameObject> lastTapped;
  std::vector<SeenHold> holds;  // this frame's look, kept to reuse its storage
  int taps = 0;
};

}  // namespace dash
