// Saves the settings over and over, as fast as it can, until it is killed: "counter" counts up from
// its saved value, and each number is printed once its save has returned (the value is then on
// disk). The kill test (kill_save.sh) kills it at random moments.
// Usage: settings_churn <data-dir>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/settings.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: settings_churn <data-dir>\n");
    return 2;
  }
  dash::Log::SetEcho(false);
  dash::Engine engine;
  dash::Settings settings(engine, argv[1]);
  if (!settings.SetAsidePath().empty()) {
    std::fprintf(stderr, "settings_churn: the settings were damaged\n");
    return 1;
  }
  for (int n = settings.GetInt("counter", 0) + 1;; ++n) {
    settings.SetInt("counter", n);
    std::printf("%d\n", n);
    std::fflush(stdout);
  }
}
