// Frame-rate figures for --fps and the render benchmark: frames per second and the 99th percentile
// of frame times, per reporting period and for the whole run, with what the frames drew (draw
// calls, triangles, the 3D scene's resolution). Frame times go into histograms of 0.1 ms buckets
// (up to 250 ms, longer ones count in the last), so recording allocates nothing and a run of any
// length keeps the same few kilobytes.
//
// FrameTimeWindow is the measurement the picture's cost is chosen by (scene_resolution.h): the median
// time of the last few frames' work.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace dash {

// What the renderer drew in one frame.
struct DrawCounters {
  int drawCalls = 0;
  int64_t triangles = 0;
  int sceneWidth = 0, sceneHeight = 0;  // pixels the 3D scene was drawn at (0: no camera)
};

class FrameStats {
 public:
  static constexpr double kBucketSeconds = 0.0001;
  static constexpr int kBuckets = 2500;

  // Records one frame that took `seconds`.
  void Add(double seconds);
  // The same, with what it drew.
  void Add(double seconds, const DrawCounters& drawn);
  // The current period's line ("fps 59.9, p99 17.8 ms") and a new period; "" when it has no frames.
  // With draw counters, their means a frame and the latest scene size follow ("fps 59.9, p99
  // 17.8 ms, 212 draws, 38.4k triangles, scene 270x480").
  std::string TakePeriod();
  // The whole run's line ("1200 frames in 20.0 s: 60.0 fps, p99 17.9 ms").
  std::string Summary() const;

  double PeriodSeconds() const { return period.seconds; }
  double Fps() const { return total.Fps(); }
  double P99Milliseconds() const { return total.Percentile(0.99) * 1000; }
  int64_t Frames() const { return total.frames; }

 private:
  struct Histogram {
    std::array<uint32_t, kBuckets> counts{};
    int64_t frames = 0;
    double seconds = 0;
    void Add(double s);
    double Fps() const { return seconds > 0 ? static_cast<double>(frames) / seconds : 0; }
    // The upper edge of the bucket holding the fraction `q` of the frames (seconds).
    double Percentile(double q) const;
  };
  Histogram period, total;
  int64_t drawnFrames = 0, drawCalls = 0, triangles = 0;  // this period's
  DrawCounters latest;
};

// The frame times of the latest `kFrames` frames, for choices that follow how long frames take to
// make. Fixed storage: adding allocates nothing.
class FrameTimeWindow {
 public:
  static constexpr int kFrames = 30;

  void Add(double seconds);
  bool Full() const { return count == kFrames; }
  // The median of the frames held (seconds; 0 when empty).
  double Median() const;
  // Starts again (after a change that makes the frames before it say nothing).
  void Clear() { count = next = 0; }

 private:
  std::array<double, kFrames> seconds{};
  int count = 0, next = 0;
};

}  // namespace dash
