// Interface shapes: image fills cover the right part of their rectangle (linear and radial, from
// every origin, both directions), and text lands where its alignment says.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ui_geometry.h"

namespace dash::test {
namespace {

const Rect kRect{Vec2(100, 50), Vec2(200, 100)};

float Area(const std::vector<UiVertex>& v) {
  float area = 0;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    const Vec2 a = v[i + 1].position - v[i].position, b = v[i + 2].position - v[i].position;
    area += std::fabs(a.x * b.y - a.y * b.x) * 0.5f;
  }
  return area;
}

// The centre of the filled area, in the rectangle's own 0–1 coordinates.
Vec2 Centroid(const std::vector<UiVertex>& v) {
  Vec2 sum(0);
  float total = 0;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    const Vec2 a = v[i + 1].position - v[i].position, b = v[i + 2].position - v[i].position;
    const float area = std::fabs(a.x * b.y - a.y * b.x) * 0.5f;
    sum += (v[i].position + v[i + 1].position + v[i + 2].position) / 3.0f * area;
    total += area;
  }
  return (sum / total - kRect.min) / kRect.size;
}

TEST(ImageFill, LinearFillsCutFromTheirOriginEdge) {
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    Vec2 lo, hi;  // expected filled part, 0–1 of the rectangle
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0, 0.25f, {0, 0}, {0.25f, 1}},  {FillMethod::Horizontal, 1, 0.25f, {0.75f, 0}, {1, 1}},
      {FillMethod::Vertical, 0, 0.5f, {0, 0}, {1, 0.5f}},      {FillMethod::Vertical, 1, 0.5f, {0, 0.5f}, {1, 1}},
      {FillMethod::Horizontal, 0, 7.0f, {0, 0}, {1, 1}},       {FillMethod::Radial, 2, 1.0f, {0, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
    std::vector<UiVertex> out;
    AppendImageFill(kRect, c.method, c.origin, true, c.amount, Vec4(1, 0, 0, 1), out);
    ASSERT_EQ(out.size(), 6u);
    Vec2 lo(1e9f), hi(-1e9f);
    for (const UiVertex& v : out) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_EQ(v.color, Vec4(1, 0, 0, 1));
      // Texture coordinates follow the cut (v runs from the top).
      const Vec2 unit = (v.position - kRect.min) / kRect.size;
      EXPECT_NEAR(v.uv.x, unit.x, 1e-5f);
      EXPECT_NEAR(v.uv.y, 1 - unit.y, 1e-5f);
    }
    EXPECT_EQ(lo, kRect.min + kRect.size * c.lo);
    EXPECT_EQ(hi, kRect.min + kRect.size * c.hi);
  }
}

TEST(ImageFill, NothingToDrawIsNothing) {
  std::vector<UiVertex> out;
  AppendImageFill(kRect, FillMethod::Horizontal, 0, true, 0, Vec4(1), out);
  AppendImageFill(kRect, FillMethod::Radial, 0, true, -2, Vec4(1), out);
  AppendImageFill(Rect{Vec2(5), Vec2(0, 10)}, FillMethod::Vertical, 0, true, 1, Vec4(1), out);
  EXPECT_TRUE(out.empty());
}

// Radial fills sweep from the origin side; at multiples of 45 degrees the swept area of a
// rectangle is exactly that share of it.
TEST(ImageFill, RadialFillsSweepTheirShareFromEveryOriginBothWays) {
  for (int origin = 0; origin < 4; ++origin) {
    for (const bool clockwise : {true, false}) {
      for (const float amount : {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.875f}) {
        SCOPED_TRACE(::testing::Message() << "origin " << origin << (clockwise ? " cw " : " ccw ") << amount);
        std::vector<UiVertex> out;
        AppendImageFill(kRect, FillMethod::Radial, origin, clockwise, amount, Vec4(1), out);
        EXPECT_EQ(out.size() % 3, 0u);
        EXPECT_NEAR(Area(out), amount * kRect.size.x * kRect.size.y, 0.5f);
        for (const UiVertex& v : out) {
          EXPECT_GE(v.position.x, kRect.min.x - 1e-3f);
          EXPECT_LE(v.position.x, kRect.Max().x + 1e-3f);
          EXPECT_GE(v.position.y, kRect.min.y - 1e-3f);
          EXPECT_LE(v.position.y, kRect.Max().y + 1e-3f);
        }
      }
    }
  }
}

