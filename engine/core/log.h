// The log: info and error lines to standard error and, while a trace is open, as "log" trace lines.
#pragma once

#include <functional>
#include <string_view>

namespace dash {

enum class LogLevel { Info, Error };

namespace Log {

void Info(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);
// "True" / "False", as the game's diagnostic lines print booleans.
const char* Bool(bool value);

// Standard-error echo can be silenced (benchmarks, noisy tests); trace lines are written regardless.
void SetEcho(bool echo);
// Extra observer of every line (tests); pass nullptr to remove.
void SetObserver(std::function<void(LogLevel, std::string_view)> observer);

}  // namespace Log
}  // namespace dash
