/*
 * Sends each log line through Write, which passes it on to up to three places in turn: standard
 * error, the current engine's open trace and the observer. Info and Error only choose the level.
 * The echo flag and the observer are process-wide state, and echo affects standard error alone.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <string>

#include "engine/core/engine.h"

namespace dash::Log {
namespace {
bool echo = true;
std::function<void(LogLevel, std::string_view)>& Observer() {
  static std::function<void(LogLevel, std::string_view)> observer;
  return observer;
}
}  // namespace

void Write(LogLevel level, std::string_view text) {
  const char* levelName = level == LogLevel::Error ? "error" : "info";
  // A string_view need not end in a null character, so the precision gives its length.
  if (echo) std::fprintf(stderr, "[%s] %.*s\n", levelName, static_cast<int>(text.size()), text.data());
  if (Engine* engine = Engine::Current(); engine && engine->GetTrace().IsOpen()) {
    engine->GetTrace().Write("log", {{"level", levelName}, {"text", std::string(text)}});
  }
  if (Observer()) Observer()(level, text);
}

void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }
const char* Bool(bool value) { return value ? "True" : "False"; }
void SetEcho(bool value) { echo = value; }
void SetObserver(std::function<void(LogLevel, std::string_view)> observer) { Observer() = std::move(observer); }

}  // namespace dash::Log
