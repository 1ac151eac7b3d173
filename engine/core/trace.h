// The run trace (--trace): one JSON object per line with "frame", "t" (seconds since start,
// unscaled) and "kind", plus the kind's own fields. Written only on events, never per frame.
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

  // "-" is standard output. Returns false with a message when the file cannot be opened.
  bool Open(const std::string& path, std::string& error);
  void Close();
  bool IsOpen() const { return out != nullptr; }
  void SetClock(const Time* time) { clock = time; }

  // `fields` is an object whose members follow frame, t and kind.
  void Write(std::string_view kind, const nlohmann::json& fields);

 private:
  std::FILE* out = nullptr;
  bool ownsFile = false;
  const Time* clock = nullptr;
};

}  // namespace dash
