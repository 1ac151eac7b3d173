// The Input module: touch phases across frames, presses and releases within one frame, the mouse
// as touch 0, one stream (synthetic events dropped), keys by name, and the axis "Mouse X".
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "tests/support/test_world.h"

namespace dash::test {
namespace {

// Each test queues events on a live Input module, advances the engine with Step, and then polls
// the state that the frame produced. Nearly every check is read after a Step, because events
// queued between two Steps belong to the next frame. Touches, mouse buttons, keys and the axis
// share that one queue, so the order of the calls in a test is part of what it checks. The test
// framework builds a new fixture for each test, so no held finger, key or screen size carries
// over.
class InputWorld : public TestWorld {
 protected:
  // The engine owns the module; `input` only borrows it and is valid as long as the engine is.
  InputWorld() { input = &engine.AddModule(std::make_unique<Input>(engine)); }
  Input* input = nullptr;
};

// One frame of a running sequence: `events` runs before the Step, the other fields are expected
// after it. Rows build on the state left by earlier rows, so they can't be reordered.
struct PhaseFrame {
  const char* what;
  std::function<void(Input&)> events;
  int count;
  TouchPhase phase;  // of the first touch, when count > 0
  Vec2 position;
  Vec2 delta;
};

TEST_F(InputWorld, TouchPhasesAcrossFrames) {
  // A delta covers the whole frame, not the last event: the two moves go from (100, 200) to (110,
  // 190), giving (10, -10) rather than (5, -10). The lift also moves the finger, from x 110 to
  // 112, and the touch still counts in that frame.
  const PhaseFrame frames[] = {
      {"down", [](Input& in) { in.TouchDown(3, {100, 200}); }, 1, TouchPhase::Began, {100, 200}, {0, 0}},
      {"resting", [](Input&) {}, 1, TouchPhase::Stationary, {100, 200}, {0, 0}},
      {"two moves", [](Input& in) { in.TouchMove(3, {105, 200}); in.TouchMove(3, {110, 190}); }, 1, TouchPhase::Moved,
       {110, 190}, {10, -10}},
      {"resting again", [](Input&) {}, 1, TouchPhase::Stationary, {110, 190}, {0, 0}},
      {"lift", [](Input& in) { in.TouchUp(3, {112, 190}); }, 1, TouchPhase::Ended, {112, 190}, {2, 0}},
      {"gone", [](Input&) {}, 0, TouchPhase::Canceled, {0, 0}, {0, 0}},
  };
  for (const PhaseFrame& f : frames) {
    f.events(*input);
    Step();
    ASSERT_EQ(input->TouchCount(), f.count) << f.what;
    // With no touch left there is nothing to compare, so the last row's phase and vectors are only
    // fillers.
    if (f.count == 0) continue;
    const Touch& t = input->GetTouch(0);
    EXPECT_EQ(t.fingerId, 3) << f.what;
    EXPECT_EQ(t.phase, f.phase) << f.what << ": " << TouchPhaseName(t.phase);
    EXPECT_EQ(t.position, f.position) << f.what;
    EXPECT_EQ(t.deltaPosition, f.delta) << f.what;
  }
}

// Presses and releases that land in one frame, as they do at a low frame rate: every press shows in
// the frame it lands in, with its release when that came too.
struct Seen {
  int finger;
  TouchPhase phase;
  Vec2 position;
};
struct OneFrameCase {
  const char* what;
  std::function<void(Input&)> before;  // a frame earlier
  std::function<void(Input&)> events;  // all queued for the frame
  std::vector<Seen> touches;           // the frame's touches, in order
  bool mouseDown, mouseUp, mouseHeld;  // the left button's reading in the frame
  std::vector<Seen> next;              // the touches of the frame after
};

TEST_F(InputWorld, EveryPressShowsInTheFrameItLandsIn) {
  using P = TouchPhase;
  const auto nothing = [](Input&) {};
  const OneFrameCase cases[] = {
      {"finger pressed and lifted", nothing, [](Input& in) { in.TouchDown(1, {10, 10}); in.TouchUp(1, {12, 10}); },
       {{1, P::Began, {10, 10}}, {1, P::Ended, {12, 10}}}, true, true, false, {}},
      {"finger tapped twice",
       nothing,
       [](Input& in) {
         in.TouchDown(1, {10, 10});
         in.TouchUp(1, {10, 10});
         in.TouchDown(1, {30, 10});
         in.TouchUp(1, {30, 10});
       },
       {{1, P::Began, {10, 10}}, {1, P::Ended, {10, 10}}, {1, P::Began, {30, 10}}, {1, P::Ended, {30, 10}}},
       true, true, false, {}},
      {"finger pressed, lifted and pressed again",
       nothing,
       [](Input& in) {
         in.TouchDown(1, {10, 10});
         in.TouchUp(1, {10, 10});
         in.TouchDown(1, {20, 10});
       },
       {{1, P::Began, {10, 10}}, {1, P::Ended, {10, 10}}, {1, P::Began, {20, 10}}}, true, true, true,
       {{1, P::Stationary, {20, 10}}}},
      {"held finger lifted and pressed again", [](Input& in) { in.TouchDown(1, {10, 10}); },
       [](Input& in) { in.TouchUp(1, {10, 10}); in.TouchDown(1, {50, 50}); },
       {{1, P::Ended, {10, 10}}, {1, P::Began, {50, 50}}}, true, true, true, {{1, P::Stationary, {50, 50}}}},
      {"finger pressed and canceled", nothing, [](Input& in) { in.TouchDown(1, {10, 10}); in.TouchCancel(1); },
       {{1, P::Began, {10, 10}}, {1, P::Canceled, {10, 10}}}, true, true, false, {}},
      {"two fingers tapping across each other",
       nothing,
       [](Input& in) {
         in.TouchDown(1, {10, 10});
         in.TouchDown(2, {50, 50});
         in.TouchUp(1, {10, 10});
         in.TouchUp(2, {50, 50});
       },
       {{1, P::Began, {10, 10}}, {2, P::Began, {50, 50}}, {1, P::Ended, {10, 10}}, {2, P::Ended, {50, 50}}},
       true, true, false, {}},
      {"mouse clicked", nothing, [](Input& in) { in.PointerDown({300, 400}); in.PointerUp({300, 400}); },
       {{0, P::Began, {300, 400}}, {0, P::Ended, {300, 400}}}, true, true, false, {}},
      {"mouse clicked twice",
       nothing,
       [](Input& in) {
         in.PointerDown({300, 400});
         in.PointerUp({300, 400});
         in.PointerDown({300, 400});
         in.PointerUp({300, 400});
       },
       {{0, P::Began, {300, 400}}, {0, P::Ended, {300, 400}}, {0, P::Began, {300, 400}}, {0, P::Ended, {300, 400}}},
       true, true, false, {}},
      {"mouse clicked and pressed again",
       nothing,
       [](Input& in) {
         in.PointerDown({300, 400});
         in.PointerUp({300, 400});
         in.PointerDown({310, 400});
       },
       {{0, P::Began, {300, 400}}, {0, P::Ended, {300, 400}}, {0, P::Began, {310, 400}}}, true, true, true,
       {{0, P::Stationary, {310, 400}}}},
      {"mouse dragged within the frame",
       nothing,
       [](Input& in) {
         in.PointerDown({300, 400});
         in.PointerMove({320, 400});
         in.PointerUp({340, 400});
       },
       {{0, P::Began, {320, 400}}, {0, P::Ended, {340, 400}}}, true, true, false, {}},
  };
  for (const OneFrameCase& c : cases) {
    SCOPED_TRACE(c.what);
    input->Reset();
    input->SetTouchScreen(false);  // the touch cases turn it on with their first finger
    Step();
    c.before(*input);
    Step();
    c.events(*input);
    Step();
    for (const auto& [expected, frame] : {std::pair{&c.touches, "the frame"}, std::pair{&c.next, "the frame after"}}) {
      ASSERT_EQ(input->TouchCount(), static_cast<int>(expected->size())) << frame;
      for (int i = 0; i < input->TouchCount(); ++i) {
        const Touch& t = input->GetTouch(i);
        const Seen& want = (*expected)[static_cast<size_t>(i)];
        EXPECT_EQ(t.fingerId, want.finger) << frame << ", touch " << i;
        EXPECT_EQ(t.phase, want.phase) << frame << ", touch " << i << ": " << TouchPhaseName(t.phase);
        EXPECT_EQ(t.position, want.position) << frame << ", touch " << i;
      }
      if (expected == &c.touches) {
        EXPECT_EQ(input->GetMouseButtonDown(0), c.mouseDown);
        EXPECT_EQ(input->GetMouseButtonUp(0), c.mouseUp);
        EXPECT_EQ(input->GetMouseButton(0), c.mouseHeld);
        Step();
      }
    }
  }
}

// The touch of a finger is where the finger is now: the latest of its touches in the frame.
TEST_F(InputWorld, FindTouchGivesTheFingersLatestTouch) {
  input->TouchDown(1, {10, 10});
  input->TouchUp(1, {10, 10});
  input->TouchDown(1, {70, 70});
  Step();
  ASSERT_NE(input->FindTouch(1), nullptr);
  EXPECT_EQ(input->FindTouch(1)->phase, TouchPhase::Began);
  EXPECT_EQ(input->FindTouch(1)->position, Vec2(70, 70));
}

// A flood of taps in one frame: the frame reports what it can hold, the rest follows in order in
// the frames after, and no tap is lost.
TEST_F(InputWorld, AFloodOfTapsWaitsInOrderAndNoneIsLost) {
  constexpr int kTaps = Input::kMaxTouchRecords;  // twice as many touches as a frame holds
  for (int i = 0; i < kTaps; ++i) {
    input->TouchDown(1, {static_cast<float>(i), 0});
    input->TouchUp(1, {static_cast<float>(i), 0});
  }
  std::vector<float> began;
  for (int frame = 0; frame < 4; ++frame) {
    Step();
    EXPECT_LE(input->TouchCount(), Input::kMaxTouchRecords);
    for (int i = 0; i < input->TouchCount(); ++i) {
      if (input->GetTouch(i).phase == TouchPhase::Began) began.push_back(input->GetTouch(i).position.x);
    }
  }
  ASSERT_EQ(began.size(), static_cast<size_t>(kTaps));
  for (int i = 0; i < kTaps; ++i) EXPECT_EQ(began[static_cast<size_t>(i)], static_cast<float>(i));
}

TEST_F(InputWorld, CanceledFingerIsReportedOnceThenGone) {
  input->TouchDown(5, {10, 10});
  Step();
  input->TouchCancel(5);
  Step();
  ASSERT_EQ(input->TouchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Canceled);
  Step();
  EXPECT_EQ(input->TouchCount(), 0);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Canceled);  // out of range: a harmless default
}

TEST_F(InputWorld, MouseLeftButtonIsTouchZero) {
  input->PointerMove({300, 400});
  input->PointerDown({300, 400});
  Step();
  EXPECT_TRUE(input->GetMouseButtonDown(0));
  EXPECT_TRUE(input->GetMouseButton(0));
  ASSERT_EQ(input->TouchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).fingerId, 0);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Began);

  input->PointerMove({320, 400});
  Step();
  EXPECT_FALSE(input->GetMouseButtonDown(0));
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input->MousePosition(), Vec2(320, 400));

  input->PointerUp({320, 400});
  Step();
  EXPECT_TRUE(input->GetMouseButtonUp(0));
  EXPECT_FALSE(input->GetMouseButton(0));
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);

  input->PointerDown({10, 10}, 1);  // the right button makes no touch
  // Two frames, so the ended left-button touch has gone before the count is read.
  Step(2);
  EXPECT_TRUE(input->GetMouseButton(1));
  EXPECT_EQ(input->TouchCount(), 0);
}

