/*
 * Passes each level event to two controllers through one shared helper. Send looks both up at the
 * time of the call and hands them to the event's lambda, which calls the matching method on those
 * that exist.
 */
#include "game/flow/AnalyticsReports.h"

#include "engine/core/log.h"
#include "game/flow/AttributionController.h"
#include "game/flow/ProgressAnalyticsController.h"

namespace dash::AnalyticsReports {
namespace {

template <class Report>
void Send(const char* what, Report report) {
  ProgressAnalyticsController* progress = ProgressAnalyticsController::Instance.Get();
  AttributionController* attribution = AttributionController::Instance.Get();
  if (!progress || !attribution) {
    Log::Error(std::string("level ") + what + " not reported: the level data lacks " +
               (!progress ? "a ProgressAnalyticsController" : "an AttributionController"));
  }
  // The report runs even after the error was logged, so one missing controller does not silence
  // the other; for that reason each lambda must test both pointers.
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
