// A line or block of text in an element's rectangle: the string, colour, font size in reference
// pixels and alignment. The renderer draws it; the logic only keeps the values.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace dash {

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 40;  // reference pixels
  TextAlignment alignment = TextAlignment::UpperLeft;
  std::string font;   // font family; empty: the game's default

  void SetText(std::string value) { text = std::move(value); }

  // The font size in screen pixels where the element is laid out with `unit` screen pixels per
  // reference pixel (its parent's): scaled with the element's own scale, as its rectangle is, so a
  // tween that shrinks or grows the text keeps its lines instead of wrapping them anew.
  int PixelSize(Vec2 unit) const;
};

}  // namespace dash
