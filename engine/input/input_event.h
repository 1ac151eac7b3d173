// A raw input event, as the platform layer (SDL in the windowed program), the input script and the
// autoplayer produce it. Plain data on purpose: this header knows nothing of SDL. Events are queued
// on the Input module and become the frame's state at the next sample (frame step 3).
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace dash {

enum class PointerSource : uint8_t {
  Touch,  // a finger on a touch screen; `pointerId` is the finger
  Mouse,  // the mouse; `pointerId` is the button (0 left, 1 right, 2 middle), ignored for moves
};

struct InputEvent {
  // Resize: the screen became `position` pixels (x wide, y high). FocusLost: the window lost the
  // focus (or the page was hidden), so every held finger, button and key is forgotten (their
  // releases will never come) and the game pauses; FocusGained: it came back, and the game goes on.
  // They are input like any other, so that a recorded run replays them at the same moment.
  enum class Type : uint8_t {
    PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, Resize, FocusLost, FocusGained
  };

  Type type = Type::PointerMove;
  PointerSource source = PointerSource::Mouse;
  // The platform made this event up from the other pointer kind (SDL's mouse events synthesized
  // from touches, or touches from the mouse). Such events are dropped: one stream only.
  bool synthetic = false;
  int pointerId = 0;
  Vec2 position{0};  // screen pixels, origin at the bottom-left
  int key = -1;      // KeyCodeFromName (keys.h), for key events
};

}  // namespace dash
