// Pointer event dispatch, as a table of gestures on one interface: clicks, a non-interactable
// button, a slider drag, overlapping elements, an inactive parent, a disabled graphic, a canceled
// finger, and taps that land within one frame (as at a low frame rate). Each case lists what the
// probe must have heard, in order.
#include <functional>

#include "tests/ui/ui_world.h"

namespace dash::test {
namespace {

// Play sends the first three through the pointer calls of Input and the Finger ones through its
// touch calls, so a table row picks its input path by the names it uses.
enum class Act { Down, Move, Up, FingerDown, FingerUp, FingerCancel };
constexpr bool kSameFrame = true;
// Play queues the input and then steps one frame, unless withNext is set. The last gesture of a
// case must leave it false, or no frame runs to dispatch what was queued before the result is
// compared.
struct Gesture {
  Act act;
  Vec2 at;                // reference pixels
  bool withNext = false;  // queued in the same frame as the next gesture
};

// The expected text is the probe's words joined by single spaces, so an empty string means that
// nothing at all was heard. The tweak runs after SetUp and before the first gesture, to change the
// finished interface for one case.
struct DispatchCase {
  // Becomes the suffix of the test's name, so it must be unique in the table and made of letters,
  // digits or underscores.
  const char* name;
  std::vector<Gesture> gestures;  // one per frame, unless joined to the next
  const char* heard;
  std::function<void(Scene&)> tweak = nullptr;
};

// The interface (reference pixels, canvas 1080 × 1920):
//   Play    button at (240, 1560), 200 × 100, with a text label covering it
//   Locked  button at (840, 1560), not interactable
//   Volume  slider at (540, 960), 800 × 60 (x 140 to 940), values 0 to 10
//   Under   pointer events at (540, 460), 400 × 200; Over, a later sibling, at (640, 460)
//   Hidden  inactive panel holding the button Secret at (540, 160)
class PointerDispatch : public UiWorld, public ::testing::WithParamInterface<DispatchCase> {
 protected:
  // BuildCanvas comes first because Element parents to its canvas and Wire and WireValue target
  // its probe. The order of creation matters too: among siblings at the same place the later one
  // receives the pointer.
  void SetUp() override {
    BuildCanvas();
    GameObject& play = Element("Play", {240, 1560}, {200, 100});
    Wire(play.AddComponent<Button>().onClick, "click");
    GameObject& label = engine.CreateObject("Label", &play.GetTransform());
    // Stretched over the whole button, the label is what lies under the pointer, so a click heard
    // from Play shows that a press on a child reaches the button above it in the hierarchy.
    label.AddComponent<UiRect>().Stretch();
    label.AddComponent<Text>().text = "Play";

    auto& locked = Element("Locked", {840, 1560}, {200, 100}).AddComponent<Button>();
    locked.interactable = false;
    // Wired although it must stay silent: if the button clicked after all, the word would turn up
    // in the heard text and fail the case.
    Wire(locked.onClick, "locked-click");

    auto& volume = Element("Volume", {540, 960}, {800, 60}).AddComponent<Slider>();
    // With 800 pixels for 10 units, a press at x 220 gives (220 - 140) / 800 * 10 = 1, x 540 gives
    // 5 and the right edge at 940 gives 10.
    volume.maxValue = 10;
    WireValue(volume.onValueChanged);
    Wire(volume.onDrag, "drag");
    Wire(volume.onEndDrag, "end-drag");
    Wire(volume.onRelease, "release");

    // Under spans x 340 to 740 and Over 440 to 840, both y 360 to 560. So x 360 hits Under alone,
    // while 600 and 700 lie in the overlap, where Over wins unless a tweak takes it out of the
    // way.
    for (const char* name : {"Under", "Over"}) {
      const std::string word = name[0] == 'U' ? "under" : "over";
      auto& events = Element(name, {word == "under" ? 540.0f : 640.0f, 460}, {400, 200}).AddComponent<PointerEvents>();
      Wire(events.onPointerDown, word + "-down");
      Wire(events.onPointerUp, word + "-up");
      Wire(events.onPointerClick, word + "-click");
      Wire(events.onBeginDrag, word + "-begin-drag");
      Wire(events.onEndDrag, word + "-end-drag");
    }

    // Secret stays active itself and is switched off only through this parent, which is what the
    // inactive parent case is about.
    GameObject& hidden = engine.CreateObject("Hidden", &canvas->GetTransform());
    hidden.AddComponent<UiRect>().Stretch();
    Wire(Element("Secret", {540, 160}, {200, 100}, &hidden).AddComponent<Button>().onClick, "secret-click");
    hidden.SetActive(false);
  }

