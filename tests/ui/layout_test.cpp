// Interface layout: rectangles from anchors, pivot, anchored position and size on screens of several
// sizes; nesting and scale; transforms moved by code; canvas scale; the image's fill clamp.
#include "tests/ui/ui_world.h"

namespace dash::test {
namespace {

// Lays out interface elements on a canvas and compares their screen rectangles, positions and
// raycast hits with numbers worked out by hand. A table of cases feeds one parameterised test with
// a single element each; the other tests build small scenes for nesting, moved transforms, canvas
// scale, image fill and canvas order. Rectangles and hits come from the last layout, so after
// changing a field, a scale or an active state, a test calls Layout or steps a frame before it
// reads them.
struct RectCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Vec2 screen;
  Vec2 min, size;  // expected, screen pixels
};

// UiWorld already brings the googletest base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class Layout : public UiWorld, public ::testing::WithParamInterface<RectCase> {};

TEST_P(Layout, ScreenRect) {
  const RectCase& c = GetParam();
  engine.SetScreenSize(c.screen);
  BuildCanvas();
  GameObject& object = engine.CreateObject("E", &canvas->GetTransform());
  auto& rect = object.AddComponent<UiRect>();
  rect.anchorMin = c.anchorMin;
  rect.anchorMax = c.anchorMax;
  rect.pivot = c.pivot;
  rect.anchoredPosition = c.anchoredPosition;
  rect.sizeDelta = c.sizeDelta;
  ui->Layout();
  // Traced for TopRightHalfScreen: the canvas scale is 0.5, the anchor is the corner (540, 960),
  // and the offset of -20 becomes -10, which puts the pivot at (530, 950). The size becomes 150 by
  // 75, and with the pivot at the top right the minimum is (380, 875).
  EXPECT_EQ(rect.ScreenRect().min, c.min);
  EXPECT_EQ(rect.ScreenRect().size, c.size);
  // World positions of interface elements are screen pixels, at the pivot.
  EXPECT_EQ(Vec2(object.GetTransform().Position()), c.min + c.size * c.pivot);
}

// kHalf halves both sides, so sizes and offsets halve. kTall keeps the width, so the scale stays 1
// and an element anchored at the top just moves up by the extra 480 pixels.
const Vec2 kPortrait{1080, 1920}, kHalf{540, 960}, kTall{1080, 2400};

// When the anchors are apart, sizeDelta is added to the span between them. FullScreenWithMargins:
// 1080 - 40 = 1040 wide and 1920 - 60 = 1860 high, the pivot at (540 - 10, 960 - 10), so the
// minimum is (530 - 520, 950 - 930) = (10, 20).
INSTANTIATE_TEST_SUITE_P(
    Table, Layout,
    ::testing::Values(
        RectCase{"Centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, kPortrait, {440, 910}, {200, 100}},
        RectCase{"CentredHalfScreen", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, kHalf, {220, 455}, {100, 50}},
        RectCase{"BottomLeftCorner", {0, 0}, {0, 0}, {0, 0}, {50, 60}, {100, 100}, kPortrait, {50, 60}, {100, 100}},
        RectCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {300, 150}, kPortrait, {760, 1750}, {300, 150}},
        RectCase{"TopRightOnATallerScreen", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {300, 150}, kTall, {760, 2230}, {300, 150}},
        RectCase{"TopRightHalfScreen", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {300, 150}, kHalf, {380, 875}, {150, 75}},
        RectCase{"BandAcrossTheTop", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 200}, kPortrait, {0, 1720}, {1080, 200}},
        RectCase{"FullScreenWithMargins", {0, 0}, {1, 1}, {.5f, .5f}, {-10, -10}, {-40, -60}, kPortrait, {10, 20},
                 {1040, 1860}}),
    [](const ::testing::TestParamInfo<RectCase>& info) { return std::string(info.param.name); });

TEST_F(UiWorld, ChildrenLayOutInTheirParentAndItsScale) {
  BuildCanvas();
  GameObject& panel = engine.CreateObject("Panel", &canvas->GetTransform());
  auto& panelRect = panel.AddComponent<UiRect>();
  panelRect.anchorMin = panelRect.anchorMax = panelRect.pivot = Vec2(0);
  panelRect.anchoredPosition = Vec2(100, 100);
  panelRect.sizeDelta = Vec2(400, 400);
  GameObject& child = engine.CreateObject("Child", &panel.GetTransform());
  auto& childRect = child.AddComponent<UiRect>();
  childRect.Stretch(50, 50, 50, 50);
  ui->Layout();
  EXPECT_EQ(childRect.ScreenRect(), (Rect{{150, 150}, {300, 300}}));

  // The pivot is the panel's lower left corner, so its minimum stays at 100. The child's margin
  // doubles with it: 100 + 2 * 50 = 200, and its size goes from 300 to 600.
  panel.GetTransform().SetLocalScale(Vec3(2));  // grows about its pivot, children with it
  ui->Layout();
  EXPECT_EQ(panelRect.ScreenRect(), (Rect{{100, 100}, {800, 800}}));
  EXPECT_EQ(childRect.ScreenRect(), (Rect{{200, 200}, {600, 600}}));
}

