/*
 * Turns a status and a name into a progression event, written to the engine's trace and then
 * queued in the outbox if there is one. Both records use the text from ProgressionStatusName, so
 * they agree on the status.
 */
#include "engine/services/game_analytics_client.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/analytics_outbox.h"

namespace dash {

std::string_view ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
  }
  // Reached by a value cast from outside the enum, such as 7; the empty result is what makes
  // ProgressionEvent refuse it.
  return {};
}

GameAnalyticsClient::GameAnalyticsClient(Engine& engine, std::shared_ptr<AnalyticsOutbox> outbox)
    : engine(engine), outbox(std::move(outbox)) {}

void GameAnalyticsClient::Initialize() { initialized = true; }

void GameAnalyticsClient::ProgressionEvent(ProgressionStatus status, std::string_view name) {
  const std::string_view statusName = ProgressionStatusName(status);
  if (statusName.empty() || name.empty()) {
    Log::Error("analytics: a progression event needs a status (start, complete, fail) and a name; the event is dropped");
    return;
  }
  engine.GetTrace().Write("analytics", {{"service", "progress"}, {"status", statusName}, {"name", name}});
  if (outbox) outbox->Append("progress", {{"status", statusName}, {"name", name}});
}

}  // namespace dash
