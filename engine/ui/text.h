// A line or block of text in an element's rectangle: the string, colour, font size in reference
// pixels and alignment. The renderer draws it; the logic only keeps the values.
#pragma once

#include <string>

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
};

}  // namespace dash
