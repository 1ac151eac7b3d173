/*
 * Turns the text of an input script into a list of timed steps, checked in full before any of them
 * runs. ParseInputScript cuts the text into lines, drops comments and hands each remaining line to
 * ParseLine, which reads the time and the command and leaves the arguments to a LineParser. The
 * helpers work on views into the caller's text. An error travels up as a bare message, and
 * ParseInputScript puts the file and line number in front of it.
 */
#include "engine/input/input_script.h"

#include <cctype>
#include <cmath>
#include <sstream>

#include "engine/core/parse_number.h"
#include "engine/core/quoted.h"
#include "engine/core/regular_file.h"
#include "engine/input/keys.h"

namespace dash {
namespace {

// Returns a narrower view of the same characters. The casts matter because std::isspace is
// undefined for a negative char, which a non-ASCII byte can be.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Splits off the next whitespace-separated word.
std::string_view NextWord(std::string_view& rest) {
  rest = Trim(rest);
  size_t end = 0;
  while (end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[end]))) ++end;
  std::string_view word = rest.substr(0, end);
  // Trimmed again, so that an empty `rest` means there are no more words.
  rest = Trim(rest.substr(end));
  return word;
}


// Takes a line's arguments one after another from its own view of the text. Each check returns
// false once it has stored a message, so calls chain with && and stop at the first failure. The
// message is held by reference and must outlive the parser.
class LineParser {
 public:
  LineParser(std::string_view rest, std::string& message) : rest(rest), message(message) {}

  bool Number(const char* what, double& out) {
    const std::string_view word = NextWord(rest);
    if (word.empty()) return Fail(std::string("missing ") + what);
    if (!ParseNumber(word, out)) return Fail(Quoted(word) + " is not a number (" + what + ")");
    return true;
  }
  // A point in reference pixels, inside the reference screen.
  bool Point(const char* xName, const char* yName, Vec2& out) {
    double x = 0, y = 0;
    if (!Number(xName, x) || !Number(yName, y)) return false;
    // Both edges count as inside, so x = 1080 is accepted.
    if (x < 0 || x > kReferenceScreenWidth || y < 0 || y > kReferenceScreenHeight) {
      std::ostringstream text;
      text << "the point (" << x << ", " << y << ") is outside the reference screen (0 to "
           << kReferenceScreenWidth << " by 0 to " << kReferenceScreenHeight << ")";
      return Fail(text.str());
    }
    out = Vec2(static_cast<float>(x), static_cast<float>(y));
    return true;
  }
  // Refuses leftover words: "tap 540 300 5" fails with unexpected "5".
  bool End(const char* usage) {
    if (Trim(rest).empty()) return true;
    return Fail("unexpected " + Quoted(Trim(rest)) + " (expected " + usage + ")");
  }
  std::string_view Rest() const { return Trim(rest); }
  // Returns false every time, so that a caller can store the message and leave in one statement.
  bool Fail(std::string text) {
    message = std::move(text);
    return false;
  }

 private:
  std::string_view rest;
  std::string& message;
};

