// Pointer events as interface elements receive them. Any component on the element under the pointer
// (or on its nearest ancestor that has one) that implements PointerHandler gets the calls of the
// press: down, then begin drag / drag while it moves, then up, click (released over the same
// element) and end drag. Buttons, sliders and PointerEvents are handlers; game components can be
// too, by deriving from PointerHandler as well as Component.
#pragma once

#include "engine/core/math.h"

namespace dash {

struct PointerEventData {
  int pointerId = 0;       // the finger (touch id); the mouse's left button is touch 0
  Vec2 position{0};        // screen pixels, origin at the bottom-left
  Vec2 delta{0};           // movement this frame, pixels
  Vec2 pressPosition{0};   // where the press began
  bool dragging = false;
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
  // A drag begins after the pointer has moved UiSystem::kDragThreshold reference pixels from the
  // press; a handler that follows the finger at once (a slider) returns false.
  virtual bool UseDragThreshold() const { return true; }
};

}  // namespace dash
