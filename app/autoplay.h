// The built-in player (--autoplay). It looks only at what a player sees — the interface laid out on
// the screen — and acts only through synthesized touches: a control that has been visible and free
// to press for a human moment is tapped at its centre. It never reads the game's state. Each
// obstacle's skill lives in a file of its own beside this one and takes over the finger while its
// obstacle is on screen (the pipe: drag_balance_skill.h; the timing gates: timing_gate_skill.h;
// the timed buttons: timed_button_skill.h; the rock wall: rock_climb_skill.h; the ramps and the
// board task: fast_tap_skill.h; the swings:
// swing_skill.h).
#pragma once

#include <cstdint>

#include "app/drag_balance_skill.h"
#include "app/fast_tap_skill.h"
#include "app/rock_climb_skill.h"
#include "app/swing_skill.h"
#include "app/timed_button_skill.h"
#include "app/timing_gate_skill.h"
#include "engine/core/math.h"
#include "engine/core/tracked.h"
#include "engine/input/input.h"

namespace dash {

class GameObject;
class UiSystem;

class Autoplayer : public InputFeeder {
 public:
  static constexpr double kReactionSeconds = 0.6;  // a control is seen this long before the tap
  static constexpr double kPauseSeconds = 0.8;     // after a tap, before looking again

  // `missChance` (0 to 1) is the share of skill moves it gets wrong; the menus are never missed.
  // `seed` drives its own misses (the game's random source is left alone).
  Autoplayer(UiSystem& ui, float missChance, uint64_t seed = 1)
      : ui(ui), balance(ui, missChance, seed), gate(ui, missChance, seed + 1), buttons(ui, missChance, seed + 2),
        climb(missChance, seed + 3), tapping(ui, missChance, seed + 4),
        swing(ui, missChance, seed + 5), chase(ui, missChance, seed + 6, SwingSkill::kChaseSlider, SwingSkill::kChaseReactionSeconds) {}

  void Feed(Input& input, const Engine& engine) override;
  int Taps() const { return taps; }

 private:
  // The topmost control that a tap at its centre would press, or null.
  GameObject* PressableControl(Vec2& centre) const;

  UiSystem& ui;
  DragBalanceSkill balance;
  TimingGateSkill gate;
  TimedButtonSkill buttons;
  RockClimbSkill climb;
  FastTapSkill tapping;
  SwingSkill swing;
  SwingSkill chase;  // the swing chase: its own slider, a longer wait before the press
  Ref<GameObject> seen;     // the control being looked at
  double seenSince = 0;
  double restUntil = 0;
  Vec2 pressedAt{0};
  bool pressing = false;
  int taps = 0;
};

}  // namespace dash