TEST_F(InputWorld, WithATouchScreenTheMouseFollowsTheFirstFinger) {
  input->TouchDown(9, {100, 100});
  Step();
  EXPECT_TRUE(input->TouchScreen());
  EXPECT_TRUE(input->GetMouseButtonDown(0));
  EXPECT_EQ(input->MousePosition(), Vec2(100, 100));
  input->TouchDown(4, {700, 700});  // a second finger does not move the mouse
  input->TouchMove(9, {130, 100});
  Step();
  EXPECT_EQ(input->MousePosition(), Vec2(130, 100));
  input->PointerDown({500, 500});  // a mouse press no longer makes a touch
  Step();
  // Fingers 9 and 4; a touch made by the mouse press would be a third.
  EXPECT_EQ(input->TouchCount(), 2);
  input->TouchUp(9, {130, 100});
  Step();
  // The button follows finger 9 alone: it is released although finger 4 is still down.
  EXPECT_TRUE(input->GetMouseButtonUp(0));
}

// One event of each source carries the synthetic flag. The last check matters too: a dropped touch
// event must not switch the module to touch-screen mode.
TEST_F(InputWorld, SyntheticEventsAreDropped) {
  InputEvent fromTouch{InputEvent::Type::PointerDown, PointerSource::Mouse, true, 0, {10, 10}};
  InputEvent fromMouse{InputEvent::Type::PointerDown, PointerSource::Touch, true, 0, {10, 10}};
  input->Queue(fromTouch);
  input->Queue(fromMouse);
  Step();
  EXPECT_EQ(input->TouchCount(), 0);
  EXPECT_FALSE(input->GetMouseButton(0));
  EXPECT_FALSE(input->TouchScreen());
}

