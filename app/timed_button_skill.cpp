/*
 * Presses buttons that sit inside a radial timer. Feed pairs each visible ring with the button at
 * its centre, remembers the place in `timerPlaces`, and lets Track decide whether the ring is
 * still in the same window or has begun a new one. A window gets one miss draw and at most one
 * press, which is lifted on the next call. Claims reads the remembered places, which are never
 * dropped, so a control there stays claimed after its timer has gone.
 */
#include "app/timed_button_skill.h"

#include <algorithm>

#include "app/screen_look.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"

namespace dash {

namespace {

constexpr float kSamePlace = 12;  // screen pixels between centres that count as one place

}  // namespace

// The returned pointer goes into `windows` and holds only until that vector next changes, so Feed
// finishes with it before tracking another ring.
TimedButtonSkill::Window* TimedButtonSkill::Track(GameObject& timer, float fill, double now) {
  auto it = std::find_if(windows.begin(), windows.end(), [&](const Window& w) { return w.timer.Get() == &timer; });
  if (it == windows.end()) {
    windows.push_back(Window{&timer});
    it = windows.end() - 1;
    // Lies below any real fill, so the test below treats a timer's first sighting as a new window,
    // even at fill 0.
    it->lastFill = -1;
  }
  // Falling from 0.5 to 0.4 stays in the window; rising from 0.4 to 1 opens another with its own
  // wait and miss draw. The small margin ignores rounding.
  if (fill > it->lastFill + 1e-4f) {  // a timer that fills up again is a new window
    it->since = now;
    it->missing = misses.Next();
    it->pressed = false;
  }
  it->lastFill = fill;
  return &*it;
}

bool TimedButtonSkill::Claims(const GameObject& control) const {
  // Finds the control's own node first, because only the layout knows its place on the screen; a
  // control without a node is not claimed.
  for (const UiSystem::Node& node : ui.Nodes()) {
    if (node.object.Get() != &control) continue;
    const Vec2 centre = node.rect.Center();
    return std::any_of(timerPlaces.begin(), timerPlaces.end(),
                       [&](Vec2 place) { return glm::length(place - centre) < kSamePlace; });
  }
  return false;
}

bool TimedButtonSkill::Feed(Input& input, const Engine& engine) {
  if (pressing) {
    input.PointerUp(pressedAt);
    pressing = false;
    return true;
  }
  const double now = engine.GetTime().unscaledTime;
  const auto& nodes = ui.Nodes();
  // Forget the timers that went out of sight, so that their next showing is a new window.
  std::erase_if(windows, [](const Window& w) { return !w.timer || !w.timer->ActiveInHierarchy(); });
  for (const UiSystem::Node& ring : nodes) {
    const Image* timer = ScreenLook::VisibleImage(ring);
    // Radial images that take touches are passed over; the timer is expected to be mere decoration
    // around the button.
    if (!timer || timer->fillMethod != FillMethod::Radial || timer->raycastTarget) continue;
    const Vec2 centre = ring.rect.Center();
    // The button in the middle of the ring.
    const UiSystem::Node* button = nullptr;
    for (const UiSystem::Node& candidate : nodes) {
      const GameObject* object = candidate.object.Get();
      const Selectable* control = object ? object->GetComponent<Selectable>() : nullptr;
      if (!control || !object->ActiveInHierarchy() || glm::length(candidate.rect.Center() - centre) >= kSamePlace) continue;
      if (candidate.rect.size.x >= ring.rect.size.x) continue;  // a panel behind, not a button inside
      // No early exit: when several controls fit, the last in node order is kept.
      button = &candidate;
    }
    if (!button) continue;
    // Noted before the window is judged, so places are claimed even when the press is withheld.
    // Centres within kSamePlace share one entry, which stops the list growing every frame.
    if (std::none_of(timerPlaces.begin(), timerPlaces.end(), [&](Vec2 p) { return glm::length(p - centre) < kSamePlace; })) {
      timerPlaces.push_back(centre);
    }
    Window* window = Track(*ring.object, timer->FillAmount(), now);
    const Selectable* control = button->object->GetComponent<Selectable>();
    if (window->missing || window->pressed || now - window->since < kReactionSeconds || !control->IsInteractable()) {
      continue;
    }
    // Pressed only where the button is on top.
    const Vec2 at = button->rect.Center();
    GameObject* hit = ui.Raycast(at);
    bool onTop = false;
    // The ray may hit a child of the button, such as its label, so the hit's ancestors are
    // searched too. A null hit, or one outside the button, leaves the press for a later frame.
    for (const Transform* t = hit ? &hit->GetTransform() : nullptr; t && !onTop; t = t->Parent()) {
      onTop = &t->GetGameObject() == button->object.Get();
    }
    if (!onTop) continue;
    input.PointerDown(at);
    pressedAt = at;
    pressing = true;
    window->pressed = true;
    ++presses;
    // One finger, one press per call: other rings that are due wait until this one has been
    // lifted.
    return true;
  }
  return false;
}

}  // namespace dash
