// The built-in player's eyes: what the interface shows at a point of the screen, read the way the
// renderer draws it — images turned about z, radial, horizontal and vertical fills, later elements
// over earlier ones. Nothing here reads the game's state.
#pragma once

#include "engine/core/math.h"
#include "engine/ui/ui_system.h"

namespace dash {

class Image;

namespace ScreenLook {

// The image's turn on screen about its pivot, degrees counter-clockwise in −180..180 (0: upright).
float Turn(const GameObject& element);
// The visible image of a laid-out element, or null (no image, hidden, transparent).
const Image* VisibleImage(const UiSystem::Node& node);
// Whether the drawn (filled, turned) part of the node's image covers `point` (screen pixels).
bool Covers(const UiSystem::Node& node, Vec2 point);
// The colour of the topmost image drawn at `point`, leaving out `except`; false where none is.
bool ColourAt(const UiSystem& ui, Vec2 point, Color& colour, const GameObject* except = nullptr);
// Colours as a player names them.
bool IsGreen(const Color& c);
bool IsRed(const Color& c);

}  // namespace ScreenLook
}  // namespace dash
