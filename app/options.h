// The command line of dashcourse.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dash {

struct ProgramOptions {
  bool headless = false;
  bool autoplay = false;
  float autoplayMiss = 0;         // probability of a missed move, 0 to 1
  std::string scriptFile;
  std::string levelsDir;          // empty: the game's own levels/
  std::optional<int> scene;       // start scene; default: the first (or the saved level)
  std::optional<double> seconds;  // stop after this much game time
  std::optional<int64_t> frames;  // stop after this many frames
  std::string dataDir;            // empty: $XDG_DATA_HOME/dashcourse or ~/.local/share/dashcourse
  std::optional<uint64_t> seed;
  std::string traceFile;          // "-" for standard output
  std::string recordFile;         // write what the run needs to be replayed
  std::string replayFile;         // play a recorded run back
  std::string screenshotFile;
  double screenshotAt = 0;
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  bool fps = false;
  int msaa = 4;                   // samples per pixel asked of the window (0: none)
  bool msaaGiven = false;         // --msaa was on the command line (else a software renderer draws without)
  float renderScale = 0;          // the 3D scene's resolution, a fraction of the window's (0: by frame time)
  bool help = false;
  bool checkLevels = false;       // check the level data and exit (the folder: levelsDir)
};

// Parses arguments (without the program name). Returns false with a message on bad usage.
bool ParseOptions(const std::vector<std::string>& args, ProgramOptions& options, std::string& error);
const char* HelpText();

}  // namespace dash
