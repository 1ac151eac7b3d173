// Timed input read from a file (`--script FILE`), parsed completely before the run starts:
//
//   # comment                       (blank lines and comments are skipped; "#" also ends a line)
//   0.5   tap 540 300               down on one frame, up on the next
//   1.0   tap @StartButton          the centre of the named interface element (must be active then)
//   2.0   down 540 300 | move 600 300 | up 600 300
//   3.0   drag 200 400 900 400 0.5  down, a move every frame for 0.5 s, then up
//   4.0   key space                 press, and release on the next frame
//
// Times are seconds of the run (unscaled, so that a paused game does not stall the script) and must
// not go backwards. Points are reference pixels (1080 × 1920, origin at the bottom-left), scaled
// to the screen per axis. Any bad line stops the parse with "FILE:LINE: message".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace dash {

enum class ScriptCommand { Tap, TapElement, Down, Move, Up, Drag, Key };

struct ScriptStep {
  double time = 0;  // seconds since the start of the run
  ScriptCommand command = ScriptCommand::Tap;
  Vec2 from{0};         // reference pixels (tap, down, move, up, drag start)
  Vec2 to{0};           // reference pixels (drag end)
  float duration = 0;   // seconds (drag)
  std::string element;  // object name (tap @Name)
  int key = -1;         // key code (key)
  int line = 0;
};

struct InputScript {
  std::string file;
  std::vector<ScriptStep> steps;
};

inline constexpr float kReferenceScreenWidth = 1080;
// A script has at most this many steps (a real one has a few hundred): a bound on its memory.
inline constexpr size_t kMaxScriptSteps = 1000000;
inline constexpr float kReferenceScreenHeight = 1920;

// Parses a whole script. On a bad line returns false with "FILE:LINE: message" in `error`.
bool ParseInputScript(std::string_view text, std::string_view file, InputScript& out, std::string& error);
// Reads and parses a script file; an unreadable file is an error too ("FILE: cannot read ...").
bool LoadInputScript(const std::string& path, InputScript& out, std::string& error);

}  // namespace dash
