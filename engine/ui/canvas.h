// The root of an interface: a screen-space overlay laid out in a reference resolution (1080 × 1920,
// portrait) and scaled to the screen. Interface elements are the descendants of a Canvas object;
// the canvas's own rectangle is the whole screen. Canvases draw in `sortOrder`, then scene order.
//
// Scale: screen pixels per reference pixel = 2^lerp(log2(screenW / refW), log2(screenH / refH),
// matchWidthOrHeight). The default 0 matches the width: a portrait layout keeps its horizontal
// proportions (and "Mouse X" is measured against the same 1080 pixels), and anchors absorb the
// difference in height.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace dash {

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};  // pixels
  float matchWidthOrHeight = 0;          // 0 width .. 1 height
  int sortOrder = 0;                     // higher draws later, on top

  // Screen pixels per reference pixel for a screen of `screen` pixels.
  float ScaleFor(Vec2 screen) const;
  // As of the last layout.
  float ScaleFactor() const { return scaleFactor; }
  const Rect& ScreenRect() const { return rect; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  float scaleFactor = 1;
  Rect rect;
};

}  // namespace dash
