// The common part of buttons and sliders: the interactable flag, a pressed state with a tint on the
// target graphic while held, and a disabled tint while not interactable. A press counts only if the
// element was interactable when it began.
#pragma once

#include "engine/core/component.h"
#include "engine/core/tracked.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect.h"

namespace dash {

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};   // colour multiplier while held
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
  Ref<Graphic> targetGraphic;  // null: the graphic on the same object

  void SetInteractable(bool value) { interactable = value; }
  // Interactable itself, in an interactable group, active and enabled.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed; }
  Color CurrentTint() const;
  // As of the last layout, in screen pixels.
  const Rect& ScreenRect() const { return rect; }

  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnDisable() override { pressed = false; }

 protected:
  bool pressed = false;

 private:
  friend class UiSystem;
  bool groupInteractable = true;
  Rect rect;
};

}  // namespace dash
