#include <cstdio>
#include <string>
#include <vector>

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
  return options.headless ? dash::RunHeadless(options) : dash::RunWindowed(options);
}
