/*
 * Writes trace events as JSON lines to a file or standard output. Open picks the target, Write
 * does nothing until then, and Close ends it. `clock` is borrowed, so it must outlive its use
 * here.
 */
#include "engine/core/trace.h"

#include <cmath>

#include "engine/core/time.h"

namespace dash {

Trace::~Trace() { Close(); }

bool Trace::Open(const std::string& path, std::string& error) {
  Close();
  if (path == "-") {
    out = stdout;
    ownsFile = false;
    return true;
  }
  out = std::fopen(path.c_str(), "w");
  if (!out) {
    error = "cannot write the trace file \"" + path + "\"";
    return false;
  }
  ownsFile = true;
  return true;
}

void Trace::Close() {
  if (out && ownsFile) std::fclose(out);
  // Standard output belongs to the process and is only flushed.
  if (out && !ownsFile) std::fflush(out);
  out = nullptr;
  ownsFile = false;
}

void Trace::Write(std::string_view kind, const nlohmann::json& fields) {
  if (!out) return;
  // The ordered type keeps insertion order, so frame, t and kind come first.
  nlohmann::ordered_json line;
  line["frame"] = clock ? clock->frameCount : 0;
  // Microseconds are plenty, and keep the lines short.
  line["t"] = clock ? std::round(clock->unscaledTime * 1e6) / 1e6 : 0.0;
  line["kind"] = kind;
  if (fields.is_object()) {
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  }
  // Invalid UTF-8 is replaced; the default handler would throw.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::fputs(text.c_str(), out);
  std::fputc('\n', out);
  // Flushed per line, so earlier events survive a crash.
  std::fflush(out);
}

}  // namespace dash
