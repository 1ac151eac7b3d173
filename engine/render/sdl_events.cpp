/*
 * Turns SDL mouse, touch and key events into the game's input events, with positions in pixels
 * from the viewport's lower-left corner, y up. Translate picks the conversion by event type and
 * relies on the sizes kept by SetWindowSize, which must be called again when the window or
 * viewport changes. Touches also go through a small table of slots, each held from finger down to
 * finger up or until Reset.
 */
#include "engine/render/sdl_events.h"

#include <SDL2/SDL_touch.h>

#include <algorithm>
#include <string_view>

#include "engine/input/keys.h"

namespace dash {

// Space (32) and delete (127) fall just outside the character range, so the table handles them. A
// key found in neither gives -1, which Translate drops.
int KeyFromSdl(SDL_Keycode key) {
  // Letters, digits and punctuation are their own character in SDL's key codes.
  if (key > 32 && key < 127) {
    const char ch = static_cast<char>(key);
    return KeyCodeFromName(std::string_view(&ch, 1));
  }
  struct Named {
    SDL_Keycode key;
    const char* name;
  };
  static constexpr Named kNamed[] = {
      {SDLK_SPACE, "space"},       {SDLK_ESCAPE, "escape"},       {SDLK_RETURN, "return"},
      {SDLK_KP_ENTER, "return"},   {SDLK_TAB, "tab"},             {SDLK_BACKSPACE, "backspace"},
      {SDLK_DELETE, "delete"},     {SDLK_INSERT, "insert"},       {SDLK_HOME, "home"},
      {SDLK_END, "end"},           {SDLK_PAGEUP, "page up"},      {SDLK_PAGEDOWN, "page down"},
      {SDLK_LEFT, "left"},         {SDLK_RIGHT, "right"},         {SDLK_UP, "up"},
      {SDLK_DOWN, "down"},         {SDLK_LSHIFT, "left shift"},   {SDLK_RSHIFT, "right shift"},
      {SDLK_LCTRL, "left ctrl"},   {SDLK_RCTRL, "right ctrl"},    {SDLK_LALT, "left alt"},
      {SDLK_RALT, "right alt"},    {SDLK_F1, "f1"},               {SDLK_F2, "f2"},
      {SDLK_F3, "f3"},             {SDLK_F4, "f4"},               {SDLK_F5, "f5"},
      {SDLK_F6, "f6"},             {SDLK_F7, "f7"},               {SDLK_F8, "f8"},
      {SDLK_F9, "f9"},             {SDLK_F10, "f10"},             {SDLK_F11, "f11"},
      {SDLK_F12, "f12"},
  };
  for (const Named& named : kNamed) {
    if (named.key == key) return KeyCodeFromName(named.name);
  }
  return -1;
}

void SdlEventTranslator::SetWindowSize(Vec2 windowPoints, Vec2 drawablePixels) {
  SetWindowSize(windowPoints, drawablePixels, Rect{Vec2(0), drawablePixels});
}

void SdlEventTranslator::SetWindowSize(Vec2 windowPoints, Vec2 drawablePixels, const Rect& viewport) {
  // At least 1 on each axis, so MousePixel never divides by zero.
  points = glm::max(windowPoints, Vec2(1));
  pixels = glm::max(drawablePixels, Vec2(1));
  origin = viewport.min;
}

// Scales window points to pixels and flips y. With 800x600 points, 1600x1200 pixels and origin (0,
// 100), the mouse at (100, 50) becomes (200, 1100), then (200, 1000). A point outside the viewport
// is not clamped.
Vec2 SdlEventTranslator::MousePixel(int x, int y) const {
  const Vec2 scale = pixels / points;
  return Vec2(static_cast<float>(x) * scale.x, (points.y - static_cast<float>(y)) * scale.y) - origin;
}

// The clamp keeps the finger within the window, not the viewport, so the result can still be
// negative.
Vec2 SdlEventTranslator::FingerPixel(float x, float y) const {
  return Vec2(std::clamp(x, 0.0f, 1.0f) * pixels.x, (1 - std::clamp(y, 0.0f, 1.0f)) * pixels.y) - origin;
}

int SdlEventTranslator::FingerSlot(SDL_FingerID finger, bool press) {
  for (size_t i = 0; i < fingers.size(); ++i) {
    // Ids stay in the array after release, so a match counts only while the slot is in use.
    if (used[i] && fingers[i] == finger) return static_cast<int>(i);
  }
  if (!press) return -1;
  for (size_t i = 0; i < fingers.size(); ++i) {
    if (!used[i]) {
      used[i] = true;
      fingers[i] = finger;
      return static_cast<int>(i);
    }
  }
  return -1;  // more fingers than the game follows
}

// Sends no release events; later moves and lifts of fingers still down find no slot and are
// ignored until a new press.
void SdlEventTranslator::Reset() { used.fill(false); }

bool SdlEventTranslator::Translate(const SDL_Event& e, InputEvent& out) {
  out = InputEvent{};
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL can also report touches as mouse events; dropping those keeps one tap from arriving
      // twice.
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      int button = -1;
      if (e.button.button == SDL_BUTTON_LEFT) button = 0;
      if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
      if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
      if (button < 0) return false;
      out.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
      out.source = PointerSource::Mouse;
      out.pointerId = button;
      out.position = MousePixel(e.button.x, e.button.y);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      out.type = InputEvent::Type::PointerMove;
      out.source = PointerSource::Mouse;
      out.position = MousePixel(e.motion.x, e.motion.y);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const bool press = e.type == SDL_FINGERDOWN;
      const int slot = FingerSlot(e.tfinger.fingerId, press);
      if (slot < 0) return false;
      out.type = press ? InputEvent::Type::PointerDown
                       : e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp : InputEvent::Type::PointerMove;
      out.source = PointerSource::Touch;
      out.pointerId = slot;
      out.position = FingerPixel(e.tfinger.x, e.tfinger.y);
      // Freed only after the slot went into the event, so the release carries the same pointer id
      // as its press and the next finger may reuse it.
      if (e.type == SDL_FINGERUP) used[static_cast<size_t>(slot)] = false;
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return false;  // held keys stay held; repeats are not presses
      const int key = KeyFromSdl(e.key.keysym.sym);
      if (key < 0) return false;
      out.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      out.key = key;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace dash
