#include "engine/input/input_recording.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/parse_number.h"
#include "engine/core/quoted.h"
#include "engine/core/regular_file.h"

namespace dash {
namespace {

using json = nlohmann::json;

// Format 2: a press and its release queued for one frame both apply in that frame. Format 1 runs
// applied the release a frame later, so their input cannot be replayed exactly any more.
constexpr int kFormat = 2;
// A recording is read whole before the run: this bounds what a bad file can take.
constexpr size_t kMaxRecordingBytes = 128u << 20;  // a day of play is about 100 MiB
// The most events one frame may replay (a real frame has a handful).
constexpr size_t kMaxEventsPerFrame = 4096;
// What a whole recording may ask the replay to hold: a day of play at 60 frames a second, with
// an event in every frame on average, and far more settings keys than the game has (four).
constexpr size_t kMaxFrames = 24 * 3600 * 60;
constexpr size_t kMaxEvents = kMaxFrames;
constexpr size_t kMaxSettings = 256;
// A line is parsed whole; the longest real one (a frame of kMaxEventsPerFrame events) is far shorter.
constexpr size_t kMaxLineBytes = 1u << 20;

// The order of the six values is the file format: EventFromJson reads them back by position, so
// both must change together. `synthetic` is not written and comes back as false.
json EventToJson(const InputEvent& e) {
  return json::array({static_cast<int>(e.type), static_cast<int>(e.source), e.pointerId, e.position.x, e.position.y, e.key});
}

// The type test must come first, because get<double> throws on a value that is not a number.
bool Finite(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// Why `v` is not a recorded event, or empty.
std::string EventFromJson(const json& v, InputEvent& e) {
  if (!v.is_array() || v.size() != 6) return "an event is [type, source, pointer, x, y, key]";
  for (size_t i : {0, 1, 2, 5}) {
    if (!v[i].is_number_integer()) return "the event's type, source, pointer and key are integers";
  }
  if (!Finite(v[3]) || !Finite(v[4])) return "the event's x and y are numbers";
  const int64_t type = v[0].get<int64_t>(), source = v[1].get<int64_t>();
  const int64_t pointer = v[2].get<int64_t>(), key = v[5].get<int64_t>();
  if (type < 0 || type > static_cast<int>(InputEvent::Type::FocusGained)) return "unknown event type " + v[0].dump();
  if (source < 0 || source > static_cast<int>(PointerSource::Mouse)) return "unknown pointer source " + v[1].dump();
  if (pointer < -1 || pointer > 1000000 || key < -1 || key > 1000000) return "pointer or key out of range";
  const double x = v[3].get<double>(), y = v[4].get<double>();
  if (std::fabs(x) > 1e6 || std::fabs(y) > 1e6) return "the event's position is off any screen";
  if (type == static_cast<int>(InputEvent::Type::Resize) && (x < 1 || y < 1 || x > 65536 || y > 65536)) {
    return "a resize is to a screen of 1 to 65536 pixels each way";
  }
  e = InputEvent{};
  e.type = static_cast<InputEvent::Type>(type);
  e.source = static_cast<PointerSource>(source);
  e.pointerId = static_cast<int>(pointer);
  e.position = Vec2(static_cast<float>(x), static_cast<float>(y));
  e.key = static_cast<int>(key);
  return {};
}

std::string ReadStart(const json& v, Recording& out) {
  if (!v.is_object() || !v.contains("replay")) return "the first line is not the start of a recording";
  // Only a number is quoted: any other value could be nested deep enough to exhaust the stack
  // while being written out.
  const json& format = v["replay"];
  if (!format.is_number()) return "\"replay\" is the recording's format number (this game reads " + std::to_string(kFormat) + ")";
  if (format == 1) {
    return "a recording of format 1, from a build that applied a press and its release in one frame on two "
           "frames; this game reads format " + std::to_string(kFormat) + " and cannot play it back exactly: record the run again";
  }
  if (format != kFormat) return "a recording of format " + Bounded(format.dump()) + " (this game reads " + std::to_string(kFormat) + ")";
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string& key = it.key();
    const json& value = it.value();
    if (key == "replay") continue;
    if (key == "seed") {
      if (!value.is_number_unsigned()) return "\"seed\" is a whole number, 0 or more";
      out.seed = value.get<uint64_t>();
    } else if (key == "levels") {
      if (!value.is_string()) return "\"levels\" is a string";
      out.levels = value.get<std::string>();
    } else if (key == "scene") {
      if (value.is_null()) continue;
      if (!value.is_number_unsigned() || value.get<uint64_t>() > 100000) return "\"scene\" is a build index";
      out.scene = static_cast<int>(value.get<uint64_t>());
    } else if (key == "screen") {
      if (!value.is_array() || value.size() != 2 || !Finite(value[0]) || !Finite(value[1]) || value[0].get<double>() < 1 ||
          value[1].get<double>() < 1 || value[0].get<double>() > 65536 || value[1].get<double>() > 65536) {
        return "\"screen\" is [width, height] in pixels";
      }
      out.screen = Vec2(value[0].get<float>(), value[1].get<float>());
    } else if (key == "settings") {
      if (!value.is_object()) return "\"settings\" is an object of key to integer";
      if (value.size() > kMaxSettings) return "more than " + std::to_string(kMaxSettings) + " settings in the start line";
      for (auto s = value.begin(); s != value.end(); ++s) {
        const json& n = s.value();
        if (!n.is_number_integer() || n.get<int64_t>() < INT32_MIN || n.get<int64_t>() > INT32_MAX ||
            (n.is_number_unsigned() && n.get<uint64_t>() > INT32_MAX)) {
          return "the setting " + Quoted(s.key()) + " is not a 32-bit integer";
        }
        out.settings[s.key()] = n.get<int>();
      }
    } else {
      return "unknown key " + Quoted(key) + " in the start line";
    }
  }
  if (out.screen.x < 1) return "the start line has no \"screen\"";
  return {};
}

std::string ReadFrame(const json& v, RecordedFrame& frame, size_t& events) {
  if (!v.is_array() || v.empty() || v.size() > 2 || !Finite(v[0])) return "a frame is [seconds] or [seconds, [events]]";
  const double delta = v[0].get<double>();
  if (delta < 0 || delta > 1) return "a frame's time step is 0 to 1 seconds";
  frame.delta = static_cast<float>(delta);
  if (v.size() == 1) return {};
  if (!v[1].is_array()) return "a frame's events are a list";
  if (v[1].size() > kMaxEventsPerFrame) return "more than " + std::to_string(kMaxEventsPerFrame) + " events in one frame";
  events += v[1].size();
  if (events > kMaxEvents) return "more than " + std::to_string(kMaxEvents) + " events in one recording";
  frame.events.resize(v[1].size());
  for (size_t i = 0; i < v[1].size(); ++i) {
    if (std::string why = EventFromJson(v[1][i], frame.events[i]); !why.empty()) return "event " + std::to_string(i) + ": " + why;
  }
  return {};
}

// Most frames have no events: "[0.016666668]". Those are read without the JSON parser, which
// makes a day of frames quick to load; anything else goes the general way.
bool ReadPlainFrame(std::string_view line, RecordedFrame& frame) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  if (line.size() < 3 || line.front() != '[' || line.back() != ']') return false;
  const std::string_view number = line.substr(1, line.size() - 2);
  if (number.front() < '0' || number.front() > '9' || number.find_first_not_of("0123456789.eE+-") != std::string_view::npos) {
    return false;
  }
  double delta = 0;
  if (!ParseNumber(number, delta) || delta < 0 || delta > 1) return false;
  frame = RecordedFrame{static_cast<float>(delta), {}};
  return true;
}

}  // namespace