TEST_F(InputWorld, KeysByName) {
  struct Frame {
    std::function<void(Input&)> events;
    bool down, held, up;
  };
  const Frame frames[] = {
      {[](Input& in) { in.KeyPress("space"); }, true, true, false},
      {[](Input& in) { in.KeyPress("space"); }, false, true, false},  // auto-repeat changes nothing
      {[](Input& in) { in.KeyRelease("space"); }, false, false, true},
      {[](Input&) {}, false, false, false},
      // Pressed and released within one frame: down and up at once.
      {[](Input& in) { in.KeyPress("SPACE"); in.KeyRelease("space"); }, true, false, true},
      {[](Input&) {}, false, false, false},
      // Pressed, released and pressed again: one down, and held at the end of the frame.
      {[](Input& in) { in.KeyPress("space"); in.KeyRelease("space"); in.KeyPress("space"); }, true, true, true},
      {[](Input& in) { in.KeyRelease("space"); }, false, false, true},
  };
  int i = 0;
  for (const Frame& f : frames) {
    f.events(*input);
    Step();
    EXPECT_EQ(input->GetKeyDown("space"), f.down) << "frame " << i;
    EXPECT_EQ(input->GetKey("space"), f.held) << "frame " << i;
    EXPECT_EQ(input->GetKeyUp("space"), f.up) << "frame " << i;
    ++i;
  }
  EXPECT_FALSE(input->KeyPress("warp drive"));
}

