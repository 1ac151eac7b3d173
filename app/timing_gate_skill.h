// The built-in player's skill for the timing-arrow gates: it watches the swinging needle on screen
// and the coloured zones of its dial, and taps when the needle will stand over the green zone at
// the moment the tap lands (the needle's swing over the last frame tells where it is going). On a
// move it is meant to miss, it taps over a red zone instead. A player's moment passes first.
#pragma once

#include <cstdint>

#include "app/miss_draw.h"
#include "engine/core/math.h"
#include "engine/core/tracked.h"

namespace dash {

class Engine;
class GameObject;
class Input;
class UiSystem;

class TimingGateSkill {
 public:
  static constexpr double kReactionSeconds = 0.5;  // the gate is looked at this long before a tap
  static constexpr float kLookAhead = 0.6f;        // where along the needle the zone colour is read
  static constexpr int kFramesAhead = 5;           // frames of swing the needle must stay in the zone

  TimingGateSkill(UiSystem& ui, float missChance, uint64_t seed) : ui(ui), misses(missChance, seed) {}

  // Queues this frame's finger events. True while a gate is on screen: the other moves wait.
  bool Feed(Input& input, const Engine& engine);
  int Taps() const { return taps; }

 private:
  // The swinging needle on screen: a long, thin image drawn turned. Null when none shows.
  GameObject* Needle(Vec2& pivot, float& length) const;
  // Whether the zone under the needle at `angle` (degrees, 0 up) is the colour this move wants.
  bool Wanted(Vec2 pivot, float length, float angle, const GameObject* needle) const;

  UiSystem& ui;
  MissDraw misses;
  Ref<GameObject> watched;  // the needle of the gate being played
  double seenSince = 0;
  float lastAngle = 0;
  bool missing = false;     // this move is a miss
  bool pressing = false;
  Vec2 pressedAt{0};
  int taps = 0;
};

}  // namespace dash
