// Interface shapes as triangles in screen pixels (origin bottom-left), with no GL: the filled part of
// an image and the placement of a text block in its rectangle. The renderer batches what these
// produce; tests check the shapes.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"

namespace dash {

struct UiVertex {
  Vec2 position{0};  // screen pixels
  Vec2 uv{0};        // texture coordinates, v = 0 at the top edge
  Vec4 color{1};
};

// The triangles of an image's filled part (fill amount 0–1, clamped). Horizontal and vertical
// fills cut the rectangle from the origin edge; a radial fill sweeps 360 degrees around the centre
// from the origin side (0 bottom, 1 right, 2 top, 3 left), clockwise or not. Texture coordinates
// follow the cut, so a sprite is cut rather than squeezed. Appends to `out`.
void AppendImageFill(const Rect& rect, FillMethod method, int origin, bool clockwise, float amount,
                     const Vec4& color, std::vector<UiVertex>& out);

// Turns the vertices from `first` on by `degrees` counter-clockwise about `pivot` (screen pixels):
// an image whose transform is turned about z (a swinging pointer, a tilted dial zone) is drawn so.
void RotateVertices(std::vector<UiVertex>& vertices, size_t first, Vec2 pivot, float degrees);

// Where a text block of `size` pixels goes in `rect` for an alignment, its bottom-left corner
// snapped to whole pixels so that glyphs stay sharp.
Vec2 PlaceText(const Rect& rect, Vec2 size, TextAlignment alignment);
// -1 left, 0 centre, 1 right.
int HorizontalAlignment(TextAlignment alignment);

// A rectangle with corners rounded by `radius` pixels (at most half its shorter side), as a fan of
// triangles from its centre; a radius of 0 or less gives the plain rectangle. No texture.
void AppendRoundedRect(const Rect& rect, float radius, const Vec4& color, std::vector<UiVertex>& out);
// The part of `rect` a horizontal or vertical fill of `amount` (0–1) covers.
Rect LinearFillRect(const Rect& rect, FillMethod method, int origin, float amount);
// The built-in sprite "vignette": a frame around the rectangle's edge, `color` (each channel kept
// within 0–1) at the outer edge fading to transparent a quarter of the shorter side inwards; the
// middle stays clear. Appends to `out`.
void AppendVignette(const Rect& rect, const Vec4& color, std::vector<UiVertex>& out);

// Two triangles for an axis-aligned rectangle with texture coordinates (u0, v0) at its top-left.
void AppendQuad(Vec2 min, Vec2 max, Vec2 uvTopLeft, Vec2 uvBottomRight, const Vec4& color, std::vector<UiVertex>& out);

}  // namespace dash
