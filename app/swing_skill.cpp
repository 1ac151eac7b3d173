#include "app/swing_skill.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace dash {

bool SwingSkill::VignetteShows() {
  for (const UiSystem::Node& node : ui.Nodes()) {
    const GameObject* object = node.object.Get();
    const Graphic* graphic = node.graphic.Get();
    if (!object || !graphic || object->Name() != kVignette || !object->ActiveInHierarchy()) continue;
    if (graphic->DisplayColor().a > 0.05f) return true;
  }
  return false;
}

bool SwingSkill::AheadOfRing(const Engine& engine, float& ahead) {
  const GameObject* runner = engine.FindByTag("Player");
  const Transform* ring = runner ? runner->GetTransform().Parent() : nullptr;
  if (!ring) return false;
  ahead = runner->GetTransform().Position().z - ring->Position().z;
  return true;
}

bool SwingSkill::Feed(Input& input, const Engine& engine) {
  const double now = engine.GetTime().unscaledTime;
  const UiSystem::Node* slider = nullptr;
  if (ui.FindElement(sliderName)) {
    for (const UiSystem::Node& node : ui.Nodes()) {
      if (node.object && node.object->Name() == sliderName && node.object->ActiveInHierarchy()) slider = &node;
    }
  }
  if (!slider) {
    if (holding) input.PointerUp(finger);
    holding = false;
    hanging = false;
    return false;
  }
  if (hanging && !holding && releasedAt >= 0 && now - releasedAt > kReleaseSeenSeconds) hanging = false;
  if (!hanging) {
    hanging = true;
    seenAt = now;
    releasedAt = -1;
    missing = std::uniform_real_distribution<float>(0, 1)(random) < missChance;
    aheadKnown = false;
  }
  // Passing under the ring, moving forward: the swing's fastest moment.
  float ahead = 0;
  const bool seen = AheadOfRing(engine, ahead);
  const bool throughTheBottom = seen && aheadKnown && lastAhead < 0 && ahead >= 0;
  aheadKnown = seen;
  lastAhead = ahead;
  if (now - seenAt < reactionSeconds) return true;
  const Rect& rect = slider->rect;
  if (!holding) {
    // The push end (value 1) for a good swing, the back end (value -1) for a miss.
    const float along = missing ? 0.04f : 0.96f;
    finger = {rect.min.x + rect.size.x * along, rect.Center().y};
    input.PointerDown(finger);
    holding = true;
    pressedAt = now;
    return true;
  }
  const bool pumped = now - pressedAt >= kPumpSeconds;
  const bool goodMoment = pumped && VignetteShows() && (throughTheBottom || !seen);
  if (missing || goodMoment || now - pressedAt > kGiveUpSeconds) {
    input.PointerUp(finger);
    holding = false;
    ++releases;
    releasedAt = now;
    seenAt = now + 1e9;  // nothing more on this hang, unless the slider stays (kReleaseSeenSeconds)
    return true;
  }
  // Keep the finger moving beyond the push end: the slider stays at 1 and the drag goes on.
  wiggle = 1 - wiggle;
  const float step = kWigglePixels * slider->unit.x;
  input.PointerMove({rect.Max().x + step * (1 + wiggle), finger.y});
  return true;
}

}  // namespace dash
