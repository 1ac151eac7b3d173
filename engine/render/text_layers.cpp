#include "engine/render/text_layers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace dash {
namespace {

// The letters' coverage (0–1) with its edge repeated `pad` pixels outwards, as a GPU's clamped
// texture repeats it, so that the filter's taps at a quad's edge land inside without a check.
struct Padded {
  int pad = 0, stride = 0;
  std::vector<float> values;
  const float& At(int x, int y) const { return values[static_cast<size_t>(y + pad) * stride + (x + pad)]; }
};

Padded PadCoverage(const std::vector<uint8_t>& coverage, int width, int height, int pad) {
  Padded p{pad, width + 2 * pad, {}};
  p.values.resize(static_cast<size_t>(p.stride) * (height + 2 * pad));
  for (int y = -pad; y < height + pad; ++y) {
    const int row = std::clamp(y, 0, height - 1);
    for (int x = -pad; x < width + pad; ++x) {
      const int column = std::clamp(x, 0, width - 1);
      p.values[static_cast<size_t>(y + pad) * p.stride + (x + pad)] =
          coverage[static_cast<size_t>(row) * width + column] / 255.0f;
    }
  }
  return p;
}

// The pixels [first, last) whose centres fall inside a quad from `from` to `from + size`: a
// centre on the near edge is in, on the far edge out, as the GPU decides.
std::pair<int, int> Covered(float from, int size) {
  return {static_cast<int>(std::ceil(from - 0.5f)), static_cast<int>(std::ceil(from + static_cast<float>(size) - 0.5f))};
}

// Calls `take(index, value)` for every pixel of the layers that a quad of the letters moved by
// `offset` (pixels, x right, y down) covers, with what it samples there: a pixel's centre falls
// between four texels, the same four for every pixel, so the weights are the same too.
template <typename Take>
void ForEachSample(const Padded& letters, int width, int height, const TextLayers& layers, Vec2 offset, Take take) {
  const int kx = static_cast<int>(std::floor(-offset.x)), ky = static_cast<int>(std::floor(-offset.y));
  const float fx = -offset.x - static_cast<float>(kx), fy = -offset.y - static_cast<float>(ky);
  const float w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
  const auto [x0, x1] = Covered(static_cast<float>(layers.left) + offset.x, width);
  const auto [y0, y1] = Covered(static_cast<float>(layers.top) + offset.y, height);
  const int first = std::max(x0, 0), last = std::min(x1, layers.width);
  for (int y = std::max(y0, 0); y < std::min(y1, layers.height); ++y) {
    const float* above = &letters.At(first - layers.left + kx, y - layers.top + ky);
    const float* below = above + letters.stride;
    const size_t row = static_cast<size_t>(y) * layers.width;
    for (int x = 0; x < last - first; ++x) {
      take(row + first + x, w00 * above[x] + w10 * above[x + 1] + w01 * below[x] + w11 * below[x + 1]);
    }
  }
}

uint8_t Byte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); }

}  // namespace

TextRim RimFor(int pixelSize) {
  const float size = static_cast<float>(pixelSize);
  return TextRim{std::max(1.0f, std::round(size / 22)), std::max(1.0f, std::round(size / 16))};
}

TextLayers BakeTextLayers(const std::vector<uint8_t>& coverage, int width, int height, const TextRim& rim) {
  TextLayers layers;
  if (width <= 0 || height <= 0 || coverage.size() < static_cast<size_t>(width) * height) return layers;
  const Vec2 shadow(0.7f * rim.drop, 1.6f * rim.drop);
  const int ring = static_cast<int>(std::ceil(rim.ring));
  layers.left = layers.top = ring;
  layers.right = std::max(ring, static_cast<int>(std::ceil(shadow.x)));
  layers.bottom = std::max(ring, static_cast<int>(std::ceil(shadow.y)));
  layers.width = width + layers.left + layers.right;
  layers.height = height + layers.top + layers.bottom;
  const Padded letters = PadCoverage(coverage, width, height, 2);

  const size_t pixels = static_cast<size_t>(layers.width) * layers.height;
  std::vector<float> clear(pixels, 1.0f), sum(pixels, 0.0f), shade(pixels, 0.0f);
  const float r = rim.ring, d = 0.7f * rim.ring;
  for (const Vec2 offset : {Vec2(r, 0), Vec2(-r, 0), Vec2(0, r), Vec2(0, -r), Vec2(d, d), Vec2(-d, d), Vec2(d, -d),
                            Vec2(-d, -d)}) {
    ForEachSample(letters, width, height, layers, offset, [&](size_t i, float v) {
      clear[i] *= 1 - kTextOutline.a * v;
      sum[i] += kTextOutline.a * v;
    });
  }
  ForEachSample(letters, width, height, layers, shadow, [&](size_t i, float v) { shade[i] = kTextShadowAlpha * v; });

  layers.rgba.assign(pixels * 4, 0);
  for (size_t i = 0; i < pixels; ++i) {
    layers.rgba[i * 4 + 1] = Byte(1 - clear[i]);
    layers.rgba[i * 4 + 2] = Byte(shade[i]);
    // Rounded up: a pixel with any outline keeps a sum, which cancels out at full colour.
    layers.rgba[i * 4 + 3] = static_cast<uint8_t>(std::min(std::ceil(sum[i] / kTextOutlineSum * 255 - 1e-3f), 255.0f));
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t at = static_cast<size_t>(y + layers.top) * layers.width + (x + layers.left);
      layers.rgba[at * 4] = coverage[static_cast<size_t>(y) * width + x];
    }
  }
  return layers;
}

}  // namespace dash
