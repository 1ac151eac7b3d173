/*
 * Alternates presses and releases on the tap button while the interface shows it. The button's
 * appearance, or the end of the retry wait after a given-up try, draws hit or miss anew and
 * restarts the tap count and the reaction delay.
 */
#include "app/fast_tap_skill.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace dash {

bool FastTapSkill::Feed(Input& input, const Engine& engine) {
  const double now = engine.GetTime().unscaledTime;
  if (pressing) {
    input.PointerUp(pressedAt);
    pressing = false;
    return true;
  }
  Vec2 centre;
  if (!ui.LocateElement(kButton, centre)) {
    onScreen = false;
    return false;
  }
  const bool gaveUp = missing && tapsThisTime >= kTapsBeforeMiss;
  if (!onScreen || (gaveUp && now - lastTapAt >= kRetrySeconds)) {
    onScreen = true;
    missing = std::uniform_real_distribution<float>(0, 1)(random) < missChance;
    tapsThisTime = 0;
    nextTapAt = now + kReactionSeconds;
  } else if (gaveUp) {
    return true;
  }
  if (now < nextTapAt) return true;
  input.PointerDown(centre);
  pressedAt = centre;
  pressing = true;
  // Counted from the press, so the release does not lengthen the interval.
  nextTapAt = now + kTapInterval;
  lastTapAt = now;
  ++tapsThisTime;
  ++taps;
  return true;
}

}  // namespace dash
