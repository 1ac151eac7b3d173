/*
 * Builds interface shapes as plain triangle lists, without indices, appended to a vector the
 * caller owns, so that several shapes can share one batch. Linear and full image fills and
 * unrounded rectangles end in AppendQuad; radial fills and rounded corners are fans around the
 * centre. Positions grow upwards while v grows downwards, so v is flipped wherever it is derived
 * from a position. RotateVertices changes what was appended before it; PlaceText and
 * LinearFillRect only compute positions.
 */
#include "engine/render/ui_geometry.h"

#include <algorithm>
#include <cmath>

namespace dash {

// The corners run counter-clockwise and the quad is split from bottom-left to top-right. The
// bottom vertices take their v from `uvBottomRight`, as v grows downwards.
void AppendQuad(Vec2 min, Vec2 max, Vec2 uvTopLeft, Vec2 uvBottomRight, const Vec4& color, std::vector<UiVertex>& out) {
  const UiVertex bl{{min.x, min.y}, {uvTopLeft.x, uvBottomRight.y}, color};
  const UiVertex br{{max.x, min.y}, {uvBottomRight.x, uvBottomRight.y}, color};
  const UiVertex tr{{max.x, max.y}, {uvBottomRight.x, uvTopLeft.y}, color};
  const UiVertex tl{{min.x, max.y}, {uvTopLeft.x, uvTopLeft.y}, color};
  out.insert(out.end(), {bl, br, tr, bl, tr, tl});
}

void AppendVignette(const Rect& rect, const Vec4& color, std::vector<UiVertex>& out) {
  const Vec4 outer = glm::clamp(color, Vec4(0), Vec4(1));
  // Keeping the outer red, green and blue means that only the alpha fades across the band.
  const Vec4 inner(outer.x, outer.y, outer.z, 0);
  const float width = std::min(rect.size.x, rect.size.y) * 0.25f;
  const Vec2 o0 = rect.min, o1 = rect.Max();
  const Vec2 i0 = o0 + Vec2(width), i1 = o1 - Vec2(width);
  // Each side is a band from the outer corners to the inner ones.
  const Vec2 outerCorners[4] = {{o0.x, o0.y}, {o1.x, o0.y}, {o1.x, o1.y}, {o0.x, o1.y}};
  const Vec2 innerCorners[4] = {{i0.x, i0.y}, {i1.x, i0.y}, {i1.x, i1.y}, {i0.x, i1.y}};
  auto vertex = [&rect](Vec2 p, const Vec4& c) {
    // The lower bound avoids a division by zero for an empty rectangle.
    const Vec2 unit = (p - rect.min) / glm::max(rect.size, Vec2(1e-6f));
    return UiVertex{p, Vec2(unit.x, 1 - unit.y), c};
  };
  // Neighbouring bands share corner positions, so the four of them close the frame without a gap.
  for (int side = 0; side < 4; ++side) {
    const int next = (side + 1) % 4;
    const UiVertex a = vertex(outerCorners[side], outer), b = vertex(outerCorners[next], outer);
    const UiVertex c = vertex(innerCorners[next], inner), d = vertex(innerCorners[side], inner);
    out.insert(out.end(), {a, b, c, a, c, d});
  }
}

namespace {

// A point of the rectangle in its own 0–1 coordinates (0, 0 at the bottom-left).
UiVertex At(const Rect& rect, Vec2 unit, const Vec4& color) {
  return UiVertex{rect.min + rect.size * unit, Vec2(unit.x, 1 - unit.y), color};
}

// The point of the rectangle's border in direction `angle` (radians, 0 along +x, counter-clockwise)
// from its centre, in 0–1 coordinates: the square's border, stretched to the rectangle.
Vec2 BorderPoint(float angle) {
  const Vec2 d(std::cos(angle), std::sin(angle));
  // Dividing by the larger component pushes the circle out to the square: at 45 degrees both are
  // about 0.707, giving the corner (1, 1), and 0 degrees gives (1, 0.5).
  const float reach = std::max(std::fabs(d.x), std::fabs(d.y));
  return Vec2(0.5f) + d / reach * 0.5f;
}

// Expects an amount between 0 and 1, both excluded, and a rectangle with area; AppendImageFill
// sees to that. The origin wraps modulo 4, so -1 means 3. Triangles wind the way the sweep runs,
// so a clockwise fill winds opposite to AppendQuad.
void AppendRadial(const Rect& rect, int origin, bool clockwise, float amount, const Vec4& color, std::vector<UiVertex>& out) {
  constexpr float kQuarter = glm::half_pi<float>();
  // Origin sides as angles from the centre: bottom, right, top, left.
  const float start = (static_cast<float>(((origin % 4) + 4) % 4) - 1) * kQuarter;
  const float sweep = amount * 4 * kQuarter * (clockwise ? -1.0f : 1.0f);
  const UiVertex centre = At(rect, Vec2(0.5f), color);
  // The border between start and end, broken at the corners (odd multiples of 45 degrees) so
  // that the fan follows the rectangle's edges.
  float previous = start;
  const float step = clockwise ? -kQuarter : kQuarter;
  // The first corner past the start: for -90 degrees the floor gives -2, which leads to -45
  // counter-clockwise and -135 clockwise.
  float corner = (std::floor((start - kQuarter / 2) / kQuarter) + (clockwise ? 0.0f : 1.0f)) * kQuarter + kQuarter / 2;
  if (clockwise && corner >= start) corner -= kQuarter;
  const float end = start + sweep;
  auto beyond = [&](float a) { return clockwise ? a <= end : a >= end; };
  // Each pass adds one triangle, up to the next corner or the end. A counter-clockwise quarter
  // from the bottom gives two: -90 to -45 and -45 to 0 degrees.
  while (true) {
    const float next = beyond(corner) ? end : corner;
    out.push_back(centre);
    out.push_back(At(rect, BorderPoint(previous), color));
    out.push_back(At(rect, BorderPoint(next), color));
    if (next == end) break;
    previous = next;
    corner += step;
  }
}

}  // namespace

void AppendImageFill(const Rect& rect, FillMethod method, int origin, bool clockwise, float amount, const Vec4& color,
                     std::vector<UiVertex>& out) {
  amount = Clamp01(amount);
  if (amount <= 0 || rect.size.x <= 0 || rect.size.y <= 0) return;
  Vec2 lo(0), hi(1);  // the filled part in the rectangle's 0–1 coordinates
  switch (method) {
    case FillMethod::Horizontal:
      // An origin other than 1 fills from the left. From the right, an amount of 0.25 makes `lo.x`
      // 0.75, and u runs from 0.75 to 1.
      if (origin == 1) lo.x = 1 - amount; else hi.x = amount;
      break;
    case FillMethod::Vertical:
      if (origin == 1) lo.y = 1 - amount; else hi.y = amount;
      break;
    case FillMethod::Radial:
      // A full sweep covers the whole rectangle, so it goes on to the plain quad.
      if (amount < 1) {
        AppendRadial(rect, origin, clockwise, amount, color, out);
        return;
      }
      break;
  }
  AppendQuad(rect.min + rect.size * lo, rect.min + rect.size * hi, Vec2(lo.x, 1 - hi.y), Vec2(hi.x, 1 - lo.y), color, out);
}

// To turn one shape alone, pass as `first` the size the vector had before that shape was appended.
void RotateVertices(std::vector<UiVertex>& vertices, size_t first, Vec2 pivot, float degrees) {
  const float radians = glm::radians(degrees);
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  for (size_t i = first; i < vertices.size(); ++i) {
    const Vec2 d = vertices[i].position - pivot;
    vertices[i].position = pivot + Vec2(c * d.x - s * d.y, s * d.x + c * d.y);
  }
}

int HorizontalAlignment(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::UpperLeft:
    case TextAlignment::MiddleLeft:
    case TextAlignment::LowerLeft:
      return -1;
    case TextAlignment::UpperRight:
    case TextAlignment::MiddleRight:
    case TextAlignment::LowerRight:
      return 1;
    default:
      return 0;
  }
}

