// SDL events to our raw input events (engine/input/input_event.h). Plain translation with no
// window of its own, so that it is testable without a display.
//
// One pointer stream: mouse events SDL made up from touches (which == SDL_TOUCH_MOUSEID) are
// dropped. Finger coordinates come normalized from the window's top-left and mouse coordinates in
// window points; both leave as pixels from the bottom-left of the picture's viewport (the centred
// portrait area of canvas_viewport.h; a point on a side bar lies outside it). SDL finger ids are large
// numbers that live while the finger is down; they are given small ids (0 to Input::kMaxTouches - 1),
// the lowest free one at each press, so a lone finger is always touch 0.
#pragma once

#include <SDL2/SDL_events.h>

#include <array>
#include <cstdint>

#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/ui/rect.h"

namespace dash {

// Our key code (engine/input/keys.h) for an SDL key, or -1 for a key the game has no name for.
int KeyFromSdl(SDL_Keycode key);

class SdlEventTranslator {
 public:
  // The window's size in points (mouse coordinates) and its drawable size in pixels; the picture's
  // viewport within it (drawable pixels); without one, the whole drawable.
  void SetWindowSize(Vec2 points, Vec2 pixels);
  void SetWindowSize(Vec2 points, Vec2 pixels, const Rect& viewport);
  // Fills `out` and returns true when `event` is input the game sees.
  bool Translate(const SDL_Event& event, InputEvent& out);
  // Forgets the fingers in flight (the input was reset, focus lost).
  void Reset();

 private:
  Vec2 MousePixel(int x, int y) const;
  Vec2 FingerPixel(float x, float y) const;
  int FingerSlot(SDL_FingerID finger, bool press);

  Vec2 points{1};
  Vec2 pixels{1};
  Vec2 origin{0};  // the viewport's bottom-left corner, drawable pixels
  std::array<SDL_FingerID, Input::kMaxTouches> fingers{};
  std::array<bool, Input::kMaxTouches> used{};
};

}  // namespace dash
