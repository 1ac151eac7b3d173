// A recording on any bytes: refused with "FILE:LINE: message", or played back for its frames.
#include <memory>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_recording.h"
#include "tests/fuzz/fuzz_support.h"

using namespace dash;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz::Folder() + "/run.rec";
  fuzz::WriteFile(path, fuzz::Text(data, size));
  Recording recording;
  std::string error;
  if (!LoadRecording(path, recording, error)) {
    if (error.rfind(path, 0) != 0) std::abort();  // every refusal names the file
    return 0;
  }
  Engine engine;
  engine.SetScreenSize(recording.screen);
  Input& input = engine.AddModule(std::make_unique<Input>(engine));
  auto& player = static_cast<ReplayPlayer&>(input.AddFeeder(std::make_unique<ReplayPlayer>(std::move(recording.frames))));
  for (int frame = 0; frame < 600 && !player.Finished(); ++frame) engine.Frame(player.NextDelta());
  return 0;
}
