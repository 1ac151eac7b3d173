// Recordings far longer than a fuzz input: the input is a recording written with repeats,
// "{{N|text}}" standing for N copies of text (newlines and all), expanded up to 8 MiB. So a few
// bytes make a start line nested 400,000 deep, a line of megabytes, or a hundred thousand frames,
// and the bounds of the recording reader are met from every side. Refused with "FILE:LINE:
// message", or played back for its first frames.
#include <charconv>
#include <string>

#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/replay_check.h"

using namespace dash;

namespace {

constexpr size_t kMaxExpanded = 8u << 20;

std::string Expand(std::string_view text) {
  std::string out;
  while (!text.empty() && out.size() < kMaxExpanded) {
    const size_t open = text.find("{{");
    out.append(text.substr(0, std::min(open, text.size())));
    if (open == std::string_view::npos) break;
    text.remove_prefix(open + 2);
    const size_t bar = text.find('|'), close = text.find("}}");
    size_t count = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + std::min(bar, text.size()), count);
    if (bar == std::string_view::npos || close == std::string_view::npos || bar > close || problem != std::errc() ||
        end != text.data() + bar) {
      out.append("{{");
      continue;
    }
    const std::string_view unit = text.substr(bar + 1, close - bar - 1);
    for (size_t i = 0; i < count && !unit.empty() && out.size() < kMaxExpanded; ++i) out.append(unit);
    text.remove_prefix(close + 2);
  }
  if (out.size() > kMaxExpanded) out.resize(kMaxExpanded);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz::Folder() + "/long.rec";
  fuzz::WriteFile(path, Expand(fuzz::Text(data, size)));
  fuzz::LoadAndReplay(path, 1000);  // named, and bounded
  return 0;
}
