// The run trace (--trace): one JSON object per line with "frame", "t" (seconds since start,
// unscaled) and "kind", plus the kind's own fields. Written only on events, never per frame.
// A trace that cannot be written (a full disk) is reported once and closed; the run goes on
// without it, and Failed() tells the program to end with an error.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace dash {

struct Time;

class Trace {
 public:
  Trace() = default;
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // "-" is standard output. Returns false with a message when the file cannot be opened (a FIFO
  // or a folder is refused, see OpenOutputFile).
  bool Open(const std::string& path, std::string& error);
  void Close();
  bool IsOpen() const { return out != nullptr; }
  // A write failed: the trace is incomplete.
  bool Failed() const { return failed; }
  void SetClock(const Time* time) { clock = time; }

  // `fields` is an object whose members follow frame, t and kind.
  void Write(std::string_view kind, const nlohmann::json& fields);

 private:
  // A failed write: the trace is closed, and the first failure reported.
  void Fail();
  void Fail(int code);

  std::FILE* out = nullptr;
  std::string path;
  bool ownsFile = false;
  bool failed = false;
  const Time* clock = nullptr;
};

}  // namespace dash
