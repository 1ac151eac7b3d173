// The three level reports as the game sends them: the progress-analytics controller first, the
// attribution controller second. A controller missing from the level data is logged, not fatal.
#pragma once

namespace dash::AnalyticsReports {

void LevelStart();
void LevelComplete();
void LevelFail();

}  // namespace dash::AnalyticsReports
