// The built-in player's skill for the pipe: keeping the runner balanced by dragging left and right.
// It reads only what the screen shows — the pipe's prompt or its drag bars on the interface, and in
// the camera's picture the runner's offset from the middle of the pipe (both projected through the
// main camera) — and acts only through one held finger. The fill bars show only the side of the
// last drag, so the skill steers from the picture: once the runner has drifted a fifth of the way
// to an edge it drags back towards the middle, with a flick of more than 5 reference pixels in one
// frame, and brings the finger back slowly (under the flick threshold) between flicks.
#pragma once

#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace dash {

class Engine;
class GameObject;
class Input;
class UiSystem;

class DragBalanceSkill {
 public:
  static constexpr const char* kPromptText = "DRAG TO BALANCE";  // the pipe's instruction
  static constexpr const char* kBarsPanel = "DragBarPanel";      // its drag bars
  static constexpr double kReactionSeconds = 0.25;  // from seeing the prompt to the press
  static constexpr float kSteerBand = 0.2f;         // offset, as a share of the half width, that calls for a drag
  static constexpr float kFlickPixels = 14;         // reference pixels in one frame (the game counts more than 5)
  static constexpr float kReturnPixels = 4;         // reference pixels per frame while the finger goes back

  // `missChance`: the share of pipe crossings on which it lets the balance go.
  DragBalanceSkill(UiSystem& ui, float missChance, uint64_t seed)
      : ui(ui), missChance(missChance), random(static_cast<std::mt19937::result_type>(seed)) {}

  // Queues this frame's finger events. True while the skill is busy with a crossing (holding its
  // finger, or deliberately keeping its hands off): the other moves of the player wait.
  bool Feed(Input& input, const Engine& engine);

  int Flicks() const { return flicks; }

 private:
  enum class Side { None, Left, Right };

  bool CrossingOnScreen();
  // The runner's offset from the middle of the pipe under it, in half widths (negative: left of
  // the middle). False when no runner stands over a pipe in the camera's picture.
  bool RunnerOffset(const Engine& engine, float& offset) const;
  void Release(Input& input, const Engine& engine);

  UiSystem& ui;
  float missChance;
  std::mt19937 random;
  bool crossing = false;   // a prompt or the bars are on screen
  bool lettingGo = false;  // this crossing is a miss
  double seenAt = 0;
  bool holding = false;
  float fingerX = 0;  // reference pixels
  Side steered = Side::None;
  int flicks = 0;
};

}  // namespace dash
