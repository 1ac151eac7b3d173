// Something the interface draws: a colour, a raycast-target flag, and the screen rectangle the
// layout gave it. Graphics are what the pointer hits: the topmost raycast target under the pointer
// receives it (see UiSystem).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace dash {

class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;

  // The colour to draw: colour × the tint of a button or slider on it × the alpha of its groups.
  Color DisplayColor() const;
  const Rect& ScreenRect() const { return rect; }
  // Set by a Selectable that targets this graphic (pressed or disabled tint); white otherwise.
  void SetTint(const Color& value) { tint = value; }
  const Color& Tint() const { return tint; }

 private:
  friend class UiSystem;
  Color tint;
  float groupAlpha = 1;
  Rect rect;
};

}  // namespace dash
