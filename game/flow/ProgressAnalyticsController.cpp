/*
 * Turns the three level operations into progression events, named from Globals::LoadedLevel as it
 * stands at the call. The analytics client is looked up anew for each event, and without one the
 * event is dropped silently. LoadedLevel must therefore still hold the level being reported when
 * an operation runs.
 */
#include "game/flow/ProgressAnalyticsController.h"

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "game/flow/SingleInstance.h"
#include "engine/services/game_analytics_client.h"
#include "game/flow/Globals.h"

namespace dash {

Ref<ProgressAnalyticsController> ProgressAnalyticsController::Instance;

void ProgressAnalyticsController::Awake() {
  ClaimSingleInstance(Instance, *this);
  // Every copy initialises the client, also one that is about to go.
  if (GameAnalyticsClient* client = GetEngine().GetModule<GameAnalyticsClient>()) client->Initialize();
}

// The number is joined as text: LoadedLevel 4 gives "Level5" here and "Level15" in EndName.
std::string ProgressAnalyticsController::StartName() { return "Level" + std::to_string(Globals::LoadedLevel + 1); }
std::string ProgressAnalyticsController::EndName() { return "Level1" + std::to_string(Globals::LoadedLevel + 1); }

void ProgressAnalyticsController::Send(ProgressionStatus status, const std::string& name) {
  if (GameAnalyticsClient* client = GetEngine().GetModule<GameAnalyticsClient>()) client->ProgressionEvent(status, name);
}

void ProgressAnalyticsController::OnLevelStart() {
  Send(ProgressionStatus::Start, StartName());
}
// Completion and failure send the same name, so only the status tells them apart.
void ProgressAnalyticsController::OnLevelComplete() {
  Send(ProgressionStatus::Complete, EndName());
}
void ProgressAnalyticsController::OnLevelFail() {
  Send(ProgressionStatus::Fail, EndName());
}

REGISTER_COMPONENT(ProgressAnalyticsController) {
  type.Operation("OnLevelStart", &ProgressAnalyticsController::OnLevelStart)
      .Operation("OnLevelComplete", &ProgressAnalyticsController::OnLevelComplete)
      .Operation("OnLevelFail", &ProgressAnalyticsController::OnLevelFail);
}

}  // namespace dash
