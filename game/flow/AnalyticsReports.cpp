/*
 * Each report looks up both controllers afresh and passes them to a lambda that calls the matching
 * handler on whichever is present, so a level with one controller still reports to that one.
 */
#include "game/flow/AnalyticsReports.h"

#include "engine/core/log.h"
#include "game/flow/AttributionController.h"
#include "game/flow/ProgressAnalyticsController.h"

namespace dash::AnalyticsReports {
namespace {

// Logging a missing controller does not end the call: `report` still runs and may get one or two
// null pointers, so each lambda must test both. With both missing, the log names the progress
// controller alone.
template <class Report>
void Send(const char* what, Report report) {
  ProgressAnalyticsController* progress = ProgressAnalyticsController::Instance.Get();
  AttributionController* attribution = AttributionController::Instance.Get();
  if (!progress || !attribution) {
    // Appended in place: GCC 12 takes a chain of + on temporaries here for a write out of bounds.
    std::string message = "level ";
    message += what;
    message += " not reported: the level data lacks ";
    message += !progress ? "a ProgressAnalyticsController" : "an AttributionController";
    Log::Error(message);
  }
  report(progress, attribution);
}

}  // namespace

void LevelStart() {
  Send("start", [](ProgressAnalyticsController* p, AttributionController* a) {
    if (p) p->OnLevelStart();
    if (a) a->OnLevelStart();
  });
}

void LevelComplete() {
  Send("completion", [](ProgressAnalyticsController* p, AttributionController* a) {
    if (p) p->OnLevelComplete();
    if (a) a->OnLevelComplete();
  });
}

void LevelFail() {
  Send("failure", [](ProgressAnalyticsController* p, AttributionController* a) {
    if (p) p->OnLevelFail();
    if (a) a->OnLevelFail();
  });
}

}  // namespace dash::AnalyticsReports
