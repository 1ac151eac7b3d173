/*
 * Turns the level events into named events for the attribution client, with Awake settling which
 * instance is the shared one and Track being the single way out to the client.
 */
#include "game/flow/AttributionController.h"

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "game/flow/SingleInstance.h"
#include "engine/services/attribution_client.h"

namespace dash {

Ref<AttributionController> AttributionController::Instance;

void AttributionController::Awake() {
  ClaimSingleInstance(Instance, *this);
}

void AttributionController::Track(std::string_view identifier) {
  // The client is looked up for each event; in an engine without that module the event is dropped
  // without a log line.
  if (AttributionClient* client = GetEngine().GetModule<AttributionClient>()) client->TrackEvent(identifier);
}

void AttributionController::OnLevelStart() { Track("LevelStart"); }
void AttributionController::OnLevelComplete() { Track("LevelComplete"); }
void AttributionController::OnLevelFail() { Track("LevelFail"); }

REGISTER_COMPONENT(AttributionController) {
  type.Operation("OnLevelStart", &AttributionController::OnLevelStart)
      .Operation("OnLevelComplete", &AttributionController::OnLevelComplete)
      .Operation("OnLevelFail", &AttributionController::OnLevelFail);
}

}  // namespace dash
