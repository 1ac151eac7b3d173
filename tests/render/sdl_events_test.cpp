// SDL events become our input events: pixels from the bottom-left, one pointer stream, small
// finger ids, keys by name, and the Input module sees them as touches and keys.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/render/sdl_events.h"
#include "tests/support/test_world.h"

namespace dash::test {
namespace {

// A window of 100 × 200 points drawn at 200 × 400 pixels (a high-density display).
SdlEventTranslator Translator() {
  SdlEventTranslator translator;
  // Points come first, then drawable pixels. Mouse events arrive in points, so each coordinate
  // doubles before y is turned over against the height of 400.
  translator.SetWindowSize(Vec2(100, 200), Vec2(200, 400));
  return translator;
}

// The default which of 0 stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks the mouse events
// that SDL makes up from touches.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

SDL_Event Motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 with y running down, so unlike the
// mouse they scale straight to pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// SDL sets repeat to non-zero on the key-downs it sends while a key is held.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

TEST(SdlEvents, MouseButtonsBecomeMousePointersInDrawablePixelsFromTheBottom) {
  struct Case {
    Uint8 sdlButton;
    int pointerId;  // -1: dropped
  };
  const Case cases[] = {{SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}, {SDL_BUTTON_X1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.sdlButton));
    SdlEventTranslator translator = Translator();
    InputEvent out;
    const bool down = translator.Translate(Button(SDL_MOUSEBUTTONDOWN, c.sdlButton, 10, 20), out);
    // Only buttons with a pointer id translate; for the others the event is dropped and nothing in
    // out is worth checking.
    ASSERT_EQ(down, c.pointerId >= 0);
    if (!down) continue;
    EXPECT_EQ(out.type, InputEvent::Type::PointerDown);
    EXPECT_EQ(out.source, PointerSource::Mouse);
    EXPECT_EQ(out.pointerId, c.pointerId);
    // (10, 20) points is (20, 40) pixels from the top, and 400 - 40 = 360 from the bottom.
    EXPECT_EQ(out.position, Vec2(20, 360));
    ASSERT_TRUE(translator.Translate(Button(SDL_MOUSEBUTTONUP, c.sdlButton, 100, 200), out));
    EXPECT_EQ(out.type, InputEvent::Type::PointerUp);
    // The bottom-right corner of the window: y = 200 points is 400 pixels down, which is 0 from
    // the bottom.
    EXPECT_EQ(out.position, Vec2(200, 0));
  }
}

TEST(SdlEvents, MouseEventsMadeFromTouchesAreDropped) {
  SdlEventTranslator translator = Translator();
  InputEvent out;
  EXPECT_FALSE(translator.Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID), out));
  EXPECT_FALSE(translator.Translate(Motion(6, 6, SDL_TOUCH_MOUSEID), out));
  EXPECT_FALSE(translator.Translate(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID), out));
  // A real mouse still gets through after the dropped events: the window's centre in points is its
  // centre in pixels.
  ASSERT_TRUE(translator.Translate(Motion(50, 100), out));
  EXPECT_EQ(out.type, InputEvent::Type::PointerMove);
  EXPECT_EQ(out.position, Vec2(100, 200));
}

TEST(SdlEvents, FingersAreNormalizedFromTheTopLeftAndGetTheLowestFreeId) {
  SdlEventTranslator translator = Translator();
  InputEvent out;
  ASSERT_TRUE(translator.Translate(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.1f), out));
  EXPECT_EQ(out.source, PointerSource::Touch);
  EXPECT_EQ(out.pointerId, 0);
  // 0.25 of 200 is 50, and 0.1 of 400 is 40 from the top, so 360 from the bottom.
  EXPECT_EQ(out.position, Vec2(50, 360));
  ASSERT_TRUE(translator.Translate(Finger(SDL_FINGERDOWN, 42, 1.0f, 1.0f), out));
  EXPECT_EQ(out.pointerId, 1);
  EXPECT_EQ(out.position, Vec2(200, 0));
  ASSERT_TRUE(translator.Translate(Finger(SDL_FINGERMOTION, 42, 0.5f, 0.5f), out));
  EXPECT_EQ(out.type, InputEvent::Type::PointerMove);
  EXPECT_EQ(out.pointerId, 1);
  // The first finger lifts while the second still holds id 1, which leaves a gap at 0 below an id
  // in use. The lifting event itself must still carry id 0.
  ASSERT_TRUE(translator.Translate(Finger(SDL_FINGERUP, 9001, 0.25f, 0.1f), out));
  EXPECT_EQ(out.type, InputEvent::Type::PointerUp);
  EXPECT_EQ(out.pointerId, 0);
  // The freed id goes to the next finger; a finger never pressed is not followed.
  ASSERT_TRUE(translator.Translate(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), out));
  EXPECT_EQ(out.pointerId, 0);
  EXPECT_FALSE(translator.Translate(Finger(SDL_FINGERMOTION, 12345, 0.5f, 0.5f), out));
  EXPECT_FALSE(translator.Translate(Finger(SDL_FINGERUP, 12345, 0.5f, 0.5f), out));
  // Coordinates outside the window are held at its edges.
  ASSERT_TRUE(translator.Translate(Finger(SDL_FINGERMOTION, 7, -0.5f, 1.5f), out));
  // x = -0.5 is held at 0 and y = 1.5 at 1, the bottom edge, which becomes 0 once turned over.
  EXPECT_EQ(out.position, Vec2(0, 0));
}

