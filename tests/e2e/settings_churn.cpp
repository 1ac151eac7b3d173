// Saves the settings over and over, as fast as it can, until it is killed: "counter" counts up from
// its saved value, and each number is printed once its save has returned (the value is then on
// disk). The kill test (kill_save.sh) kills it at random moments; two of them on one data dir
// (shared_data_dir.sh) must never spoil each other's saves. Error lines of the log go to stderr.
// Usage: settings_churn <data-dir>
#include <cstdio>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/settings.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: settings_churn <data-dir>\n");
    return 2;
  }
  dash::Log::SetEcho(false);
  dash::Log::SetObserver([](dash::LogLevel level, std::string_view text) {
    if (level == dash::LogLevel::Error) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  });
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