TEST_F(UiWorld, MovingTheTransformMovesTheElement) {
  BuildCanvas();
  GameObject& mark = Element("Mark", {540, 960}, {80, 80});
  Step();
  mark.GetTransform().SetPosition(Vec3(700, 800, 0));
  Step(2);
  EXPECT_EQ(mark.GetComponent<UiRect>()->ScreenCenter(), Vec2(700, 800));
  // The move has to be taken over into anchoredPosition; if only the transform changed, the next
  // layout would put the element back at (540, 960).
  EXPECT_EQ(mark.GetComponent<UiRect>()->anchoredPosition, Vec2(700, 800));  // anchored at the corner
  EXPECT_EQ(ui->Raycast({700, 800}), &mark);
}

TEST_F(UiWorld, AnInstantiatedElementPlacedByCodeStaysWhereItWasPut) {
  BuildCanvas();
  GameObject& overlay = engine.CreateObject("Overlay", &canvas->GetTransform());
  overlay.AddComponent<UiRect>().Stretch();
  GameObject& original = Element("Ripple", {100, 100}, {50, 50});
  Step();
  GameObject& copy = engine.Instantiate(original, &overlay.GetTransform());
  // Placed before the copy has been through a layout of its own; the position set here must win
  // over the (100, 100) copied from the original.
  copy.GetTransform().SetPosition(Vec3(321, 654, 0));  // the finger's position
  Step();
  EXPECT_EQ(copy.GetComponent<UiRect>()->ScreenCenter(), Vec2(321, 654));
}