  // Positions are given in reference pixels and converted here, so the table does not depend on
  // the screen size. The finger keeps id 7 throughout, which ties its down to its up or cancel; a
  // cancel ignores the position.
  void Play(const std::vector<Gesture>& gestures) {
    for (const Gesture& g : gestures) {
      const Vec2 at = Screen(g.at);
      switch (g.act) {
        case Act::Down: input->PointerDown(at); break;
        case Act::Move: input->PointerMove(at); break;
        case Act::Up: input->PointerUp(at); break;
        case Act::FingerDown: input->TouchDown(7, at); break;
        case Act::FingerUp: input->TouchUp(7, at); break;
        case Act::FingerCancel: input->TouchCancel(7); break;
      }
      // Skipping the step leaves the input queued, so several gestures reach the dispatcher in a
      // single frame.
      if (!g.withNext) Step();
    }
  }
};

TEST_P(PointerDispatch, HeardInOrder) {
  const DispatchCase& c = GetParam();
  if (c.tweak) c.tweak(engine.ActiveScene());
  Play(c.gestures);
  EXPECT_EQ(probe->Joined(), c.heard);
}

// The tweaks are lambdas at namespace scope and cannot reach the fixture's engine, so this goes
// through the current one. The object must exist, as the result is dereferenced at once.
GameObject& Named(const char* name) { return *Engine::Current()->FindByName(name); }

// Release comes before the end of a drag: a slider reports release then end-drag, and pointer
// events give up, click, end-drag. The click is still heard after a drag because the pointer is
// released over the element it pressed. The rows within one frame expect the same words as
// gestures spread over frames. The threshold row moves 5 and then 35 pixels and expects one
// begin-drag, without telling which move started it.
INSTANTIATE_TEST_SUITE_P(
    Table, PointerDispatch,
    ::testing::Values(
        DispatchCase{"ClickThroughTheLabel", {{Act::Down, {240, 1560}}, {Act::Up, {240, 1560}}}, "click"},
        DispatchCase{"ReleaseOffTheButtonIsNoClick",
                     {{Act::Down, {240, 1560}}, {Act::Move, {600, 1800}}, {Act::Up, {600, 1800}}},
                     ""},
        DispatchCase{"NonInteractableButtonDoesNothing", {{Act::Down, {840, 1560}}, {Act::Up, {840, 1560}}}, ""},
        DispatchCase{"SliderDragAndRelease",
                     {{Act::Down, {220, 960}}, {Act::Move, {540, 960}}, {Act::Up, {540, 960}}},
                     "v1 v5 drag release end-drag"},
        DispatchCase{"SliderPressWithoutMoveIsNoDrag", {{Act::Down, {940, 960}}, {Act::Up, {940, 960}}}, "v10 release"},
        DispatchCase{"TopmostOfOverlappingReceives",
                     {{Act::Down, {600, 460}}, {Act::Up, {600, 460}}},
                     "over-down over-up over-click"},
        DispatchCase{"UncoveredPartOfTheLowerOne",
                     {{Act::Down, {360, 460}}, {Act::Up, {360, 460}}},
                     "under-down under-up under-click"},
        DispatchCase{"DisabledGraphicLetsThePointerThrough",
                     {{Act::Down, {600, 460}}, {Act::Up, {600, 460}}},
                     "under-down under-up under-click",
                     [](Scene&) { Named("Over").GetComponent<Image>()->SetEnabled(false); }},
        DispatchCase{"NoRaycastTargetLetsThePointerThrough",
                     {{Act::Down, {600, 460}}, {Act::Up, {600, 460}}},
                     "under-down under-up under-click",
                     [](Scene&) { Named("Over").GetComponent<Image>()->raycastTarget = false; }},
        DispatchCase{"InactiveParentNothingReceives", {{Act::Down, {540, 160}}, {Act::Up, {540, 160}}}, ""},
        DispatchCase{"DragPastThresholdOnPointerEvents",
                     {{Act::Down, {600, 460}}, {Act::Move, {605, 460}}, {Act::Move, {640, 460}}, {Act::Up, {640, 460}}},
                     "over-down over-begin-drag over-up over-click over-end-drag"},
        DispatchCase{"CanceledFingerGetsUpButNoClick",
                     {{Act::FingerDown, {600, 460}}, {Act::FingerCancel, {600, 460}}},
                     "over-down over-up"},
        DispatchCase{"ClickWithinOneFrame", {{Act::Down, {240, 1560}, kSameFrame}, {Act::Up, {240, 1560}}}, "click"},
        DispatchCase{"TwoClicksWithinOneFrame",
                     {{Act::Down, {240, 1560}, kSameFrame},
                      {Act::Up, {240, 1560}, kSameFrame},
                      {Act::Down, {240, 1560}, kSameFrame},
                      {Act::Up, {240, 1560}}},
                     "click click"},
        DispatchCase{"PressReleasePressWithinOneFrame",
                     {{Act::Down, {600, 460}, kSameFrame},
                      {Act::Up, {600, 460}, kSameFrame},
                      {Act::Down, {600, 460}},
                      {Act::Up, {600, 460}}},
                     "over-down over-up over-click over-down over-up over-click"},
        DispatchCase{"FingerTapWithinOneFrame",
                     {{Act::FingerDown, {600, 460}, kSameFrame}, {Act::FingerUp, {600, 460}}},
                     "over-down over-up over-click"},
        DispatchCase{"FingerTapsOnTwoElementsWithinOneFrame",
                     {{Act::FingerDown, {360, 460}, kSameFrame},
                      {Act::FingerUp, {360, 460}, kSameFrame},
                      {Act::FingerDown, {700, 460}, kSameFrame},
                      {Act::FingerUp, {700, 460}}},
                     "under-down under-up under-click over-down over-up over-click"},
        DispatchCase{"SliderTapWithinOneFrame", {{Act::Down, {940, 960}, kSameFrame}, {Act::Up, {940, 960}}},
                     "v10 release"},
        DispatchCase{"DragWithinOneFrame",
                     {{Act::Down, {600, 460}, kSameFrame}, {Act::Move, {605, 460}, kSameFrame}, {Act::Up, {640, 460}}},
                     "over-down over-begin-drag over-up over-click over-end-drag"},
        DispatchCase{"ReleaseOffTheButtonWithinOneFrameIsNoClick",
                     {{Act::Down, {240, 1560}, kSameFrame}, {Act::Up, {600, 1800}}},
                     ""}),
    [](const ::testing::TestParamInfo<DispatchCase>& info) { return std::string(info.param.name); });

// Two taps in one frame on a button whose click shows another over it: the second tap presses the
// one now on top, as it would a frame later.
TEST_F(UiWorld, ASecondTapInTheFrameMeetsTheInterfaceTheFirstLeft) {
  BuildCanvas();
  auto& first = Element("First", {540, 960}, {200, 100}).AddComponent<Button>();
  // Same place and size as First but created later, so it covers First completely once it is
  // active.
  GameObject& second = Element("Second", {540, 960}, {200, 100});
  Wire(second.AddComponent<Button>().onClick, "second");
  second.SetActive(false);
  Wire(first.onClick, "first");
  // The fixed argument for SetActive: the click on First calls it on Second with true, after
  // noting its own word, since calls are added to the list in that order.
  Argument on;
  on.kind = ArgumentKind::Bool;
  on.boolValue = true;
  first.onClick.Add(second, *Registry::Find("GameObject")->FindOperation("SetActive"), on);
  // Four events are queued with no step between them. If the second tap were still aimed at the
  // interface before the first click, the probe would hear "first" twice.
  for (int tap = 0; tap < 2; ++tap) {
    input->PointerDown(Screen({540, 960}));
    input->PointerUp(Screen({540, 960}));
  }
  Step();
  EXPECT_EQ(probe->Joined(), "first second");
}

TEST_F(UiWorld, ButtonTurnedOffMidPressDoesNotClick) {
  BuildCanvas();
  auto& button = Element("Go", {540, 960}, {200, 100}).AddComponent<Button>();
  Wire(button.onClick, "click");
  input->PointerDown(Screen({540, 960}));
  // The press has to be dispatched before the button is turned off, otherwise there would be no
  // held state to abandon.
  Step();
  EXPECT_TRUE(button.IsPressed());
  button.interactable = false;
  input->PointerUp(Screen({540, 960}));
  Step();
  EXPECT_EQ(probe->Joined(), "");
  // The release still ends the held state, even though it yields no click.
  EXPECT_FALSE(button.IsPressed());
}

TEST_F(UiWorld, PressedTintWhileHeld) {
  BuildCanvas();
  GameObject& go = Element("Go", {540, 960}, {200, 100});
  auto& button = go.AddComponent<Button>();
  // The tint multiplies the image's colour per channel: red (1, 0, 0, 1) times (0.5, 0.5, 0.5, 1)
  // shows as (0.5, 0, 0, 1).
  button.pressedTint = Color{0.5f, 0.5f, 0.5f, 1};
  go.GetComponent<Image>()->color = Color{1, 0, 0, 1};
  input->PointerDown(Screen({540, 960}));
  Step();
  Step();  // the layout of the next frame applies the tint of the held state
  EXPECT_EQ(go.GetComponent<Image>()->DisplayColor(), (Color{0.5f, 0, 0, 1}));
  input->PointerUp(Screen({540, 960}));
  // One frame dispatches the release and the next one's layout drops the tint.
  Step(2);
  EXPECT_EQ(go.GetComponent<Image>()->DisplayColor(), (Color{1, 0, 0, 1}));
}

TEST_F(UiWorld, SliderValueFollowsThePointerAcrossTheRect) {
  BuildCanvas();
  auto& slider = Element("S", {540, 960}, {800, 60}).AddComponent<Slider>();
  slider.minValue = -1;
  slider.maxValue = 1;
  WireValue(slider.onValueChanged);
  Wire(slider.onDrag, "drag");
  Wire(slider.onRelease, "release");
  input->PointerDown(Screen({540, 960}));  // the middle: 0, no change from the start value
  Step();
  struct Point {
    float x;
    float value;
  };
  // The value is -1 + (x - 140) / 800 * 2, so x 740 gives 0.5 and 340 gives -0.5. At 1060 the
  // pointer is past the right edge at 940; the drag goes on and the value is held at 1.
  for (const Point p : {Point{740, 0.5f}, Point{940, 1}, Point{1060, 1}, Point{140, -1}, Point{340, -0.5f}}) {
    // The height is 10 pixels off the slider's middle, which must not affect the value.
    input->PointerMove(Screen({p.x, 970}));
    Step();
    EXPECT_FLOAT_EQ(slider.Value(), p.value) << "at x " << p.x;
  }
  input->PointerUp(Screen({340, 970}));
  Step();
  // Dragging beyond the end keeps the value at the end: no change reported there.
  EXPECT_EQ(probe->Joined(), "v0.5 drag v1 drag drag v-1 drag v-0.5 drag release");
}

TEST_F(UiWorld, WholeNumberSliderRoundsAndClamps) {
  BuildCanvas();
  auto& slider = Element("S", {540, 960}, {800, 60}).AddComponent<Slider>();
  slider.maxValue = 4;
  slider.wholeNumbers = true;
  struct Case {
    float set;
    float value;
  };
  // The range is 0 to 4. The inputs stay clear of exact halves, so the test does not settle which
  // way a tie rounds.
  for (const Case c : {Case{1.4f, 1}, Case{1.6f, 2}, Case{-3, 0}, Case{9, 4}}) {
    slider.SetValue(c.set);
    EXPECT_EQ(slider.Value(), c.value) << c.set;
  }
}

TEST_F(UiWorld, PointerOverElementForRawTouchReaders) {
  BuildCanvas();
  Element("Pause", {100, 1800}, {120, 120});
  // Pause covers x 40 to 160 and y 1740 to 1860, so finger 1 is on it, while finger 2 lands where
  // there is no element.
  input->TouchDown(1, Screen({100, 1800}));
  input->TouchDown(2, Screen({540, 500}));
  Step();
  EXPECT_TRUE(ui->IsPointerOverElement(1));
  EXPECT_FALSE(ui->IsPointerOverElement(2));
  EXPECT_FALSE(ui->IsPointerOverElement(99));  // no such finger
  EXPECT_TRUE(ui->IsPointerOverElement());      // the first touch
}

// A game component on the element receives the events through the C++ interface.
class Tracker : public Component, public PointerHandler {
 public:
  std::vector<std::string> calls;
  Vec2 lastDelta{0};
  int lastId = -1;
  void OnPointerDown(const PointerEventData& e) override { Record("down", e); }
  void OnBeginDrag(const PointerEventData& e) override { Record("begin", e); }
  void OnDrag(const PointerEventData& e) override { Record("drag", e); }
  void OnEndDrag(const PointerEventData& e) override { Record("end", e); }
  void OnPointerUp(const PointerEventData& e) override { Record("up", e); }
  // Overwrites the delta and id at each event, so a test must read them right after the step it is
  // interested in; only the list of calls keeps the history.
  void Record(const char* what, const PointerEventData& e) {
    calls.emplace_back(what);
    lastDelta = e.delta;
    lastId = e.pointerId;
  }
};

TEST_F(UiWorld, GameComponentsImplementThePointerInterface) {
  BuildCanvas();
  auto& tracker = Element("Pad", {540, 960}, {600, 600}).AddComponent<Tracker>();
  input->TouchDown(4, Screen({540, 960}));
  Step();
  input->TouchMove(4, Screen({600, 960}));
  Step();
  // Checked before the finger lifts, because the up and end events replace the stored delta.
  EXPECT_EQ(tracker.lastDelta, Vec2(60, 0));
  input->TouchUp(4, Screen({600, 960}));
  Step();
  // The single move of 60 pixels both begins the drag and reports it, in that order, and up again
  // comes before end.
  EXPECT_EQ(tracker.calls, (std::vector<std::string>{"down", "begin", "drag", "up", "end"}));
  EXPECT_EQ(tracker.lastId, 4);
}

}  // namespace
}  // namespace dash::test
