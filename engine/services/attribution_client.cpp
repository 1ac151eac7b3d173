/*
 * Refuses unnamed events and records the others twice: in the engine's trace, then in the outbox
 * when there is one. The trace line is written even without an outbox, so it does not depend on
 * storage.
 */
#include "engine/services/attribution_client.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/analytics_outbox.h"

namespace dash {

AttributionClient::AttributionClient(Engine& engine, std::shared_ptr<AnalyticsOutbox> outbox)
    : engine(engine), outbox(std::move(outbox)) {}

void AttributionClient::TrackEvent(std::string_view identifier) {
  if (identifier.empty()) {
    Log::Error("analytics: an attribution event needs an identifier; the event is dropped");
    return;
  }
  engine.GetTrace().Write("analytics", {{"service", "attribution"}, {"event", identifier}});
  if (outbox) outbox->Append("attribution", {{"event", identifier}});
}

}  // namespace dash