TEST(ImageFill, AQuarterSweepLeavesItsOriginTowardsTheTurnedSide) {
  struct Case {
    int origin;
    bool clockwise;
    Vec2 quadrant;  // the quarter of the rectangle that fills, as signs from the centre
  };
  const Case cases[] = {{0, true, {-1, -1}}, {0, false, {1, -1}}, {1, true, {1, -1}}, {1, false, {1, 1}},
                        {2, true, {1, 1}},   {2, false, {-1, 1}}, {3, true, {-1, 1}}, {3, false, {-1, -1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "origin " << c.origin << (c.clockwise ? " cw" : " ccw"));
    std::vector<UiVertex> out;
    AppendImageFill(kRect, FillMethod::Radial, c.origin, c.clockwise, 0.25f, Vec4(1), out);
    const Vec2 centre = Centroid(out) - Vec2(0.5f);
    EXPECT_GT(centre.x * c.quadrant.x, 0.05f);
    EXPECT_GT(centre.y * c.quadrant.y, 0.05f);
  }
}

TEST(TextPlacement, EachAlignmentPutsTheBlockAtItsEdge) {
  const Rect rect{Vec2(10, 20), Vec2(100, 50)};
  const Vec2 size(40, 10);
  struct Case {
    TextAlignment alignment;
    Vec2 at;
    int horizontal;
  };
  const Case cases[] = {
      {TextAlignment::UpperLeft, {10, 60}, -1},   {TextAlignment::UpperCenter, {40, 60}, 0},
      {TextAlignment::UpperRight, {70, 60}, 1},   {TextAlignment::MiddleLeft, {10, 40}, -1},
      {TextAlignment::MiddleCenter, {40, 40}, 0}, {TextAlignment::MiddleRight, {70, 40}, 1},
      {TextAlignment::LowerLeft, {10, 20}, -1},   {TextAlignment::LowerCenter, {40, 20}, 0},
      {TextAlignment::LowerRight, {70, 20}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    EXPECT_EQ(PlaceText(rect, size, c.alignment), c.at);
    EXPECT_EQ(HorizontalAlignment(c.alignment), c.horizontal);
  }
  // Whole pixels, so glyphs stay sharp.
  EXPECT_EQ(PlaceText(Rect{Vec2(0.3f, 0), Vec2(11, 11)}, Vec2(4, 4), TextAlignment::MiddleCenter), Vec2(4, 4));
}

TEST(Vignette, OpaqueAtTheEdgeClearInTheMiddle) {
  std::vector<UiVertex> out;
  // The board task writes its red on the 0-255 scale: the frame keeps each channel within 0-1.
  AppendVignette(Rect{Vec2(0), Vec2(400, 800)}, Vec4(255, 0, 0, 255), out);
  ASSERT_EQ(out.size(), 24u);
  for (const UiVertex& v : out) {
    const bool onEdge = v.position.x == 0 || v.position.y == 0 || v.position.x == 400 || v.position.y == 800;
    EXPECT_EQ(v.color, onEdge ? Vec4(1, 0, 0, 1) : Vec4(1, 0, 0, 0)) << v.position.x << ", " << v.position.y;
    if (!onEdge) {
      EXPECT_TRUE(v.position.x == 100 || v.position.x == 300) << "a quarter of the shorter side in";
      EXPECT_TRUE(v.position.y == 100 || v.position.y == 700);
    }
  }
}

}  // namespace
}  // namespace dash::test

namespace dash::test {
namespace {

TEST(RoundedRect, CutsTheCornersAndStaysInsideItsRectangle) {
  struct Case {
    float radius;
    float expectedArea;  // 200 × 100 less the four corners' cut-off
  };
  const float quarterCut = (1 - glm::pi<float>() / 4);
  const Case cases[] = {
      {0, 20000},
      {10, 20000 - 4 * 100 * quarterCut},
      {50, 20000 - 4 * 2500 * quarterCut},
      {500, 20000 - 4 * 2500 * quarterCut},  // at most half the shorter side
  };
  for (const Case& c : cases) {
    std::vector<UiVertex> out;
    AppendRoundedRect(Rect{Vec2(10, 20), Vec2(200, 100)}, c.radius, Vec4(1), out);
    EXPECT_NEAR(Area(out), c.expectedArea, c.expectedArea * 0.01f) << c.radius;
    for (const UiVertex& v : out) {
      EXPECT_GE(v.position.x, 10 - 1e-3f);
      EXPECT_LE(v.position.x, 210 + 1e-3f);
      EXPECT_GE(v.position.y, 20 - 1e-3f);
      EXPECT_LE(v.position.y, 120 + 1e-3f);
    }
  }
}

TEST(RoundedRect, LinearFillsCoverTheFilledPart) {
  const Rect r{Vec2(0, 0), Vec2(100, 40)};
  EXPECT_EQ(LinearFillRect(r, FillMethod::Horizontal, 0, 0.25f), (Rect{Vec2(0, 0), Vec2(25, 40)}));
  EXPECT_EQ(LinearFillRect(r, FillMethod::Horizontal, 1, 0.25f), (Rect{Vec2(75, 0), Vec2(25, 40)}));
  EXPECT_EQ(LinearFillRect(r, FillMethod::Vertical, 0, 0.5f), (Rect{Vec2(0, 0), Vec2(100, 20)}));
  EXPECT_EQ(LinearFillRect(r, FillMethod::Vertical, 1, 2.0f), r);
}

}  // namespace
}  // namespace dash::test

namespace dash {
namespace {

// A turned image turns about its pivot; vertices before `first` stay where they are.
TEST(ImageFill, TurnedImagesTurnAboutTheirPivot) {
  std::vector<UiVertex> out(1);
  out[0].position = Vec2(7, 7);
  AppendQuad(Vec2(100, 100), Vec2(110, 200), Vec2(0), Vec2(1), Vec4(1), out);
  RotateVertices(out, 1, Vec2(105, 100), 90);
  EXPECT_EQ(out[0].position, Vec2(7, 7));
  // The top-right corner, 100 up and 5 right of the pivot, goes 100 left and 5 up.
  EXPECT_NEAR(out[3].position.x, 5, 1e-3f);
  EXPECT_NEAR(out[3].position.y, 105, 1e-3f);
}

}  // namespace
}  // namespace dash
