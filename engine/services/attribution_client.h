// The attribution service client: tracks named events ("LevelStart", "LevelComplete",
// "LevelFail"). Each event becomes an outbox line {"service": "attribution", "payload":
// {"event": <identifier>}} and an "analytics" trace line {"service": "attribution", "event": ...}.
// Nothing is awaited. Game code reaches it with engine.GetModule<AttributionClient>().
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/module.h"

namespace dash {

class AnalyticsOutbox;
class Engine;

class AttributionClient : public EngineModule {
 public:
  AttributionClient(Engine& engine, std::shared_ptr<AnalyticsOutbox> outbox);

  // An empty identifier is refused with an error.
  void TrackEvent(std::string_view identifier);

  // The outbox the events go to (shared with the other analytics client); may be null.
  AnalyticsOutbox* Outbox() const { return outbox.get(); }

 private:
  Engine& engine;
  std::shared_ptr<AnalyticsOutbox> outbox;
};

}  // namespace dash
