#include "app/timing_gate_skill.h"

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
    if (size.y < 4 * size.x || ScreenLook::Turn(*node.object) == 0) continue;
    pivot = Vec2(node.object->GetTransform().Position());
    length = size.y;
    return node.object.Get();
  }
  return nullptr;
}

bool TimingGateSkill::Wanted(Vec2 pivot, float length, float angle, const GameObject* needle) const {
  const float r = glm::radians(angle);
  const Vec2 at = pivot + Vec2(-std::sin(r), std::cos(r)) * (length * kLookAhead);
  Color colour;
  if (!ScreenLook::ColourAt(ui, at, colour, needle)) return false;
  return missing ? ScreenLook::IsRed(colour) : ScreenLook::IsGreen(colour);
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
    missing = misses.Next();
    return true;
  }
  // The needle's swing per frame; the tap lands one frame from now, its click the frame after.
  const float step = angle - lastAngle;
  lastAngle = angle;
  if (now - seenSince < kReactionSeconds || step == 0) return true;
  // Frames may come late (a slow window): the needle must stay in the zone for a few of them.
  bool inZone = true;
  for (int ahead = 1; ahead <= kFramesAhead && inZone; ++ahead) inZone = Wanted(pivot, length, angle + ahead * step, needle);
  if (inZone) {
    input.PointerDown(pivot);
    pressedAt = pivot;
    pressing = true;
    ++taps;
  }
  return true;
}

}  // namespace dash
