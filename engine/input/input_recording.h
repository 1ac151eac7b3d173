// Recorded runs (`--record FILE`, `--replay FILE`): everything a run needs to be played again
// exactly, so that a player's bug report is a file that reproduces it. The file is JSON lines:
//
//   {"replay": 2, "seed": 42, "levels": "fnv1a64:…", "scene": 3, "screen": [540, 960],
//    "settings": {"lastLevel": 3}}                    the run's start
//   [0.016666668, [[0, 1, 0, 270.5, 480, -1], …]]     one line per frame: its time step (seconds)
//                                                     and the input events queued for it
//
// An event is [type, source, pointer id, x, y, key] with the numbers of InputEvent's enums, x and
// y in screen pixels (for a resize, the new screen's width and height; a window's resizes and
// focus losses and returns are recorded as events, so a replay meets them, and the pauses they
// make, at the same frame). The recorder is the last input feeder, so that it sees every event that the
// window, the script or the built-in player queued for the frame, and each frame's line is flushed
// at once: a run that crashes still leaves every frame before the crash.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace dash {

struct RecordedFrame {
  float delta = 0;  // seconds, as the frame was given them
  std::vector<InputEvent> events;
};

struct Recording {
  uint64_t seed = 0;
  std::string levels;          // LevelData::Identity() of the level data the run played
  std::optional<int> scene;    // --scene of the run
  Vec2 screen{0};              // pixels
  std::map<std::string, int, std::less<>> settings;  // the settings store as the run began
  std::vector<RecordedFrame> frames;
};

// Reads a whole recording; a bad line gives "FILE:LINE: message".
bool LoadRecording(const std::string& path, Recording& out, std::string& error);

// Writes the run's start line, then one line per frame (see above).
class InputRecorder : public InputFeeder {
 public:
  InputRecorder() = default;
  ~InputRecorder() override;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Creates the file; the start (`frames` and `screen` aside) is written with the first frame.
  // False with an error.
  bool Open(const std::string& path, const Recording& start, std::string& error);
  // Called by Input for every event it queues.
  void Note(const InputEvent& event) { pending.push_back(event); }
  void Feed(Input& input, const Engine& engine) override;

 private:
  bool WriteStart(Vec2 screen);

  std::FILE* file = nullptr;
  std::string path;
  Recording start;
  bool started = false;
  std::vector<InputEvent> pending;
  bool failed = false;
};

// Plays a recording's input back: at each frame's sample, the events recorded for that frame.
class ReplayPlayer : public InputFeeder {
 public:
  explicit ReplayPlayer(std::vector<RecordedFrame> frames) : frames(std::move(frames)) {}
  void Feed(Input& input, const Engine& engine) override;
  // The time step of the coming frame; the last one once the recording is played out.
  float NextDelta() const;
  bool Finished() const { return next >= frames.size(); }

 private:
  std::vector<RecordedFrame> frames;
  size_t next = 0;
};

}  // namespace dash
