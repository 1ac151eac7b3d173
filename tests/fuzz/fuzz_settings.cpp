// The settings file on any bytes: a good file loads, a damaged one is set aside and play starts
// from defaults; a save afterwards always writes a readable file.
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/services/settings.h"
#include "tests/fuzz/fuzz_support.h"

using namespace dash;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = fuzz::Folder() + "/settings";
  std::filesystem::remove_all(dir);  // set-aside files of the last input go too
  std::filesystem::create_directories(dir);
  fuzz::WriteFile(dir + "/" + Settings::kFileName, fuzz::Text(data, size));
  Engine engine;
  {
    Settings settings(engine, dir);
    settings.SetInt("lastLevel", settings.GetInt("lastLevel", 0) / 2);
  }
  Settings again(engine, dir);
  if (!again.SetAsidePath().empty() || again.Values().empty()) std::abort();  // the save did not read back
  return 0;
}
