// Behaviour and registration of the interactive elements: Selectable, Button, Slider, PointerEvents.
#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/data/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/slider.h"

namespace dash {

bool Selectable::IsInteractable() const { return interactable && groupInteractable && IsActiveAndEnabled(); }

// Disabled wins over pressed, so an element switched off while held shows disabledTint at once,
// although pressed stays true until the pointer lifts.
Color Selectable::CurrentTint() const {
  if (!interactable || !groupInteractable) return disabledTint;
  return pressed ? pressedTint : Color{};
}

// A press that begins while the element is not interactable leaves pressed false; the slider's
// handlers test that flag and ignore the rest of the gesture.
void Selectable::OnPointerDown(const PointerEventData&) { pressed = IsInteractable(); }
void Selectable::OnPointerUp(const PointerEventData&) { pressed = false; }

// Tested again at the click, because the button may have been switched off between press and
// release.
void Button::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  // The click sounds first: the calls may load another scene.
  if (!clickSound.empty()) PlaySound(GetEngine(), clickSound);
  onClick.Invoke();
}

// The limits are sorted because minValue may exceed maxValue and std::clamp needs low <= high. NaN
// would pass through std::clamp, so non-finite input becomes the low limit. With limits 0 and 10
// and wholeNumbers, 3.6 gives 4 and 12.3 gives 10.
float Slider::Clamp(float v) const {
  const float low = std::min(minValue, maxValue);
  const float high = std::max(minValue, maxValue);
  if (!std::isfinite(v)) v = low;
  v = std::clamp(v, low, high);
  return wholeNumbers ? std::round(v) : v;
}

// Compares after clamping: at the top of a 0 to 1 slider, SetValue(5) runs no callback. The value
// is stored before the calls run, so they read the new one, and setting the same value again from
// a callback ends here.
void Slider::SetValue(float newValue) {
  const float clamped = Clamp(newValue);
  if (clamped == value) return;
  value = clamped;
  onValueChanged.Invoke(value);
}

float Slider::NormalizedValue() const {
  // Equal limits would divide by zero. Reversed limits work: from 10 to 0, the value 2 gives -8 /
  // -10 = 0.8.
  return maxValue == minValue ? 0 : Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, Clamp01(t))); }

void Slider::FollowPointer(Vec2 position) {
  const Rect& area = ScreenRect();
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const float span = horizontal ? area.size.x : area.size.y;
  // The rectangle has no size until a layout has set it, and the division below needs a positive
  // span.
  if (span <= 0) return;
  float t = horizontal ? (position.x - area.min.x) / span : (position.y - area.min.y) / span;
  // Positions grow rightwards and upwards, so the two opposite directions are mirrored. With the
  // area starting at x = 100 and 400 wide, a pointer at 200 gives 0.25, or 0.75 for RightToLeft.
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (pressed) FollowPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (!pressed || !IsInteractable()) return;
  // Moves the value first, so onValueChanged runs before onDrag and the drag calls read the new
  // value.
  FollowPointer(e.position);
  onDrag.Invoke();
}

void Slider::OnBeginDrag(const PointerEventData&) { dragging = pressed; }

// Relies on dragging, not pressed, because the pointer-up that comes before the end of a drag has
// already cleared pressed.
void Slider::OnEndDrag(const PointerEventData&) {
  if (!dragging) return;
  dragging = false;
  onEndDrag.Invoke();
}

void Slider::OnPointerUp(const PointerEventData& e) {
  // Read before the base class clears it; onRelease then answers only presses that were accepted.
  const bool wasPressed = pressed;
  Selectable::OnPointerUp(e);
  if (wasPressed) onRelease.Invoke();
}

REGISTER_COMPONENT(Selectable) {
  type.Field("interactable", &Selectable::interactable)
      .Field("pressedTint", &Selectable::pressedTint)
      .Field("disabledTint", &Selectable::disabledTint)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Operation("SetInteractable", &Selectable::SetInteractable);
}

REGISTER_COMPONENT(Button) {
  type.Base<Selectable>().Field("onClick", &Button::onClick).Field("clickSound", &Button::clickSound);
}

REGISTER_ENUM(SliderDirection, "SliderDirection",
              {{"LeftToRight", SliderDirection::LeftToRight},
               {"RightToLeft", SliderDirection::RightToLeft},
               {"BottomToTop", SliderDirection::BottomToTop},
               {"TopToBottom", SliderDirection::TopToBottom}});

// The value field is written directly, without clamping or onValueChanged; Awake brings it within
// the limits.
REGISTER_COMPONENT(Slider) {
  type.Base<Selectable>()
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", Slider::ValueField())
      .Field("direction", &Slider::direction)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Field("onDrag", &Slider::onDrag)
      .Field("onEndDrag", &Slider::onEndDrag)
      .Field("onRelease", &Slider::onRelease)
      .Operation("SetValue", &Slider::SetValue);
}

REGISTER_COMPONENT(PointerEvents) {
  type.Field("onPointerDown", &PointerEvents::onPointerDown)
      .Field("onPointerUp", &PointerEvents::onPointerUp)
      .Field("onPointerClick", &PointerEvents::onPointerClick)
      .Field("onBeginDrag", &PointerEvents::onBeginDrag)
      .Field("onDrag", &PointerEvents::onDrag)
      .Field("onEndDrag", &PointerEvents::onEndDrag);
}

}  // namespace dash
