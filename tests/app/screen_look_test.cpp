// The built-in player's eyes read an image where the renderer draws it: turned about its pivot,
// cut by its fill, later elements over earlier ones.
#include <gtest/gtest.h>

#include "app/screen_look.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "tests/support/test_world.h"

namespace dash {
namespace {

class ScreenLookTest : public test::TestWorld {
 protected:
  ScreenLookTest() {
    ui = &engine.AddModule(std::make_unique<UiSystem>(engine));
    Enter([this](Scene& s) {
      GameObject& canvas = s.CreateObject("Canvas");
      canvas.AddComponent<Canvas>();
      // A dial at the screen's centre (540, 960): a green wedge from -18 to 18 degrees, and a
      // needle from the centre turned 90 degrees, pointing left.
      wedge = &Element(s, canvas, "Wedge", {600, 600}, {0.5f, 0.5f}, {0.2f, 0.8f, 0.3f, 1});
      wedge->GetTransform().SetLocalEulerAngles({0, 0, -18});
      Image& fill = *wedge->GetComponent<Image>();
      fill.fillMethod = FillMethod::Radial;
      fill.fillOrigin = 2;
      fill.fillClockwise = false;
      fill.SetFillAmount(0.1f);
      needle = &Element(s, canvas, "Needle", {20, 300}, {0.5f, 0}, {1, 1, 1, 1});
      needle->GetTransform().SetLocalEulerAngles({0, 0, 90});
    });
    Step();
  }
  GameObject& Element(Scene& s, GameObject& canvas, const char* name, Vec2 size, Vec2 pivot, Color colour) {
    GameObject& o = s.CreateObject(name, &canvas.GetTransform());
    UiRect& rect = o.AddComponent<UiRect>();
    rect.sizeDelta = size;
    rect.pivot = pivot;
    o.AddComponent<Image>().color = colour;
    return o;
  }

  UiSystem* ui = nullptr;
  GameObject* wedge = nullptr;
  GameObject* needle = nullptr;
};

TEST_F(ScreenLookTest, ReadsTurnedAndFilledImages) {
  EXPECT_FLOAT_EQ(ScreenLook::Turn(*needle), 90);
  EXPECT_NEAR(ScreenLook::Turn(*wedge), -18, 1e-3);
  struct Case {
    const char* name;
    Vec2 at;
    bool green;
  };
  const Case cases[] = {
      {"StraightUpInTheWedge", {540, 1200}, true},
      {"TenDegreesRight", {540 + 200 * 0.1736f, 960 + 200 * 0.9848f}, true},
      {"ThirtyDegreesLeftIsPastIt", {540 - 200 * 0.5f, 960 + 200 * 0.866f}, false},
      {"BelowTheCentre", {540, 800}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Color colour;
    const bool seen = ScreenLook::ColourAt(*ui, c.at, colour, needle);
    EXPECT_EQ(seen && ScreenLook::IsGreen(colour), c.green);
  }
  // The needle turned to the left covers a point left of the centre, not one above it.
  Color colour;
  ASSERT_TRUE(ScreenLook::ColourAt(*ui, {540 - 150, 960}, colour));
  EXPECT_FALSE(ScreenLook::IsGreen(colour));
  EXPECT_FALSE(ScreenLook::ColourAt(*ui, {540, 960 - 150}, colour, wedge));
}

}  // namespace
}  // namespace dash
