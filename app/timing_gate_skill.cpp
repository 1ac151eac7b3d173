/*
 * Taps when a swinging needle is about to stand over a zone of the wanted colour. Needle finds the
 * hand by its shape; on first sight Feed draws whether to miss and has FindTarget scan the dial
 * once through Wanted, keeping a target angle and tolerance for as long as that needle is watched.
 * Later frames only compare the predicted angle with them. Feed returns true while a needle is in
 * view, tap or no tap.
 */
#include "app/timing_gate_skill.h"

#include <algorithm>
#include <cmath>

#include "app/screen_look.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"

namespace dash {

GameObject* TimingGateSkill::Needle(Vec2& pivot, float& length) const {
  for (const UiSystem::Node& node : ui.Nodes()) {
    const Image* image = ScreenLook::VisibleImage(node);
    if (!image || image->fillMethod == FillMethod::Radial || image->raycastTarget) continue;
    const Vec2 size = node.rect.size;
    // A needle is at least four times as tall as it is wide and is tilted; upright strips are
    // taken for ordinary decoration.
    if (size.y < 4 * size.x || ScreenLook::Turn(*node.object) == 0) continue;
    pivot = Vec2(node.object->GetTransform().Position());
    length = size.y;
    return node.object.Get();
  }
  return nullptr;
}

bool TimingGateSkill::Wanted(Vec2 pivot, float length, float angle, const GameObject* needle) const {
  const float r = glm::radians(angle);
  // Angle 0 points up and positive angles turn counter-clockwise, so 90 points left. The needle is
  // left out of the lookup, as it would hide the dial beneath it.
  const Vec2 at = pivot + Vec2(-std::sin(r), std::cos(r)) * (length * kLookAhead);
  Color colour;
  if (!ScreenLook::ColourAt(ui, at, colour, needle)) return false;
  return missing ? ScreenLook::IsRed(colour) : ScreenLook::IsGreen(colour);
}

bool TimingGateSkill::FindTarget(Vec2 pivot, float length, const GameObject* needle) {
  // Scan the dial a degree at a time for the zones of the wanted colour; aim at the widest one's
  // middle.
  float bestFrom = 0, bestWidth = 0, runFrom = 0;
  bool inRun = false;
  // The extra step at 91 is never wanted and serves to close a zone that reaches 90.
  for (int a = -90; a <= 91; ++a) {
    const bool wanted = a <= 90 && Wanted(pivot, length, static_cast<float>(a), needle);
    if (wanted && !inRun) runFrom = static_cast<float>(a);
    if (!wanted && inRun && static_cast<float>(a) - runFrom > bestWidth) {
      bestFrom = runFrom;
      bestWidth = static_cast<float>(a) - runFrom;
    }
    inRun = wanted;
  }
  // A zone from 10 to 29 closes at 30 with width 20, giving target 19.5 and tolerance about 6.7. A
  // single degree gives that degree and the minimum of 1.5. Of equally wide zones the first stays.
  target = bestFrom + (bestWidth - 1) / 2;
  tolerance = std::max(1.5f, bestWidth / 3);
  return bestWidth > 0;
}

bool TimingGateSkill::Feed(Input& input, const Engine& engine) {
  if (pressing) {
    input.PointerUp(pressedAt);
    pressing = false;
    return true;
  }
  Vec2 pivot;
  float length = 0;
  GameObject* needle = Needle(pivot, length);
  if (!needle) {
    watched = nullptr;
    return false;
  }
  const double now = engine.GetTime().unscaledTime;
  const float angle = ScreenLook::Turn(*needle);
  if (needle != watched.Get()) {
    watched = needle;
    seenSince = now;
    lastAngle = angle;
    // Must be drawn before the scan, because Wanted looks for red or green according to it.
    missing = misses.Next();
    hasTarget = FindTarget(pivot, length, needle);
    return true;
  }
  // The needle's swing over the last frame; the tap's click lands one frame from now, when the
  // needle has swung about as far again.
  const float step = angle - lastAngle;
  lastAngle = angle;
  // A needle that did not move gives no basis for a prediction, so nothing is tapped that frame.
  if (!hasTarget || now - seenSince < kReactionSeconds || step == 0) return true;
  // Moving from 7 to 10 predicts 13, and 13 is what must lie within the tolerance of the target.
  if (std::fabs(angle + step - target) <= tolerance) {
    input.PointerDown(pivot);
    pressedAt = pivot;
    pressing = true;
    ++taps;
  }
  return true;
}

}  // namespace dash
