/*
 * Collects frame times after a warm-up and judges their median once, keeping that verdict until
 * Restart().
 */
#include "engine/render/frame_cost.h"

#include <algorithm>

namespace dash {

FrameCost::FrameCost(Settings settings) : settings(settings) {
  this->settings.skipFrames = std::max(this->settings.skipFrames, 0);
  this->settings.sampleFrames = std::max(this->settings.sampleFrames, 1);
  sample.reserve(static_cast<size_t>(this->settings.sampleFrames));
}

FrameCost::Verdict FrameCost::Add(double seconds) {
  if (verdict != Verdict::Undecided) return verdict;
  // With the defaults, frames 1 to 8 are dropped and the 20th brings the verdict.
  if (++seen <= settings.skipFrames) return verdict;
  sample.push_back(seconds);
  if (static_cast<int>(sample.size()) < settings.sampleFrames) return verdict;
  const auto middle = sample.begin() + static_cast<std::ptrdiff_t>(sample.size() / 2);
  // Only the middle element needs its sorted place; for 12 samples that is index 6, the upper of
  // the two middle values.
  std::nth_element(sample.begin(), middle, sample.end());
  median = *middle;
  verdict = median > settings.budgetSeconds ? Verdict::OverBudget : Verdict::WithinBudget;
  return verdict;
}

void FrameCost::Restart() {
  sample.clear();
  seen = 0;
  median = 0;
  verdict = Verdict::Undecided;
}

}  // namespace dash
