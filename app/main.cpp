/*
 * Parses the command line first, so a bad option ends the program before anything starts, then
 * shows the help, checks the levels or runs the game, in that order of precedence.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/level_check.h"
#include "app/program.h"
#include "app/windowed.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  dash::ProgramOptions options;
  std::string error;
  if (!dash::ParseOptions(args, options, error)) {
    std::fprintf(stderr, "dashcourse: %s\nTry 'dashcourse --help' for the options.\n", error.c_str());
    return dash::kExitUsage;
  }
  if (options.help) {
    std::fputs(dash::HelpText(), stdout);
    return dash::kExitDone;
  }
  if (options.checkLevels) {
    const std::string folder = options.levelsDir.empty() ? std::string(DASH_DEFAULT_LEVELS) : options.levelsDir;
    // The problem list and the summary use separate streams, so the list can be redirected alone.
    return dash::CheckLevelFolder(folder, stdout, stderr) == 0 ? dash::kExitDone : dash::kExitLevelData;
  }
  return options.headless ? dash::RunHeadless(options) : dash::RunWindowed(options);
}
