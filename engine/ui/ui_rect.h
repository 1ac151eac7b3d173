// The layout of one interface element, in reference pixels: anchors (0–1 of the parent's
// rectangle), pivot (0–1 of its own), the pivot's offset from the anchors' reference point, and the
// size beyond the anchors' span. Its screen rectangle comes from its parent's (the canvas's is the
// whole screen), recomputed by the interface every frame before pointer events.
//
// World positions of interface elements are screen pixels: the layout puts the object's transform
// at its pivot. Code that moves the transform (a tap effect placed at the finger) moves the element:
// the next layout takes the new position as its anchored position. The local scale of the
// transform scales the rectangle about the pivot, and the element's children with it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace dash {

class UiRect : public Component {
 public:
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0};  // reference pixels
  Vec2 sizeDelta{100};       // reference pixels

  // As of the last layout, in screen pixels.
  const Rect& ScreenRect() const { return rect; }
  Vec2 ScreenCenter() const { return rect.Center(); }
  // Stretches to the parent's rectangle with the given margins (reference pixels).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  void Awake() override;

  // Computes the rectangle inside `parent`, where one reference pixel is `unit` screen pixels,
  // and puts the transform at the pivot. Used by the interface layout.
  Rect Place(const Rect& parent, Vec2 unit);

 private:
  Rect rect;
  Vec3 placedLocal{0};  // the local position the layout last wrote (or found at creation)
  bool placed = false;
};

}  // namespace dash
