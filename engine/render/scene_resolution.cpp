/*
 * Turns frame times into a scene scale: Add fills a window, compares its median with the budget
 * and moves step, which Scale reads unless a scale is forced.
 */
#include "engine/render/scene_resolution.h"

#include <algorithm>
#include <iterator>

namespace dash {

SceneResolution::SceneResolution(double budgetSeconds, float ceiling) : budget(budgetSeconds) {
  // The largest step that is not above the ceiling (the smallest step when all are).
  top = static_cast<int>(std::size(kSteps)) - 1;
  // Steps run from large to small, so the first fit is the largest: a ceiling of 0.6 gives 0.5.
  for (int i = 0; i < static_cast<int>(std::size(kSteps)); ++i) {
    if (kSteps[i] <= ceiling + 1e-6f) {
      top = i;
      break;
    }
  }
  step = top;
}

// Leaves step and calmWindows alone, so lifting the force resumes at the earlier scale.
void SceneResolution::Force(float scale) {
  forced = scale > 0 ? std::clamp(scale, 0.25f, 1.0f) : 0;
  window.Clear();
  fastWindows = 0;
}

float SceneResolution::Add(double workSeconds) {
  if (forced > 0) return forced;
  window.Add(workSeconds);
  if (!window.Full()) return Scale();
  const double median = window.Median();
  window.Clear();
  calmWindows = std::max(calmWindows - 1, 0);
  const int lowest = static_cast<int>(std::size(kSteps)) - 1;
  // With a budget of 1/60 s, medians above about 14.2 ms step down and those below 6.7 ms count as
  // fast.
  if (median > budget * kSlowShare) {
    fastWindows = 0;
    calmWindows = kCalmWindows;
    if (step < lowest) ++step;
  } else if (median < budget * kFastShare && step > top) {
    if (++fastWindows >= kFastWindows && calmWindows == 0) {
      --step;
      fastWindows = 0;
    }
  } else {
    fastWindows = 0;
  }
  return Scale();
}

}  // namespace dash
