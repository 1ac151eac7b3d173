// A recording on any bytes: refused with "FILE:LINE: message", or played back for its frames.
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/replay_check.h"

using namespace dash;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz::Folder() + "/run.rec";
  fuzz::WriteFile(path, fuzz::Text(data, size));
  fuzz::LoadAndReplay(path, std::string::npos);  // every refusal names the file
  return 0;
}
