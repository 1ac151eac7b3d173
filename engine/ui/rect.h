// A screen rectangle in pixels (origin at the bottom-left): the result of the interface layout.
#pragma once

#include "engine/core/math.h"

namespace dash {

struct Rect {
  Vec2 min{0};
  Vec2 size{0};

  Vec2 Max() const { return min + size; }
  Vec2 Center() const { return min + size * 0.5f; }
  // Edges included, so that a point on the border of two elements hits the one drawn on top.
  bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
  bool operator==(const Rect&) const = default;
};

}  // namespace dash
