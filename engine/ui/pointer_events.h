// Pointer events of an element as callback lists for level data: down, up, click, begin drag,
// drag (every moving frame) and end drag. Put it on an element with a raycast-target graphic.
#pragma once

#include "engine/core/component.h"
#include "engine/data/callback_list.h"
#include "engine/ui/pointer_handler.h"

namespace dash {

class PointerEvents : public Component, public PointerHandler {
 public:
  CallbackList onPointerDown;
  CallbackList onPointerUp;
  CallbackList onPointerClick;
  CallbackList onBeginDrag;
  CallbackList onDrag;
  CallbackList onEndDrag;

  void OnPointerDown(const PointerEventData&) override { onPointerDown.Invoke(); }
  void OnPointerUp(const PointerEventData&) override { onPointerUp.Invoke(); }
  void OnPointerClick(const PointerEventData&) override { onPointerClick.Invoke(); }
  void OnBeginDrag(const PointerEventData&) override { onBeginDrag.Invoke(); }
  void OnDrag(const PointerEventData&) override { onDrag.Invoke(); }
  void OnEndDrag(const PointerEventData&) override { onEndDrag.Invoke(); }
};

}  // namespace dash
