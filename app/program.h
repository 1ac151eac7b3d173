// The program: parses the command line and runs the game headless or in a window.
#pragma once

#include <string>
#include <vector>

#include "app/options.h"

namespace dash {

class Engine;
class LevelData;
struct InputScript;

enum ExitCode { kExitDone = 0, kExitUsage = 2, kExitLevelData = 3 };

// The game's engine set-up shared by headless and windowed runs: modules, services, random seed.
void InstallModules(Engine& engine, const ProgramOptions& options);
// Plays a parsed input script into the engine's Input module (which InstallModules added).
void InstallScript(Engine& engine, InputScript script);
// Opens the level folder given by the options (or the game's own).
bool OpenLevels(LevelData& levels, const ProgramOptions& options, std::string& error);
// Runs a headless session to its end; returns the exit code.
int RunHeadless(const ProgramOptions& options);

}  // namespace dash