bool LoadRecording(const std::string& path, Recording& out, std::string& error) {
  out = Recording{};
  std::string text;
  if (!ReadRegularFile(path, text, error, nullptr, kMaxRecordingBytes)) return false;
  std::string_view rest = text;
  int lineNumber = 0;
  bool started = false;
  size_t events = 0;
  while (!rest.empty()) {
    ++lineNumber;
    const size_t newline = rest.find('\n');
    const std::string_view line = rest.substr(0, newline);
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    if (started && out.frames.size() < kMaxFrames && line.size() < 64) {
      RecordedFrame frame;
      if (ReadPlainFrame(line, frame)) {
        out.frames.push_back(std::move(frame));
        continue;
      }
    }
    if (line.size() > kMaxLineBytes) {
      error = path + ":" + std::to_string(lineNumber) + ": a line longer than " + std::to_string(kMaxLineBytes >> 20) + " MiB";
      return false;
    }
    const json v = json::parse(line, nullptr, false);
    std::string why;
    if (v.is_discarded()) {
      // The last line of a run that was killed mid-write is cut short: everything before it plays.
      if (rest.empty() && started) break;
      why = "not a line of JSON";
    } else if (!started) {
      why = ReadStart(v, out);
      started = why.empty();
    } else if (out.frames.size() == kMaxFrames) {
      why = "more than " + std::to_string(kMaxFrames) + " frames (a day at 60 frames a second)";
    } else {
      out.frames.emplace_back();
      why = ReadFrame(v, out.frames.back(), events);
    }
    if (!why.empty()) {
      error = path + ":" + std::to_string(lineNumber) + ": " + why;
      return false;
    }
  }
  if (!started) {
    error = path + ": an empty recording";
    return false;
  }
  return true;
}

