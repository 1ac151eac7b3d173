/*
 * Fits the portrait picture into the drawable.
 */
#include "engine/render/canvas_viewport.h"

#include <algorithm>
#include <cmath>

namespace dash {

Rect PortraitViewport(Vec2 drawable) {
  const Vec2 size = glm::max(drawable, Vec2(1));
  // A 1920 by 1080 drawable gives 607.5, rounded to 608, and bars of 656.
  const float widest = std::max(1.0f, std::round(size.y * kPortraitAspect));
  if (size.x <= widest) return Rect{Vec2(0), size};
  return Rect{Vec2(std::floor((size.x - widest) / 2), 0), Vec2(widest, size.y)};
}

}  // namespace dash
