// The game-analytics client: progression events with a status (start, complete, fail) and one
// name ("Level3", "Level13"). Each event becomes an outbox line {"service": "progress",
// "payload": {"status": ..., "name": ...}} and an "analytics" trace line {"service": "progress",
// "status": ..., "name": ...}. Nothing is awaited. Game code reaches it with
// engine.GetModule<GameAnalyticsClient>().
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/module.h"

namespace dash {

class AnalyticsOutbox;
class Engine;

enum class ProgressionStatus { Start, Complete, Fail };

// "start", "complete", "fail".
std::string_view ProgressionStatusName(ProgressionStatus status);

class GameAnalyticsClient : public EngineModule {
 public:
  GameAnalyticsClient(Engine& engine, std::shared_ptr<AnalyticsOutbox> outbox);

  // May be called any number of times (the game calls it on every controller creation). Events
  // sent before the first call are kept all the same.
  void Initialize();
  bool IsInitialized() const { return initialized; }
  // An empty name or a status outside the three is refused with an error.
  void ProgressionEvent(ProgressionStatus status, std::string_view name);

  // The outbox the events go to (shared with the other analytics client); may be null.
  AnalyticsOutbox* Outbox() const { return outbox.get(); }

 private:
  Engine& engine;
  std::shared_ptr<AnalyticsOutbox> outbox;
  bool initialized = false;
};

}  // namespace dash
