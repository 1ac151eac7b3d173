// The look of interface text, worked out once when a block is rasterised rather than every frame:
// a dark outline ring around the letters and a soft drop shadow below and to their right keep
// text readable on any background. The three are kept apart in one RGBA texture, so that a block
// is drawn as one quad: red is the letters' coverage (tinted by the text's colour when drawn),
// green the outline's (kTextOutline's colour), blue the shadow's (black). The outline is eight
// copies of the letters that overlap, and each fades with the text: alpha holds the sum of their
// alphas (over kTextOutlineSum), so that the interface shader can follow how their cover falls
// with the text's alpha (renderer.cpp). A plain fill is red 1, the rest 0.
//
// The texture is the letters' block with a margin around it that holds the ring and the shadow,
// so a block is still placed by the size of its letters. No GL here: tests check the layers.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace dash {

// The outline's colour; its alpha is baked into the green layer.
inline constexpr Color kTextOutline{0.07f, 0.08f, 0.16f, 0.8f};
inline constexpr float kTextShadowAlpha = 0.3f;
inline constexpr float kTextOutlineSum = 8 * kTextOutline.a;  // the alpha layer's full scale

// How far the ring and the shadow reach, in pixels, for letters `pixelSize` high.
struct TextRim {
  float ring = 1;  // the outline: eight copies of the letters this far away (diagonals at 0.7)
  float drop = 1;  // the shadow: the letters moved (0.7, 1.6) × this, right and down
};
TextRim RimFor(int pixelSize);

struct TextLayers {
  int width = 0, height = 0;                      // pixels of the whole texture
  int left = 0, top = 0, right = 0, bottom = 0;  // pixels of margin around the letters' block
  std::vector<uint8_t> rgba;                      // rows from the top
};

// The layers of a block whose letters' coverage is `coverage` (`width` × `height`, rows from the
// top, 0–255). The outline and the shadow are what quads of the letters moved by their offsets
// would cover, sampled between pixels as a GPU's bilinear filter of a clamped texture would; the
// outline's eight copies cover each other as eight blended quads would.
TextLayers BakeTextLayers(const std::vector<uint8_t>& coverage, int width, int height, const TextRim& rim);

}  // namespace dash
