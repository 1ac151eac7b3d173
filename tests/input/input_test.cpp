// The Input module: touch phases across frames, the mouse as touch 0, one stream (synthetic
// events dropped), keys by name, and the axis "Mouse X".
#include <functional>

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

// Without the deferral, code that polls once a frame would never see the Began of a quick tap. The
// up is held back one frame, and finger 1 then leaves while finger 2 stays.
TEST_F(InputWorld, DownAndUpInOneFrameStillShowBothPhases) {
  input->TouchDown(1, {10, 10});
  input->TouchUp(1, {10, 10});
  input->TouchDown(2, {50, 50});  // queued after the deferred up: waits with it
  Step();
  ASSERT_EQ(input->TouchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Began);
  Step();
  ASSERT_EQ(input->TouchCount(), 2);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Began);
  Step();
  EXPECT_EQ(input->TouchCount(), 1);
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
  // Frames run in order on one key. "SPACE" and "space" name the same key, and a press and release
  // in one frame are spread over two, as with touches.
  const Frame frames[] = {
      {[](Input& in) { in.KeyPress("space"); }, true, true, false},
      {[](Input& in) { in.KeyPress("space"); }, false, true, false},  // auto-repeat changes nothing
      {[](Input& in) { in.KeyRelease("space"); }, false, false, true},
      {[](Input&) {}, false, false, false},
      {[](Input& in) { in.KeyPress("SPACE"); in.KeyRelease("space"); }, true, true, false},  // the release waits
      {[](Input&) {}, false, false, true},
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
