// Placeholder for the windowed front end until the renderer lands: the program says so and stops.
#include "app/windowed.h"

#include <cstdio>

namespace dash {

int RunWindowed(const ProgramOptions&) {
  std::fprintf(stderr,
               "dashcourse: the window and renderer are not built yet; run with --headless "
               "(for example: dashcourse --headless --seconds 5 --trace -)\n");
  return 2;
}

}  // namespace dash