TEST_F(InputWorld, UnknownNamesReadNothingAndAreLoggedOnce) {
  int errors = 0;
  Log::SetEcho(false);
  // The observer captures a local by reference, so it must be removed before the test returns.
  Log::SetObserver([&](LogLevel level, std::string_view) { errors += level == LogLevel::Error; });
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(input->GetAxis("Horizontal"), 0);
    EXPECT_FALSE(input->GetKey("hyperspace"));
  }
  Log::SetObserver(nullptr);
  Log::SetEcho(true);
  // Six failed reads but two errors: one for each unknown name.
  EXPECT_EQ(errors, 2);
}

TEST_F(InputWorld, MouseXIsReferencePixelsTimesATenth) {
  struct Case {
    Vec2 screen;
    float moveBy;  // screen pixels
    float axis;
  };
  // The axis is pixels × 1080 / screen width × 0.1: at width 540, 50 × 2 × 0.1 = 10; at 2160, -40
  // × 0.5 × 0.1 = -2. The vertical part of the move has no effect.
  for (const Case c : {Case{{1080, 1920}, 50, 5}, Case{{540, 960}, 50, 10}, Case{{2160, 3840}, -40, -2}}) {
    input->SetScreenSize(c.screen);
    // From the second case on, this press lands away from where the pointer was left, at x 250,
    // and that jump must not count as movement.
    input->PointerDown({200, 200});
    Step();
    EXPECT_EQ(input->GetAxis("Mouse X"), 0) << "a press does not move";
    input->PointerMove({200 + c.moveBy, 260});
    Step();
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse X"), c.axis) << c.screen.x;
    Step();
    EXPECT_EQ(input->GetAxis("Mouse X"), 0) << "no movement, no axis";
    input->PointerUp({200 + c.moveBy, 260});
    Step();
  }
}

// The window's resize and focus loss come as events in the frame's order, as a replay gives them:
// a focus loss forgets what is held, and what comes after it in the same frame still counts.
TEST_F(InputWorld, ResizeAndFocusLossApplyInTheirOrder) {
  InputEvent resize;
  resize.type = InputEvent::Type::Resize;
  resize.position = Vec2(432, 768);
  InputEvent lost;
  lost.type = InputEvent::Type::FocusLost;

  input->KeyPress("space");
  input->TouchDown(1, {10, 10});
  Step();
  ASSERT_TRUE(input->GetKey("space"));
  input->Queue(resize);
  input->Queue(lost);
  input->TouchDown(2, {20, 20});
  Step();
  EXPECT_EQ(input->ScreenSize(), Vec2(432, 768));
  EXPECT_FALSE(input->GetKey("space"));
  // Finger 1 is dropped at once, without a frame in which it shows as ended or canceled.
  ASSERT_EQ(input->TouchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).fingerId, 2);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(InputWorld, ScreenSizeDefaultsToThePortraitReference) { EXPECT_EQ(input->ScreenSize(), Vec2(1080, 1920)); }

}  // namespace
}  // namespace dash::test
