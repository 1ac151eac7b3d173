/*
 * Appends events as JSON lines to a file it owns or to stdout, which it only borrows; a null
 * stream means closed, and Write then does nothing. A failing write or close ends in Fail, which
 * reports just the first failure since the last Open.
 */
#include "engine/core/trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/regular_file.h"
#include "engine/core/time.h"

namespace dash {

Trace::~Trace() { Close(); }

bool Trace::Open(const std::string& file, std::string& error) {
  Close();
  path = file;
  failed = false;
  if (path == "-") {
    out = stdout;
    ownsFile = false;
    return true;
  }
  std::string reason;
  const int fd = OpenOutputFile(path, reason);
  if (fd >= 0) out = ::fdopen(fd, "w");
  if (!out) {
    if (fd >= 0) {
      // Read before close, which may overwrite errno.
      reason = std::strerror(errno);
      ::close(fd);
    }
    error = "cannot write the trace file: " + reason;
    return false;
  }
  ownsFile = true;
  return true;
}

void Trace::Close() {
  if (!out) return;
  std::FILE* file = out;
  const bool owned = ownsFile;
  // Cleared before the stream is closed, so a log line from Fail cannot write to it.
  out = nullptr;
  ownsFile = false;
  if ((owned ? std::fclose(file) : std::fflush(file)) != 0) Fail(errno);
}

void Trace::Fail() {
  const int code = errno;
  if (ownsFile) std::fclose(out);
  out = nullptr;  // closed before the log line, which would go to the trace too
  ownsFile = false;
  Fail(code);
}

void Trace::Fail(int code) {
  if (failed) return;
  failed = true;
  Log::Error("trace: cannot write \"" + path + "\" (" + std::strerror(code) + "); the run goes on without the trace");
}

void Trace::Write(std::string_view kind, const nlohmann::json& fields) {
  if (!out) return;
  nlohmann::ordered_json line;
  line["frame"] = clock ? clock->frameCount : 0;
  // Microseconds are plenty, and keep the lines short.
  line["t"] = clock ? std::round(clock->unscaledTime * 1e6) / 1e6 : 0.0;
  line["kind"] = kind;
  if (fields.is_object()) {
    // A member named like a standard field replaces its value but keeps its place in the line.
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  }
  // Invalid UTF-8 is replaced here; by default dump would throw.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // Flushed line by line, so a full disk shows up at the event that hit it.
  if (std::fputs(text.c_str(), out) < 0 || std::fputc('\n', out) == EOF || std::fflush(out) != 0) Fail();
}

}  // namespace dash