TEST(SdlEvents, FingersBeyondTheTrackedOnesAreDroppedUntilResetFreesThem) {
  SdlEventTranslator translator = Translator();
  InputEvent out;
  // Takes every id there is, so the next finger has none to get.
  for (int i = 0; i < Input::kMaxTouches; ++i) ASSERT_TRUE(translator.Translate(Finger(SDL_FINGERDOWN, 100 + i, 0, 0), out));
  EXPECT_FALSE(translator.Translate(Finger(SDL_FINGERDOWN, 999, 0, 0), out));
  translator.Reset();
  // The finger refused before is accepted once Reset has forgotten the held ones, and numbering
  // starts again at 0.
  ASSERT_TRUE(translator.Translate(Finger(SDL_FINGERDOWN, 999, 0, 0), out));
  EXPECT_EQ(out.pointerId, 0);
}

TEST(SdlEvents, KeysAreNamedAsGameCodeWritesThem) {
  struct Case {
    SDL_Keycode key;
    std::string_view name;  // empty: no key of ours
  };
  const Case cases[] = {{SDLK_a, "a"},           {SDLK_z, "z"},          {SDLK_0, "0"},        {SDLK_SPACE, "space"},
                        {SDLK_ESCAPE, "escape"}, {SDLK_RETURN, "return"}, {SDLK_KP_ENTER, "return"},
                        {SDLK_LSHIFT, "left shift"}, {SDLK_RCTRL, "right ctrl"}, {SDLK_PAGEUP, "page up"},
                        {SDLK_F12, "f12"},       {SDLK_MINUS, "-"},       {SDLK_BACKSLASH, "\\"}, {SDLK_LEFT, "left"},
                        {SDLK_CAPSLOCK, ""},     {SDLK_KP_5, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // -1 is the answer for a key the game has no name for. Several SDL keys may share one code, as
    // Return and the keypad's Enter do.
    EXPECT_EQ(KeyFromSdl(c.key), c.name.empty() ? -1 : KeyCodeFromName(c.name));
  }
  SdlEventTranslator translator = Translator();
  InputEvent out;
  ASSERT_TRUE(translator.Translate(Key(SDL_KEYDOWN, SDLK_SPACE), out));
  EXPECT_EQ(out.type, InputEvent::Type::KeyDown);
  EXPECT_EQ(out.key, KeyCodeFromName("space"));
  EXPECT_FALSE(translator.Translate(Key(SDL_KEYDOWN, SDLK_SPACE, 1), out)) << "a repeat is not a press";
  EXPECT_FALSE(translator.Translate(Key(SDL_KEYDOWN, SDLK_CAPSLOCK), out));
  ASSERT_TRUE(translator.Translate(Key(SDL_KEYUP, SDLK_SPACE), out));
  EXPECT_EQ(out.type, InputEvent::Type::KeyUp);
}

// The translated stream, queued as the platform does, reaches the game as touches and keys.
class SdlInputWorld : public TestWorld {
 protected:
  // The engine takes ownership of the module and the fixture keeps only a reference to it. The
  // screen size set here equals the translator's drawable size, so translated positions are
  // already screen positions.
  SdlInputWorld() : input(engine.AddModule(std::make_unique<Input>(engine))) {
    engine.SetScreenSize(Vec2(200, 400));
    translator.SetWindowSize(Vec2(100, 200), Vec2(200, 400));
    EnterEmpty();
  }
  // A dropped event is not queued, because out then holds no event.
  void Send(const SDL_Event& e) {
    InputEvent out;
    if (translator.Translate(e, out)) input.Queue(out);
  }
  Input& input;
  SdlEventTranslator translator;
};

TEST_F(SdlInputWorld, TheMouseIsTouchZeroAndAFingerMakesATouchScreen) {
  Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 50));
  // The same press again, as SDL would make it up from a touch: it must not add a second touch.
  Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 50, SDL_TOUCH_MOUSEID));
  Step();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  // (50, 50) points is (100, 100) pixels from the top, so y is 400 - 100 = 300.
  EXPECT_EQ(input.GetTouch(0).position, Vec2(100, 300));
  Send(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 50));
  Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  // An ended touch is still reported in the step that ends it, so one more step passes before the
  // finger goes down and is counted alone.
  Step();
  // A mouse press reads as a touch but does not make this a touch screen; the finger below does.
  EXPECT_FALSE(input.TouchScreen());

  Send(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
  Send(Key(SDL_KEYDOWN, SDLK_SPACE));
  Step();
  EXPECT_TRUE(input.TouchScreen());
  ASSERT_EQ(input.TouchCount(), 1);
  // The game sees the translator's small id, not SDL's 77.
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(100, 300));
  EXPECT_TRUE(input.GetKeyDown("space"));
}

}  // namespace
}  // namespace dash::test