Vec2 PlaceText(const Rect& rect, Vec2 size, TextAlignment alignment) {
  // Relies on TextAlignment being numbered row by row, three to a row, starting with the upper
  // one.
  const int row = static_cast<int>(alignment) / 3;  // 0 upper, 1 middle, 2 lower
  const int column = HorizontalAlignment(alignment);
  Vec2 at;
  at.x = column < 0 ? rect.min.x : column > 0 ? rect.Max().x - size.x : rect.min.x + (rect.size.x - size.x) * 0.5f;
  at.y = row == 0 ? rect.Max().y - size.y : row == 2 ? rect.min.y : rect.min.y + (rect.size.y - size.y) * 0.5f;
  return glm::round(at);
}

}  // namespace dash

namespace dash {

// A radial method matches neither branch and gives the whole rectangle, whatever the amount.
Rect LinearFillRect(const Rect& rect, FillMethod method, int origin, float amount) {
  amount = Clamp01(amount);
  Rect filled = rect;
  if (method == FillMethod::Horizontal) {
    filled.size.x = rect.size.x * amount;
    // Moving the left edge keeps the right one in place: x 10, width 200 and amount 0.25 give
    // width 50 from x 160.
    if (origin == 1) filled.min.x = rect.Max().x - filled.size.x;
  } else if (method == FillMethod::Vertical) {
    filled.size.y = rect.size.y * amount;
    if (origin == 1) filled.min.y = rect.Max().y - filled.size.y;
  }
  return filled;
}

void AppendRoundedRect(const Rect& rect, float radius, const Vec4& color, std::vector<UiVertex>& out) {
  if (rect.size.x <= 0 || rect.size.y <= 0) return;
  radius = std::min(radius, std::min(rect.size.x, rect.size.y) * 0.5f);
  if (radius <= 0.5f) {
    AppendQuad(rect.min, rect.Max(), Vec2(0), Vec2(1), color, out);
    return;
  }
  constexpr int kCornerSteps = 6;
  const Vec2 centre = rect.Center();
  // The centres of the corner arcs, in the order the angles visit them: top-right, top-left,
  // bottom-left, bottom-right.
  const Vec2 corners[4] = {rect.Max() - Vec2(radius), Vec2(rect.min.x + radius, rect.Max().y - radius),
                           rect.min + Vec2(radius), Vec2(rect.Max().x - radius, rect.min.y + radius)};
  Vec2 previous{0};
  bool first = true;
  Vec2 start{0};
  // Counter-clockwise from the top-right corner's right side; each corner sweeps a quarter turn.
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i <= kCornerSteps; ++i) {
      const float angle = glm::half_pi<float>() * (static_cast<float>(c) + static_cast<float>(i) / kCornerSteps);
      const Vec2 p = corners[c] + Vec2(std::cos(angle), std::sin(angle)) * radius;
      if (first) {
        start = p;
        first = false;
      } else {
        // Points are joined across corners as well, which makes the straight edges.
        out.insert(out.end(), {UiVertex{centre, Vec2(0.5f), color}, UiVertex{previous, Vec2(0.5f), color},
                               UiVertex{p, Vec2(0.5f), color}});
      }
      previous = p;
    }
  }
  // Closes the fan: 28 border points, seven per corner, give 28 triangles.
  out.insert(out.end(), {UiVertex{centre, Vec2(0.5f), color}, UiVertex{previous, Vec2(0.5f), color},
                         UiVertex{start, Vec2(0.5f), color}});
}

}  // namespace dash
