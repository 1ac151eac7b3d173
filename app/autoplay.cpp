/*
 * Turns what the interface shows into the touches of one finger. On each call a pending press is
 * released first; otherwise the obstacle skills are asked in a fixed order, and the first to
 * return true ends the call. Only when none does is a menu control looked for, and it must stay
 * the same one for the reaction time before it is pressed.
 */
#include "app/autoplay.h"

#include "engine/core/engine.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"

namespace dash {

GameObject* Autoplayer::PressableControl(Vec2& centre) const {
  const auto& nodes = ui.Nodes();
  for (size_t i = nodes.size(); i-- > 0;) {
    GameObject* object = nodes[i].object.Get();
    if (!object || !object->ActiveInHierarchy()) continue;
    const Selectable* control = object->GetComponent<Selectable>();
    if (!control || !control->IsActiveAndEnabled() || !control->IsInteractable()) continue;
    if (buttons.Claims(*object)) continue;  // an obstacle's button: its skill decides
    const Vec2 at = nodes[i].rect.Center();
    // Only what is on top there counts: a control under a covering panel is not seen.
    GameObject* hit = ui.Raycast(at);
    // The hit may be a child of the control, such as its label.
    for (GameObject* o = hit; o; o = o->GetTransform().Parent() ? &o->GetTransform().Parent()->GetGameObject() : nullptr) {
      if (o == object) {
        centre = at;
        return object;
      }
    }
  }
  return nullptr;
}

void Autoplayer::Feed(Input& input, const Engine& engine) {
  const double now = engine.GetTime().unscaledTime;
  if (pressing) {
    input.PointerUp(pressedAt);
    pressing = false;
    restUntil = now + kPauseSeconds;
    return;
  }
  if (balance.Feed(input, engine) || gate.Feed(input, engine) || buttons.Feed(input, engine) ||
      climb.Feed(input, engine) || tapping.Feed(input, engine) ||
      swing.Feed(input, engine) || chase.Feed(input, engine)) {
    return;
  }
  if (now < restUntil) return;
  Vec2 centre;
  GameObject* control = PressableControl(centre);
  // A different control, or none, restarts the wait.
  if (control != seen.Get()) {
    seen = control;
    seenSince = now;
    return;
  }
  if (!control || now - seenSince < kReactionSeconds) return;
  input.PointerDown(centre);
  pressedAt = centre;
  pressing = true;
  seen = nullptr;
  ++taps;
}

}  // namespace dash
