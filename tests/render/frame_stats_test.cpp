// Frame-rate figures: frames per second and the 99th percentile of frame times, per period and
// for the whole run.
#include <gtest/gtest.h>

#include "engine/render/frame_stats.h"

namespace dash::test {
namespace {

TEST(FrameStats, ReportsRateAndSlowFramesPerPeriodAndInTotal) {
  FrameStats stats;
  EXPECT_EQ(stats.TakePeriod(), "");
  // 99 frames of 10 ms and one of 50 ms: 100 frames in 1.04 s; the 99th percentile is 10 ms.
  for (int i = 0; i < 99; ++i) stats.Add(0.010);
  stats.Add(0.050);
  EXPECT_NEAR(stats.PeriodSeconds(), 1.04, 1e-9);
  EXPECT_EQ(stats.TakePeriod(), "fps 96.2, p99 10.1 ms");
  EXPECT_EQ(stats.PeriodSeconds(), 0);
  // A second period of 20 slow frames makes them more than 1 % of the whole run.
  for (int i = 0; i < 20; ++i) stats.Add(0.050);
  EXPECT_EQ(stats.TakePeriod(), "fps 20.0, p99 50.1 ms");
  EXPECT_EQ(stats.Frames(), 120);
  EXPECT_EQ(stats.Summary(), "120 frames in 2.0 s: 58.8 fps, p99 50.1 ms");
  // Frames longer than the histogram count in its last bucket; negative times as zero.
  stats.Add(10.0);
  stats.Add(-1.0);
  EXPECT_EQ(stats.Frames(), 122);
}

TEST(FrameStats, PeriodLineCarriesWhatTheFramesDrew) {
  FrameStats stats;
  stats.Add(0.016, DrawCounters{100, 30000, 540, 960});
  stats.Add(0.016, DrawCounters{200, 50000, 270, 480});
  // Means a frame, and the latest scene size.
  EXPECT_EQ(stats.TakePeriod(), "fps 62.5, p99 16.1 ms, 150 draws, 40.0k triangles, scene 270x480");
  stats.Add(0.016);
  EXPECT_EQ(stats.TakePeriod(), "fps 62.5, p99 16.1 ms");
}

TEST(FrameTimeWindow, MedianOfTheLatestFrames) {
  FrameTimeWindow window;
  EXPECT_EQ(window.Median(), 0);
  window.Add(0.030);
  window.Add(0.010);
  window.Add(0.020);
  EXPECT_FALSE(window.Full());
  EXPECT_DOUBLE_EQ(window.Median(), 0.020);
  // Full, then the oldest frames give way to new ones.
  for (int i = 0; i < FrameTimeWindow::kFrames; ++i) window.Add(0.005);
  EXPECT_TRUE(window.Full());
  EXPECT_DOUBLE_EQ(window.Median(), 0.005);
  window.Clear();
  EXPECT_FALSE(window.Full());
  EXPECT_EQ(window.Median(), 0);
}

}  // namespace
}  // namespace dash::test
