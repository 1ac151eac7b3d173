// Frame-rate figures for --fps and the render benchmark: frames per second and the 99th percentile
// of frame times, per reporting period and for the whole run. Frame times go into histograms of
// 0.1 ms buckets (up to 250 ms, longer ones count in the last), so recording allocates nothing and
// a run of any length keeps the same few kilobytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace dash {

class FrameStats {
 public:
  static constexpr double kBucketSeconds = 0.0001;
  static constexpr int kBuckets = 2500;

  // Records one frame that took `seconds`.
  void Add(double seconds);
  // The current period's line ("fps 59.9, p99 17.8 ms") and a new period; "" when it has no frames.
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
};

}  // namespace dash
