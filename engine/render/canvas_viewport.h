// Where the game's portrait picture goes in a window of any shape. The courses and the interface
// are made for a portrait phone (9:16); a window wider than that shows the picture centred at the
// window's full height with bars at the sides, so nothing stretches and nothing overlaps. A window
// narrower than 9:16 uses all of itself (the canvas scales to it).
#pragma once

#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace dash {

constexpr float kPortraitAspect = 9.0f / 16.0f;  // width / height

// The picture's rectangle in drawable pixels from the bottom-left, on whole pixels.
Rect PortraitViewport(Vec2 drawable);

}  // namespace dash
