// The input script on any bytes: a bad line is refused with "FILE:LINE: message"; a good script
// plays into the Input module for a few seconds.
#include <memory>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/script_player.h"
#include "tests/fuzz/fuzz_support.h"

using namespace dash;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Folder();  // quiets the log
  InputScript script;
  std::string error;
  if (!ParseInputScript(fuzz::Text(data, size), "fuzz", script, error)) {
    if (error.rfind("fuzz:", 0) != 0) std::abort();  // every refusal names the file and line
    return 0;
  }
  Engine engine;
  Input& input = engine.AddModule(std::make_unique<Input>(engine));
  input.AddFeeder(std::make_unique<ScriptPlayer>(std::move(script), nullptr));
  for (int frame = 0; frame < 240; ++frame) engine.Frame(1.0f / 60);
  return 0;
}