InputRecorder::~InputRecorder() {
  if (file) std::fclose(file);
}

bool InputRecorder::Open(const std::string& filePath, const Recording& begin, std::string& error) {
  path = filePath;
  const int fd = OpenRegularFile(path, O_WRONLY | O_CREAT | O_TRUNC, error);
  if (fd < 0) return false;
  // On success the stream owns the descriptor and the destructor's fclose closes both. Only when
  // fdopen fails must the descriptor be closed by hand.
  file = ::fdopen(fd, "w");
  if (!file) {
    error = path + ": cannot write (" + std::strerror(errno) + ")";
    ::close(fd);
    return false;
  }
  start = begin;
  return true;
}

// Writes the line that ReadStart reads; a key added here must be accepted there, or the whole file
// is refused. The flush is left to Feed, which writes the first frame straight after.
bool InputRecorder::WriteStart(Vec2 screen) {
  // Made an object explicitly, so that a run without settings writes {} and not null, which
  // ReadStart would refuse.
  json settings = json::object();
  for (const auto& [key, value] : start.settings) settings[key] = value;
  const json line = {{"replay", kFormat},
                     {"seed", start.seed},
                     {"levels", start.levels},
                     {"scene", start.scene ? json(*start.scene) : json(nullptr)},
                     {"screen", {screen.x, screen.y}},
                     {"settings", settings}};
  // dump throws by default on a string that is not valid UTF-8; the replace handler writes a
  // substitute character instead.
  const std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
  return std::fputs(text.c_str(), file) >= 0;
}

void InputRecorder::Feed(Input& input, const Engine& engine) {
  // Note goes on adding events even when nothing can be written, so the list is emptied here to
  // keep it from growing for the rest of the run.
  if (!file || failed) {
    pending.clear();
    return;
  }
  // The start goes out with the first frame, when the window has given the screen its size.
  if (!started) {
    // Set before the attempt, so the start line is tried once. If it fails, the error is reported
    // by the shared branch at the end.
    started = true;
    if (!WriteStart(input.ScreenSize())) failed = true;
  }
  json line = json::array({engine.GetTime().unscaledDeltaTime});
  if (!pending.empty()) {
    json events = json::array();
    for (const InputEvent& e : pending) events.push_back(EventToJson(e));
    line.push_back(std::move(events));
  }
  pending.clear();
  const std::string text = line.dump() + "\n";
  // After a failed start line `failed` skips the write, so no frame follows a missing start. Later
  // calls return at the top, which keeps this to one logged error.
  if (failed || std::fputs(text.c_str(), file) < 0 || std::fflush(file) != 0) {
    failed = true;
    Log::Error("record: cannot write \"" + path + "\" (" + std::strerror(errno) + "); recording stopped");
  }
}

// Once the recorded frames are used up this queues nothing more.
void ReplayPlayer::Feed(Input& input, const Engine&) {
  if (next >= frames.size()) return;
  for (const InputEvent& e : frames[next].events) input.Queue(e);
  ++next;
}

float ReplayPlayer::NextDelta() const {
  // Also keeps size() - 1 below from wrapping around on an empty list.
  if (frames.empty()) return Time::kHeadlessDelta;
  // With 3 frames played out `next` is 3, and the index is held at 2, the last frame.
  return frames[std::min(next, frames.size() - 1)].delta;
}

}  // namespace dash
