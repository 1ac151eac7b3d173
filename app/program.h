// The program: parses the command line and runs the game headless or in a window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"

namespace dash {

class Engine;
class LevelData;
struct InputScript;

// 1: the run went to its end, but its trace could not be written whole (a full disk).
enum ExitCode { kExitDone = 0, kExitTraceLost = 1, kExitUsage = 2, kExitLevelData = 3 };

// The game's engine set-up shared by headless and windowed runs: modules, services, random seed.
void InstallModules(Engine& engine, const ProgramOptions& options);
// Plays a parsed input script into the engine's Input module (which InstallModules added).
void InstallScript(Engine& engine, InputScript script);
// Lets the built-in player play (--autoplay); `seed` drives its misses.
void InstallAutoplay(Engine& engine, float missChance, uint64_t seed);
// Opens the level folder given by the options (or the game's own).
bool OpenLevels(LevelData& levels, const ProgramOptions& options, std::string& error);
// Everything a run does before its first frame, headless or windowed: reads the input script,
// opens the trace and the level folder, checks --scene, installs the modules and the script, and
// asks for the start scene. Returns kExitDone when the run can begin, else the exit code (the
// reason is printed or logged).
int PrepareRun(Engine& engine, LevelData& levels, const ProgramOptions& options);
// The time step to give the coming frame: the recorded one when replaying, else `realSeconds`.
float FrameSeconds(const Engine& engine, float realSeconds);
// Whether the run plays a recording back (its input and time steps come from the file).
bool Replaying(const Engine& engine);
// Checked before each frame: --frames or --seconds (unscaled game time) is reached, or the
// recording being replayed is played out.
bool RunComplete(const Engine& engine, const ProgramOptions& options, int64_t framesRun);
// Checked after each frame: an exit code when the run must stop (the first scene could not be
// entered: kExitLevelData; the game quit: kExitDone), else -1.
int RunStopped(const Engine& engine, int64_t framesRun);
// The exit code of a run that stopped with `code`: a done run whose trace failed ends with
// kExitTraceLost.
int RunEnd(Engine& engine, int code);
// Runs a headless session to its end; returns the exit code. SIGTERM and SIGINT end it as closing
// the window does: the frame is finished, the services write what they hold, and the code is 0.
int RunHeadless(const ProgramOptions& options);

}  // namespace dash