TEST_F(UiWorld, CanvasScaleMatchesWidthOrHeight) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  };
  Canvas canvasComponent;
  // At match 1 only the height counts: 2400 / 1920 = 1.25. At 0.5 the width ratio 2 and the height
  // ratio 1 are blended as a geometric mean, the square root of 2, not as the average 1.5.
  for (const Case c : {Case{{1080, 1920}, 0, 1}, Case{{540, 960}, 0, 0.5f}, Case{{1080, 2400}, 0, 1},
                       Case{{1080, 2400}, 1, 1.25f}, Case{{2160, 1920}, 0.5f, 1.41421354f}}) {
    canvasComponent.matchWidthOrHeight = c.match;
    EXPECT_FLOAT_EQ(canvasComponent.ScaleFor(c.screen), c.scale) << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

TEST_F(UiWorld, ImageKeepsItsFillWithinZeroAndOne) {
  BuildCanvas();
  Image& image = *Element("Bar", {540, 960}, {800, 40}).GetComponent<Image>();
  struct Case {
    float set;
    float fill;
  };
  for (const Case c : {Case{0.25f, 0.25f}, Case{1.5f, 1}, Case{-0.2f, 0}, Case{1, 1}}) {
    image.SetFillAmount(c.set);
    EXPECT_EQ(image.FillAmount(), c.fill) << c.set;
  }
  // Draining by frame time lands exactly on 0.
  image.SetFillAmount(0.005f);
  // 0.005 - 0.00833 is below zero, so the clamp makes it exactly 0 and the comparison needs no
  // tolerance.
  image.SetFillAmount(image.FillAmount() - 0.5f / 60);
  EXPECT_EQ(image.FillAmount(), 0);
}

TEST_F(UiWorld, InactiveCanvasLaysOutNothing) {
  BuildCanvas();
  Element("Button", {540, 960}, {200, 200});
  canvas->SetActive(false);
  ui->Layout();
  EXPECT_TRUE(ui->Nodes().empty());
  // The point is the button's own centre, so a null result is due to the inactive canvas and not
  // to a miss.
  EXPECT_EQ(ui->Raycast({540, 960}), nullptr);
}

TEST_F(UiWorld, HigherSortOrderCanvasIsOnTop) {
  BuildCanvas();
  GameObject& low = Element("Low", {540, 960}, {200, 200});
  GameObject& top = engine.CreateObject("TopCanvas");
  top.AddComponent<Canvas>().sortOrder = 5;
  GameObject& high = Element("High", {540, 960}, {200, 200}, &top);
  // The first canvas comes earlier in the scene, so winning with 10 against 5 shows that sort
  // order goes before scene order.
  canvas->GetComponent<Canvas>()->sortOrder = 10;  // now the first canvas is on top
  ui->Layout();
  EXPECT_EQ(ui->Raycast({540, 960}), &low);
  canvas->GetComponent<Canvas>()->sortOrder = 0;
  ui->Layout();
  EXPECT_EQ(ui->Raycast({540, 960}), &high);
}

TEST_F(UiWorld, CanvasesThatComeGoAndMoveKeepSceneOrderAmongEqualSortOrders) {
  BuildCanvas();
  GameObject& first = Element("First", {540, 960}, {200, 200});
  ui->Layout();
  EXPECT_EQ(ui->Raycast({540, 960}), &first);
  // A canvas made after a layout is found; later in the scene, it draws on top.
  GameObject& other = engine.CreateObject("OtherCanvas");
  other.AddComponent<Canvas>();
  GameObject& second = Element("Second", {540, 960}, {200, 200}, &other);
  ui->Layout();
  EXPECT_EQ(ui->Raycast({540, 960}), &second);
  // Gone and back: the same place in the scene, still below.
  canvas->SetActive(false);
  ui->Layout();
  EXPECT_EQ(ui->Raycast({540, 960}), &second);
  // A list that simply appended returning canvases would now put this one on top; the order has to
  // come from the scene.
  canvas->SetActive(true);
  ui->Layout();
  EXPECT_EQ(ui->Raycast({540, 960}), &second);
  // Moved to the persistent scene, which comes after the active one.
  engine.DontDestroyOnLoad(*canvas);
  Step(1);
  ui->Layout();
  EXPECT_EQ(ui->Raycast({540, 960}), &first);
}

// Text scaled by its own transform (a tween's shake or grow): its font grows and shrinks with its
// rectangle, so a line that fits keeps fitting; its parent's unit alone would keep the font and
// wrap the text anew to the shrunk width, a column of letters.
TEST_F(UiWorld, ScaledTextScalesItsFontWithItsRect) {
  engine.SetScreenSize({540, 960});  // half the reference size: half a screen pixel a reference pixel
  BuildCanvas();
  GameObject& object = engine.CreateObject("Label", &canvas->GetTransform());
  auto& rect = object.AddComponent<UiRect>();
  rect.sizeDelta = {800, 100};
  auto& label = object.AddComponent<Text>();
  label.fontSize = 80;
  struct Case {
    float scale;
    int pixels;
  };
  for (const Case c : {Case{1, 40}, Case{0.5f, 20}, Case{1.3f, 52}, Case{0, 0}}) {
    object.GetTransform().SetLocalScale(Vec3(c.scale));
    ui->Layout();
    const UiSystem::Node* node = nullptr;
    for (const UiSystem::Node& n : ui->Nodes()) {
      if (n.object.Get() == &object) node = &n;
    }
    ASSERT_TRUE(node);
    EXPECT_EQ(label.PixelSize(node->unit), c.pixels) << c.scale;
    EXPECT_FLOAT_EQ(node->rect.size.x, 400 * c.scale) << "the rectangle scales alike";
  }
}

// An input feeder that looks elements up as the built-in player does, several times a frame.
class Looker : public InputFeeder {
 public:
  explicit Looker(UiSystem& ui) : ui(ui) {}
  std::function<void()> between;  // runs between its two lookups, inside the input sampling
  std::vector<Vec2> seen;         // the element's centre at each lookup (-1, -1: not found)
  void Feed(Input&, const Engine&) override {
    for (int i = 0; i < 2; ++i) {
      Vec2 centre(-1);
      if (!ui.LocateElement("Mark", centre)) centre = Vec2(-1);
      seen.push_back(centre);
      if (i == 0 && between) between();
    }
  }

 private:
  UiSystem& ui;
};

TEST_F(UiWorld, LookupsDuringInputSamplingSeeTheInterfaceOfThatMoment) {
  // One layout serves the lookups of one input sampling, but not past a frame, a change of what
  // is active, or a lookup outside the sampling.
  BuildCanvas();
  GameObject& mark = Element("Mark", {540, 960}, {80, 80});
  Looker& looker = static_cast<Looker&>(input->AddFeeder(std::make_unique<Looker>(*ui)));
  Step();
  EXPECT_EQ(looker.seen, (std::vector<Vec2>{{540, 960}, {540, 960}}));

  // Moved during the frame (here: between frames): the next sampling lays out again.
  mark.GetTransform().SetPosition(Vec3(700, 800, 0));
  Step();
  EXPECT_EQ(looker.seen.back(), Vec2(700, 800));

  // A change of what is active between two lookups of one sampling is seen by the second.
  looker.seen.clear();
  looker.between = [&] { mark.SetActive(false); };
  Step();
  EXPECT_EQ(looker.seen, (std::vector<Vec2>{{700, 800}, {-1, -1}}));

  // Outside the sampling every lookup lays out.
  looker.between = nullptr;
  mark.SetActive(true);
  mark.GetTransform().SetPosition(Vec3(100, 200, 0));
  Vec2 centre;
  ASSERT_TRUE(ui->LocateElement("Mark", centre));
  EXPECT_EQ(centre, Vec2(100, 200));
  mark.GetTransform().SetPosition(Vec3(300, 400, 0));
  ASSERT_TRUE(ui->LocateElement("Mark", centre));
  EXPECT_EQ(centre, Vec2(300, 400));
}

}  // namespace
}  // namespace dash::test
