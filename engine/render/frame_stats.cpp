/*
 * Each frame time is added to two histograms: TakePeriod prints and empties one, Summary reads the
 * other for the whole run. Draw counters are summed for the period alone. Percentiles come from
 * bucket edges, while the mean rate uses the exact sum of seconds. FrameTimeWindow stands apart, a
 * ring of recent times with a median.
 */
#include "engine/render/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dash {

void FrameStats::Histogram::Add(double s) {
  s = std::max(s, 0.0);
  // Capped while still a double, since casting a value too large for int is undefined: 0.3 s gives
  // 3000, held to bucket 2499.
  const auto bucket = static_cast<int>(std::min<double>(std::floor(s / kBucketSeconds), kBuckets - 1));
  ++counts[static_cast<size_t>(bucket)];
  ++frames;
  seconds += s;
}

double FrameStats::Histogram::Percentile(double q) const {
  if (frames == 0) return 0;
  // A rank, rounded up: of 150 frames, q = 0.99 gives 148.5, so the 149th shortest.
  const auto wanted = static_cast<int64_t>(std::ceil(q * static_cast<double>(frames)));
  int64_t seen = 0;
  for (int i = 0; i < kBuckets; ++i) {
    seen += counts[static_cast<size_t>(i)];
    if (seen >= wanted) return (i + 1) * kBucketSeconds;
  }
  return kBuckets * kBucketSeconds;
}

void FrameStats::Add(double seconds) {
  period.Add(seconds);
  total.Add(seconds);
}

void FrameStats::Add(double seconds, const DrawCounters& drawn) {
  Add(seconds);
  ++drawnFrames;
  drawCalls += drawn.drawCalls;
  triangles += drawn.triangles;
  latest = drawn;
}

std::string FrameStats::TakePeriod() {
  if (period.frames == 0) return {};
  char line[192];
  int n = std::snprintf(line, sizeof line, "fps %.1f, p99 %.1f ms", period.Fps(), period.Percentile(0.99) * 1000);
  if (drawnFrames > 0) {
    const double frames = static_cast<double>(drawnFrames);
    std::snprintf(line + n, sizeof line - static_cast<size_t>(n), ", %.0f draws, %.1fk triangles, scene %dx%d",
                  static_cast<double>(drawCalls) / frames, static_cast<double>(triangles) / frames / 1000,
                  latest.sceneWidth, latest.sceneHeight);
  }
  period = Histogram{};
  drawnFrames = drawCalls = triangles = 0;
  return line;
}

std::string FrameStats::Summary() const {
  char line[128];
  std::snprintf(line, sizeof line, "%lld frames in %.1f s: %.1f fps, p99 %.1f ms", static_cast<long long>(total.frames),
                total.seconds, total.Fps(), total.Percentile(0.99) * 1000);
  return line;
}

void FrameTimeWindow::Add(double s) {
  seconds[static_cast<size_t>(next)] = s;
  next = (next + 1) % kFrames;
  // Until the ring is full the times fill slots 0 to count - 1, the range Median reads.
  count = std::min(count + 1, kFrames);
}

double FrameTimeWindow::Median() const {
  if (count == 0) return 0;
  // A copy, because nth_element reorders what Add overwrites oldest first.
  std::array<double, kFrames> sorted = seconds;
  const auto end = sorted.begin() + count;
  const auto middle = sorted.begin() + count / 2;
  std::nth_element(sorted.begin(), middle, end);
  return *middle;
}

}  // namespace dash
