/*
 * Answers what colour the interface shows at a screen point. ColourAt walks the laid-out nodes
 * from the last drawn to the first and asks Covers about each; Covers relies on VisibleImage to
 * drop hidden elements and on Turn to undo rotation before it tests the rectangle and the fill.
 * Nothing is stored between calls, so the answers follow the current layout.
 */
#include "app/screen_look.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace dash::ScreenLook {

float Turn(const GameObject& element) {
  float z = element.GetTransform().EulerAngles().z;
  // Brings angles above a half turn to the negative side: 350 becomes -10, while 180 stays 180.
  if (z > 180) z -= 360;
  return z;
}

const Image* VisibleImage(const UiSystem::Node& node) {
  const GameObject* object = node.object.Get();
  if (!object || !object->ActiveInHierarchy()) return nullptr;
  // Graphics of other kinds give null here, so the colour lookup sees straight through them.
  const auto* image = dynamic_cast<const Image*>(node.graphic.Get());
  if (!image || !image->IsActiveAndEnabled() || image->DisplayColor().a <= 0.05f) return nullptr;
  return image;
}

bool Covers(const UiSystem::Node& node, Vec2 point) {
  const Image* image = VisibleImage(node);
  if (!image || image->FillAmount() <= 0) return false;
  // Undo the turn about the pivot, then test the upright shape.
  const float turn = Turn(*node.object);
  if (turn != 0) {
    const Vec2 pivot(node.object->GetTransform().Position());
    const float r = glm::radians(-turn);
    const Vec2 d = point - pivot;
    // With a turn of 90 about (100, 100), the point (90, 100) goes back to (100, 110): what now
    // points left was the element's top.
    point = pivot + Vec2(std::cos(r) * d.x - std::sin(r) * d.y, std::sin(r) * d.x + std::cos(r) * d.y);
  }
  const Rect& rect = node.rect;
  if (!rect.Contains(point)) return false;
  const float amount = image->FillAmount();
  if (amount >= 1) return true;
  const Vec2 unit = (point - rect.min) / rect.size;  // 0–1 inside the rectangle
  switch (image->fillMethod) {
    case FillMethod::Horizontal:
      // Origin 1 fills from the far end: an amount of 0.3 covers x from 0.7 to 1 of the width,
      // otherwise from 0 to 0.3.
      return image->fillOrigin == 1 ? unit.x >= 1 - amount : unit.x <= amount;
    case FillMethod::Vertical:
      return image->fillOrigin == 1 ? unit.y >= 1 - amount : unit.y <= amount;
    case FillMethod::Radial: {
      const Vec2 d = point - rect.Center();
      // At the very centre the angle has no meaning, so any fill above zero covers it.
      if (glm::length(d) < 1e-3f) return true;
      // Origins 0, 1, 2 and 3 start at -90, 0, 90 and 180 degrees; the double remainder also wraps
      // negative values, so -1 acts as 3.
      const float start = static_cast<float>(((image->fillOrigin % 4) + 4) % 4 - 1) * 90;
      float angle = glm::degrees(std::atan2(d.y, d.x)) - start;  // from the origin side, counter-clockwise
      if (image->fillClockwise) angle = -angle;
      // fmod keeps the sign, hence the second pass. For origin 2, clockwise and a quarter filled,
      // a point at 45 degrees gives -45, flipped to 45, and is covered; one at 135 ends at 315 and
      // is not.
      angle = std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f);
      return angle <= amount * 360;
    }
  }
  return false;
}

bool ColourAt(const UiSystem& ui, Vec2 point, Color& colour, const GameObject* except) {
  const auto& nodes = ui.Nodes();
  // The test comes before the decrement because the index is unsigned; this visits the last node
  // first and handles an empty list. `colour` is left untouched when nothing covers the point.
  for (size_t i = nodes.size(); i-- > 0;) {
    if (nodes[i].object.Get() == except || !Covers(nodes[i], point)) continue;
    colour = VisibleImage(nodes[i])->DisplayColor();
    return true;
  }
  return false;
}

// The lead over the other channels rules out white and yellow, however bright: (0.9, 0.9, 0.1) is
// neither green nor red.
bool IsGreen(const Color& c) { return c.g > 0.55f && c.g > c.r + 0.25f && c.g > c.b + 0.2f; }

bool IsRed(const Color& c) { return c.r > 0.6f && c.r > c.g + 0.25f && c.r > c.b + 0.2f; }

}  // namespace dash::ScreenLook
