// Analytics: the event names, the one pair of controllers that lives for the run, and the reports
// of a fall and its restart on the game's own first level.
#include <gtest/gtest.h>

#include "engine/services/game_analytics_client.h"
#include "tests/game/flow_world.h"

namespace dash::test {
namespace {

using AnalyticsTest = FlowWorld;

// Start "Level" + n, completion and failure "Level1" + n, n being the level the app opened at + 1.
TEST_F(AnalyticsTest, EventNames) {
  struct Case {
    int loaded;
    const char* start;
    const char* end;
  };
  const Case cases[] = {{0, "Level1", "Level11"}, {2, "Level3", "Level13"}, {9, "Level10", "Level110"}};
  OpenTrace();
  StartLevels(1, 0);
  Reports expected = AnalyticsReports();
  for (const Case& c : cases) {
    Globals::LoadedLevel = c.loaded;
    EXPECT_EQ(ProgressAnalyticsController::StartName(), c.start);
    EXPECT_EQ(ProgressAnalyticsController::EndName(), c.end);
    ProgressAnalyticsController& progress = *ProgressAnalyticsController::Instance;
    AttributionController& attribution = *AttributionController::Instance;
    progress.OnLevelStart();
    progress.OnLevelComplete();
    progress.OnLevelFail();
    attribution.OnLevelStart();
    attribution.OnLevelComplete();
    attribution.OnLevelFail();
    const std::string start = c.start, end = c.end;
    expected.insert(expected.end(), {"progress start " + start, "progress complete " + end, "progress fail " + end,
                                     "attribution LevelStart", "attribution LevelComplete", "attribution LevelFail"});
  }
  EXPECT_EQ(AnalyticsReports(), expected);
}

// The first scene's pair lives on through scene loads; the copies in later scenes remove
// themselves (the analytics client is initialised all the same).
TEST_F(AnalyticsTest, OnePairSurvivesSceneLoads) {
  StartLevels(3, 0);
  AttributionController* attribution = AttributionController::Instance.Get();
  ProgressAnalyticsController* progress = ProgressAnalyticsController::Instance.Get();
  ASSERT_TRUE(attribution && progress);
  EXPECT_TRUE(engine.GetModule<GameAnalyticsClient>()->IsInitialized());
  for (int scene : {1, 2, 0}) {
    engine.LoadScene(scene);
    Step(2);
    EXPECT_EQ(AttributionController::Instance.Get(), attribution);
    EXPECT_EQ(ProgressAnalyticsController::Instance.Get(), progress);
    EXPECT_EQ(engine.FindObjectsOfType<AttributionController>(true).size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<ProgressAnalyticsController>(true).size(), 1u);
  }
}

// On the game's first level: a fall reports the failure, the retry button reports it again and
// reloads the level, which reports its start.
TEST_F(AnalyticsTest, FallThenRetryReportsTwice) {
  Globals::hasShownSplash = true;
  OpenTrace();
  Open();
  Tap("BeginPanel");
  Step(30);
  engine.FindObjectOfType<GameManager>()->RagdollDeath();
  RunFor(1.3f);  // the try-again panel fades in once the fall has been seen
  Tap("RetryButton");
  Step(2);
  EXPECT_EQ(AnalyticsReports(),
            (Reports{"progress start Level1", "attribution LevelStart", "progress fail Level11", "attribution LevelFail",
                     "progress fail Level11", "attribution LevelFail", "progress start Level1", "attribution LevelStart"}));
  EXPECT_EQ(TraceLines("scene").size(), 2u);
}

}  // namespace
}  // namespace dash::test
