// The built-in player's skill for the timing-arrow gates: it looks at the dial's coloured zones
// around the swinging needle, picks the middle of the widest green one (red on a move it is meant
// to miss), and taps when the needle will stand there as the tap lands (the needle's swing over the
// last frame tells where it is going). A player's moment passes first.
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

  TimingGateSkill(UiSystem& ui, float missChance, uint64_t seed) : ui(ui), misses(missChance, seed) {}

  // Queues this frame's finger events. True while a gate is on screen: the other moves wait.
  bool Feed(Input& input, const Engine& engine);
  int Taps() const { return taps; }

 private:
  // The swinging needle on screen: a long, thin image drawn turned. Null when none shows.
  GameObject* Needle(Vec2& pivot, float& length) const;
  // Whether the zone under the needle at `angle` (degrees, 0 up) is the colour this move wants.
  bool Wanted(Vec2 pivot, float length, float angle, const GameObject* needle) const;
  // Sets the angle to aim at and how near it counts; false when no zone of the wanted colour shows.
  bool FindTarget(Vec2 pivot, float length, const GameObject* needle);

  UiSystem& ui;
  MissDraw misses;
  Ref<GameObject> watched;  // the needle of the gate being played
  double seenSince = 0;
  float lastAngle = 0;
  bool missing = false;     // this move is a miss
  bool hasTarget = false;
  float target = 0;         // degrees, 0 up, counter-clockwise
  float tolerance = 0;      // degrees
  bool pressing = false;
  Vec2 pressedAt{0};
  int taps = 0;
};

}  // namespace dash
