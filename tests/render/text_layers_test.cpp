// The layers of a text block: the letters where they were, the outline ring and the drop shadow
// whole inside the margin around them, the shadow below and to the right, as the interface used
// to draw them with nine more quads.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/text_layers.h"

namespace dash::test {
namespace {

// A block of `width` × `height` with an opaque square of `side` pixels at (x, y), as SDL_ttf
// leaves letters: clear around them.
std::vector<uint8_t> Square(int width, int height, int x, int y, int side) {
  std::vector<uint8_t> coverage(static_cast<size_t>(width) * height, 0);
  for (int row = y; row < y + side; ++row) {
    for (int column = x; column < x + side; ++column) coverage[static_cast<size_t>(row) * width + column] = 255;
  }
  return coverage;
}

uint8_t Layer(const TextLayers& layers, int x, int y, int channel) {
  return layers.rgba[(static_cast<size_t>(y) * layers.width + x) * 4 + channel];
}

TEST(TextLayers, TheMarginHoldsTheRingAndTheShadowAroundTheLettersWhereTheyWere) {
  constexpr int kWidth = 30, kHeight = 29, kX = 1, kY = 2, kSide = 24;
  const std::vector<uint8_t> letters = Square(kWidth, kHeight, kX, kY, kSide);
  for (const int pixelSize : {12, 44, 64, 110, 240, 512}) {
    SCOPED_TRACE(pixelSize);
    const TextRim rim = RimFor(pixelSize);
    const TextLayers layers = BakeTextLayers(letters, kWidth, kHeight, rim);
    ASSERT_EQ(layers.width, kWidth + layers.left + layers.right);
    ASSERT_EQ(layers.height, kHeight + layers.top + layers.bottom);
    ASSERT_EQ(layers.rgba.size(), static_cast<size_t>(layers.width) * layers.height * 4);

    double letterSum = 0, shadowSum = 0, shadowX = 0, shadowY = 0;
    for (int y = 0; y < layers.height; ++y) {
      for (int x = 0; x < layers.width; ++x) {
        const int bx = x - layers.left, by = y - layers.top;
        const bool inBlock = bx >= 0 && bx < kWidth && by >= 0 && by < kHeight;
        EXPECT_EQ(Layer(layers, x, y, 0), inBlock ? letters[static_cast<size_t>(by) * kWidth + bx] : 0) << x << "," << y;
        letterSum += Layer(layers, x, y, 0);
        const double shade = Layer(layers, x, y, 2);
        shadowSum += shade;
        shadowX += shade * (x + 0.5);
        shadowY += shade * (y + 0.5);
        // The ring reaches `ring` pixels from the square, no further, on every side.
        const int dx = std::max({kX - bx, bx - (kX + kSide - 1), 0}), dy = std::max({kY - by, by - (kY + kSide - 1), 0});
        if (std::max(dx, dy) > rim.ring) {
          EXPECT_EQ(Layer(layers, x, y, 1), 0) << x << "," << y;
        }
        // Straight out from a side, the copy moved that way covers it at the outline's own alpha.
        if ((dx == 0) != (dy == 0) && std::max(dx, dy) <= rim.ring && std::max(dx, dy) > rim.ring - kSide) {
          EXPECT_GE(Layer(layers, x, y, 1), std::floor(kTextOutline.a * 255)) << x << "," << y;
        }
        // The copies' summed alpha is never below their cover (the fading outline's curve needs it).
        EXPECT_GE(Layer(layers, x, y, 3) / 255.0 * kTextOutlineSum, (Layer(layers, x, y, 1) - 0.5) / 255.0) << x << "," << y;
      }
    }
    // All of the shadow is inside the texture, at its alpha, moved right and down by the drop.
    EXPECT_NEAR(shadowSum, kTextShadowAlpha * letterSum, 0.5 * (kSide + 2) * (kSide + 2));
    const double letterX = layers.left + kX + kSide / 2.0, letterY = layers.top + kY + kSide / 2.0;
    EXPECT_NEAR(shadowX / shadowSum - letterX, 0.7 * rim.drop, 0.05);
    EXPECT_NEAR(shadowY / shadowSum - letterY, 1.6 * rim.drop, 0.05);
  }
}

TEST(TextLayers, NoLettersNoTexture) {
  EXPECT_TRUE(BakeTextLayers({}, 0, 0, RimFor(44)).rgba.empty());
  EXPECT_TRUE(BakeTextLayers(std::vector<uint8_t>(5, 255), 4, 4, RimFor(44)).rgba.empty());  // too few values
}

}  // namespace
}  // namespace dash::test