// Parses one trimmed, non-empty line into `step`. `p` serves only to report errors, while `args`
// reads what follows the command. On failure `step` may be partly filled, and the caller discards
// it.
bool ParseLine(std::string_view line, double previousTime, ScriptStep& step, std::string& message) {
  LineParser p(line, message);
  double time = 0;
  std::string_view rest = line;
  const std::string_view timeWord = NextWord(rest);
  if (!ParseNumber(timeWord, time)) {
    return p.Fail(Quoted(timeWord) + " is not a time in seconds (lines are \"<seconds> <command> ...\")");
  }
  if (time < 0) return p.Fail("the time " + Bounded(timeWord) + " is before the start of the run");
  // Equal times are allowed, and such steps keep their file order. ScriptPlayer depends on the
  // sorting, as it stops at the first step that is not yet due.
  if (time < previousTime) {
    std::ostringstream text;
    text << "the time " << Bounded(timeWord) << " goes back before the previous line's " << previousTime;
    return p.Fail(text.str());
  }
  step.time = time;
  const std::string command(NextWord(rest));
  // Made only after the command word is taken off, because the parser copies the view as it stands
  // now.
  LineParser args(rest, message);
  if (command.empty()) return p.Fail("missing command after the time (tap, down, move, up, drag or key)");
  if (command == "tap") {
    // Rest only looks and consumes nothing, so Point below still finds both coordinates.
    if (!args.Rest().empty() && args.Rest().front() == '@') {
      step.command = ScriptCommand::TapElement;
      // Everything after the @ is the name, inner spaces included, so there are no further
      // arguments to check with End.
      step.element = std::string(Trim(args.Rest().substr(1)));
      if (step.element.empty()) return p.Fail("tap @ needs the name of an interface element");
      return true;
    }
    step.command = ScriptCommand::Tap;
    return args.Point("x", "y", step.from) && args.End("tap <x> <y> or tap @Name");
  }
  if (command == "down" || command == "move" || command == "up") {
    step.command = command == "down" ? ScriptCommand::Down : command == "move" ? ScriptCommand::Move : ScriptCommand::Up;
    // The joined usage string is a temporary that lives until the end of the full expression, so
    // its c_str() stays valid during End.
    return args.Point("x", "y", step.from) && args.End((command + " <x> <y>").c_str());
  }
  if (command == "drag") {
    step.command = ScriptCommand::Drag;
    double duration = 0;
    if (!args.Point("x1", "y1", step.from) || !args.Point("x2", "y2", step.to) || !args.Number("duration", duration)) {
      return false;
    }
    // Zero is allowed: ScriptPlayer then moves straight to the end point on the frame after the
    // down.
    if (duration < 0) return p.Fail("the drag duration must be 0 or more seconds");
    step.duration = static_cast<float>(duration);
    return args.End("drag <x1> <y1> <x2> <y2> <duration>");
  }
  if (command == "key") {
    step.command = ScriptCommand::Key;
    // The whole remainder is the name, because key names such as "left shift" contain a space.
    const std::string name(args.Rest());
    if (name.empty()) return p.Fail("key needs a key name (for example \"space\" or \"a\")");
    step.key = KeyCodeFromName(name);
    if (step.key < 0) return p.Fail("unknown key " + Quoted(name));
    return true;
  }
  return p.Fail("unknown command " + Quoted(command) + " (expected tap, down, move, up, drag or key)");
}

}  // namespace

// `out` is refilled from scratch. After an error it still holds the steps before the bad line, so
// use it only when the result is true.
bool ParseInputScript(std::string_view text, std::string_view file, InputScript& out, std::string& error) {
  out.file = std::string(file);
  out.steps.clear();
  double previousTime = 0;
  int lineNumber = 0;
  while (!text.empty()) {
    // Counted before blank and comment lines are skipped, so that messages give the line number an
    // editor shows.
    ++lineNumber;
    const size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    // The comment is cut before anything is parsed, so an element name cannot contain "#".
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) continue;
    if (out.steps.size() >= kMaxScriptSteps) {
      error = std::string(file) + ":" + std::to_string(lineNumber) + ": more than " + std::to_string(kMaxScriptSteps) +
              " steps in one script";
      return false;
    }
    ScriptStep step;
    step.line = lineNumber;
    std::string message;
    if (!ParseLine(line, previousTime, step, message)) {
      error = std::string(file) + ":" + std::to_string(lineNumber) + ": " + message;
      return false;
    }
    // Only a step that parsed moves the lower limit for the next line's time.
    previousTime = step.time;
    out.steps.push_back(std::move(step));
  }
  return true;
}

bool LoadInputScript(const std::string& path, InputScript& out, std::string& error) {
  std::string text;
  // Without a size argument the reader's own default limit applies; the path then doubles as the
  // file name in messages.
  if (!ReadRegularFile(path, text, error)) return false;
  return ParseInputScript(text, path, out, error);
}

}  // namespace dash
