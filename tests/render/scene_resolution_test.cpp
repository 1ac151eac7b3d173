// The 3D scene's resolution chosen by frame time: down at once when frames are slow, up only
// after a run of fast ones (and later after a step down), never above the ceiling, fixed when forced.
#include <gtest/gtest.h>

#include "engine/render/scene_resolution.h"

namespace dash::test {
namespace {

constexpr double kBudget = 1.0 / 60;

// Feeds `windows` whole windows of frames that each took `seconds`; returns the scale after them.
float Feed(SceneResolution& resolution, double seconds, int windows) {
  float scale = resolution.Scale();
  for (int i = 0; i < windows * FrameTimeWindow::kFrames; ++i) scale = resolution.Add(seconds);
  return scale;
}

TEST(SceneResolution, StepsDownWhenSlowAndBackUpOnlyAfterLastingFastFrames) {
  SceneResolution resolution(kBudget);
  EXPECT_FLOAT_EQ(resolution.Scale(), 1);
  EXPECT_FLOAT_EQ(Feed(resolution, 0.012, 10), 1);  // 72 % of the budget: no change either way
  EXPECT_FLOAT_EQ(Feed(resolution, 0.020, 1), 0.75f);
  EXPECT_FLOAT_EQ(Feed(resolution, 0.020, 1), 0.5f);
  EXPECT_FLOAT_EQ(Feed(resolution, 0.030, 3), 0.5f);  // the smallest step
  // Fast frames right after a step down: the step back up waits out the calm windows.
  EXPECT_FLOAT_EQ(Feed(resolution, 0.004, SceneResolution::kCalmWindows - 1), 0.5f);
  EXPECT_FLOAT_EQ(Feed(resolution, 0.004, 1), 0.75f);
  // Then one step per run of fast windows; one window in between that is not fast starts it again.
  EXPECT_FLOAT_EQ(Feed(resolution, 0.004, SceneResolution::kFastWindows - 1), 0.75f);
  EXPECT_FLOAT_EQ(Feed(resolution, 0.010, 1), 0.75f);
  EXPECT_FLOAT_EQ(Feed(resolution, 0.004, SceneResolution::kFastWindows - 1), 0.75f);
  EXPECT_FLOAT_EQ(Feed(resolution, 0.004, 1), 1);
  EXPECT_FALSE(resolution.Forced());
}

TEST(SceneResolution, MedianIgnoresSingleSlowFrames) {
  SceneResolution resolution(kBudget);
  // A hitch in a window (a level loading) does not make the device slow.
  for (int w = 0; w < 5; ++w) {
    for (int i = 0; i < FrameTimeWindow::kFrames; ++i) resolution.Add(i < 5 ? 0.200 : 0.008);
  }
  EXPECT_FLOAT_EQ(resolution.Scale(), 1);
}

TEST(SceneResolution, CeilingAndForcedScale) {
  SceneResolution software(kBudget, 0.5f);
  EXPECT_FLOAT_EQ(software.Scale(), 0.5f);
  EXPECT_FLOAT_EQ(Feed(software, 0.001, 60), 0.5f);  // however fast, never above the ceiling

  SceneResolution forced(kBudget);
  forced.Force(0.6f);
  EXPECT_TRUE(forced.Forced());
  EXPECT_FLOAT_EQ(Feed(forced, 0.050, 5), 0.6f);
  forced.Force(0.1f);
  EXPECT_FLOAT_EQ(forced.Scale(), 0.25f);  // clamped
  forced.Force(0);
  EXPECT_FALSE(forced.Forced());
  EXPECT_FLOAT_EQ(forced.Scale(), 1);
}

}  // namespace
}  // namespace dash::test
