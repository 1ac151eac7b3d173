// The built-in player's skill for the timed buttons: a button with a draining radial timer around it
// is due; it is pressed a player's moment after its timer appeared, unless the move is meant to be
// missed, in which case the finger stays off and the timer runs out. Every place where such a timer
// has been seen holds a trap between windows (the invalid button), so the ordinary tapping of menus
// never presses a control there.
#pragma once

#include <cstdint>
#include <vector>

#include "app/miss_draw.h"
#include "engine/core/math.h"
#include "engine/core/tracked.h"

namespace dash {

class Engine;
class GameObject;
class Input;
class UiSystem;

class TimedButtonSkill {
 public:
  static constexpr double kReactionSeconds = 0.3;  // from the timer's appearance to the press

  TimedButtonSkill(UiSystem& ui, float missChance, uint64_t seed) : ui(ui), misses(missChance, seed) {}

  // Queues this frame's finger events. True while its finger is down.
  bool Feed(Input& input, const Engine& engine);
  // Whether `control` stands where a timer was seen: the menus' tapping leaves it alone.
  bool Claims(const GameObject& control) const;
  int Presses() const { return presses; }

 private:
  struct Window {
    Ref<GameObject> timer;
    double since = 0;
    float lastFill = 0;
    bool missing = false;
    bool pressed = false;
  };

  Window* Track(GameObject& timer, float fill, double now);

  UiSystem& ui;
  MissDraw misses;
  std::vector<Window> windows;
  std::vector<Vec2> timerPlaces;  // screen centres of every timer seen
  bool pressing = false;
  Vec2 pressedAt{0};
  int presses = 0;
};

}  // namespace dash
