// The soak: the built-in player plays 1,000 levels of the random phase headless, with resident
// memory sampled from start to end. Bound: after the first 50 levels (caches filled, every scene
// seen), resident memory grows by at most 8 MiB over the remaining 950.
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "tests/game/game_world.h"

namespace dash::test {
namespace {

constexpr int kLevels = 1000;
constexpr int kWarmUpLevels = 50;
constexpr double kGrowthBoundMiB = 8;

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

class SoakTest : public GameWorld {};

TEST_F(SoakTest, AThousandRandomLevelsInBoundedMemory) {
  Install();
  Store().SetInt("StartLoadingRandomLevels", 1);
  Store().SetInt("lastLevel", 3);
  std::string error;
  ASSERT_TRUE(levels.Open(DASH_LEVELS_DIR, error)) << error;
  engine.SetSceneSource(&levels);
  InstallAutoplay(engine, 0, 11);
  engine.LoadScene(0);

  const Scene* current = nullptr;
  int levelsPlayed = -1;  // the first scene load is the start, not a level played
  double atWarmUp = 0, highest = 0;
  // A designed level takes the player one to two minutes, with its retries a few; ten minutes in one
  // level means the player is stuck there.
  constexpr int64_t kStuckFrames = 10 * 60 * 60;
  int64_t levelStart = 0;
  for (int64_t frame = 0; levelsPlayed < kLevels; ++frame) {
    ASSERT_LT(frame - levelStart, kStuckFrames) << "stuck in level " << levelsPlayed + 1 << " (scene "
                                                << engine.ActiveScene().BuildIndex() << ")";
    engine.Frame(kFrame);
    if (&engine.ActiveScene() == current) continue;
    current = &engine.ActiveScene();
    levelStart = frame;
    ++levelsPlayed;
    if (levelsPlayed == kWarmUpLevels) atWarmUp = ResidentMiB();
    if (levelsPlayed > kWarmUpLevels && levelsPlayed % 10 == 0) highest = std::max(highest, ResidentMiB());
  }
  EXPECT_GE(Store().GetInt("lastLevelFakeName"), 10 + kLevels);
  RecordProperty("resident_MiB_after_warm_up", std::to_string(atWarmUp));
  RecordProperty("resident_MiB_highest", std::to_string(highest));
  std::printf("resident memory: %.1f MiB after %d levels, at most %.1f MiB up to %d\n", atWarmUp, kWarmUpLevels,
              highest, kLevels);
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer keeps freed memory in quarantine (256 MiB by default): resident memory says
  // nothing about leaks there, and its leak check at exit does.
  std::printf("resident memory bound not checked under AddressSanitizer\n");
#else
  EXPECT_LE(highest - atWarmUp, kGrowthBoundMiB);
#endif
}

}  // namespace
}  // namespace dash::test
