/*
 * Turns a queue of raw pointer, key and window events into the input state that holds for one
 * frame. Each sample first clears the one-frame parts of the old state, lets the feeders queue,
 * then applies events in order until one has to wait. Mouse and touch events share this state:
 * without a touch screen the left button also drives touch 0, and with one the first finger also
 * drives the mouse fields. The queries read what the last sample left, so events queued later stay
 * unseen until the next one.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/keys.h"

namespace dash {

const char* TouchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "canceled";
  }
  return "?";
}

namespace {
bool Over(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
}  // namespace

Input::Input(Engine& engine) : engine(engine) {
  // The touch list is reserved at its cap, and ApplyTouch refuses to grow past it. Keys take one
  // byte of KeyBits each, indexed by key code.
  queue.reserve(64);
  touches.reserve(kMaxTouchRecords);
  keys.assign(static_cast<size_t>(KeyCount()), 0);
}

// --- queueing ----------------------------------------------------------------------------------

void Input::Queue(const InputEvent& event) {
  // Synthetic events are dropped before the listener, so it hears exactly what enters the queue.
  if (event.synthetic) return;
  if (queueListener) queueListener(event);
  queue.push_back(event);
}

void Input::PointerDown(Vec2 pixel, int button) {
  Queue({InputEvent::Type::PointerDown, PointerSource::Mouse, false, button, pixel});
}
void Input::PointerMove(Vec2 pixel) { Queue({InputEvent::Type::PointerMove, PointerSource::Mouse, false, 0, pixel}); }
void Input::PointerUp(Vec2 pixel, int button) {
  Queue({InputEvent::Type::PointerUp, PointerSource::Mouse, false, button, pixel});
}
void Input::TouchDown(int fingerId, Vec2 pixel) {
  Queue({InputEvent::Type::PointerDown, PointerSource::Touch, false, fingerId, pixel});
}
void Input::TouchMove(int fingerId, Vec2 pixel) {
  Queue({InputEvent::Type::PointerMove, PointerSource::Touch, false, fingerId, pixel});
}
void Input::TouchUp(int fingerId, Vec2 pixel) {
  Queue({InputEvent::Type::PointerUp, PointerSource::Touch, false, fingerId, pixel});
}
void Input::TouchCancel(int fingerId) {
  // The lookup sees the last sampled state, not events still queued. For a known finger ApplyTouch
  // uses the touch's own position anyway, so the zero fallback does no more than fill the field.
  const Touch* touch = FindTouch(fingerId);
  Queue({InputEvent::Type::PointerCancel, PointerSource::Touch, false, fingerId, touch ? touch->position : Vec2(0)});
}

bool Input::KeyPress(std::string_view name) {
  const int code = KeyCodeFromName(name);
  if (code < 0) return false;
  InputEvent event;
  event.type = InputEvent::Type::KeyDown;
  event.key = code;
  Queue(event);
  return true;
}

bool Input::KeyRelease(std::string_view name) {
  const int code = KeyCodeFromName(name);
  if (code < 0) return false;
  InputEvent event;
  event.type = InputEvent::Type::KeyUp;
  event.key = code;
  Queue(event);
  return true;
}

InputFeeder& Input::AddFeeder(std::unique_ptr<InputFeeder> feeder) {
  feeders.push_back(std::move(feeder));
  return *feeders.back();
}

void Input::Reset() {
  queue.clear();
  ForgetHeld();
}

// Held input vanishes without an Ended touch or an up flag. The mouse position and the touch
// screen setting survive, and so does the queue: events behind a FocusLost still apply.
void Input::ForgetHeld() {
  touches.clear();
  mouseHeld = {};
  mouseDown = {};
  mouseUp = {};
  mouseDelta = Vec2(0);
  std::fill(keys.begin(), keys.end(), 0);
  primaryFinger = -1;
}

// --- sampling ----------------------------------------------------------------------------------

void Input::SampleInput(Engine&) {
  BeginFrame();
  // Feeders run after the reset and before the events are applied, so what they queue counts in
  // this same frame, behind what was already waiting.
  for (auto& feeder : feeders) feeder->Feed(*this, engine);
  size_t applied = 0;
  while (applied < queue.size() && Apply(queue[applied])) ++applied;
  // The refused event and all behind it stay in order. A tap takes two records, so 20 taps fill
  // the 40 and the 21st press waits here.
  queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(applied));
}

bool Input::Latest(size_t index) const {
  for (size_t later = index + 1; later < touches.size(); ++later) {
    if (touches[later].fingerId == touches[index].fingerId) return false;
  }
  return true;
}

// Latest is needed because a tap leaves its Began record in the list: Began, Ended of one finger
// is no finger down.
int Input::FingersDown() const {
  int down = 0;
  for (size_t i = 0; i < touches.size(); ++i) down += !Over(touches[i].phase) && Latest(i);
  return down;
}

void Input::BeginFrame() {
  // What stays of the last frame's touches: the fingers still down, each as its latest touch.
  size_t kept = 0;
  for (size_t i = 0; i < touches.size(); ++i) {
    // Compacts in place. The write index never passes i and Latest looks only behind i, so no
    // record is overwritten before it is read.
    if (!Over(touches[i].phase) && Latest(i)) touches[kept++] = touches[i];
  }
  touches.resize(kept);
  for (Touch& t : touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0);
  }
  mouseDown = {};
  mouseUp = {};
  mouseDelta = Vec2(0);
  // Clears the down and up bits and keeps the held one.
  for (uint8_t& k : keys) k &= kHeld;
}

// True means the event is used up, even if it was ignored; false keeps it queued.
bool Input::Apply(const InputEvent& e) {
  switch (e.type) {
    case InputEvent::Type::Resize:
      SetScreenSize(e.position);
      return true;
    case InputEvent::Type::FocusLost:
      ForgetHeld();
      engine.SetPaused(true);
      return true;
    case InputEvent::Type::FocusGained:
      engine.SetPaused(false);
      return true;
    default:
      break;
  }
  if (e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::KeyDown) {
    // A press lets a paused game go on. The presses of a paused frame are only the player's way
    // back, not game taps; one behind the focus loss in the frame of the loss calls the pause off
    // before the game has stopped, and counts.
    engine.SetPaused(false);
    // The press is used up without marking anything held, so its later release finds nothing to
    // release and sets no up flag.
    if (engine.GetTime().paused) return true;
  }
  switch (e.type) {
    case InputEvent::Type::KeyDown:
    case InputEvent::Type::KeyUp: {
      if (e.key < 0 || e.key >= static_cast<int>(keys.size())) return true;
      uint8_t& k = keys[static_cast<size_t>(e.key)];
      if (e.type == InputEvent::Type::KeyDown) {
        if (k & kHeld) return true;  // auto-repeat
        k |= kHeld | kDown;
      } else if (k & kHeld) {
        // A tap within one frame goes 0, then 3 (held and down), then 6 (down and up), and the
        // next BeginFrame makes it 0. A release without a press changes nothing.
        k = static_cast<uint8_t>((k & ~kHeld) | kUp);
      }
      return true;
    }
    default:
      break;
  }
  if (e.source == PointerSource::Mouse) return ApplyMouse(e);
  if (!touchScreen) touchScreen = true;
  return ApplyTouch(e.type, e.pointerId, e.position);
}

bool Input::ApplyMouse(const InputEvent& e) {
  const bool emulate = !touchScreen;
  const int b = e.pointerId;
  const bool validButton = b >= 0 && b < kMouseButtons;
  // Falls back to 0 merely to keep the index in range; the button cases test validButton before
  // using it.
  const size_t bi = static_cast<size_t>(validButton ? b : 0);
  switch (e.type) {
    case InputEvent::Type::PointerDown:
      if (!validButton || mouseHeld[bi]) break;
      // The touch goes first: if it is refused, no mouse field has changed and the whole event can
      // be repeated next sample. While emulating, ApplyTouch leaves the mouse fields alone.
      if (emulate && b == 0 && !ApplyTouch(InputEvent::Type::PointerDown, 0, e.position)) return false;
      mouseHeld[bi] = mouseDown[bi] = true;
      break;
    case InputEvent::Type::PointerMove:
      if (emulate && mouseHeld[0]) ApplyTouch(InputEvent::Type::PointerMove, 0, e.position);
      break;
    case InputEvent::Type::PointerUp:
    case InputEvent::Type::PointerCancel:
      if (!validButton || !mouseHeld[bi]) break;
      if (emulate && b == 0 && !ApplyTouch(e.type, 0, e.position)) return false;
      mouseHeld[bi] = false;
      mouseUp[bi] = true;
      break;
    default:
      break;
  }
  // A press jumps to its point without movement (a finger lands, it does not slide there).
  if (e.type != InputEvent::Type::PointerDown) mouseDelta += e.position - mousePosition;
  mousePosition = e.position;
  return true;
}

// Both refusals come before any change to the touches or the mouse state, so a waiting event can
// be applied again from the start.
bool Input::ApplyTouch(InputEvent::Type type, int fingerId, Vec2 position) {
  Touch* t = Find(fingerId);
  // Real fingers drive the mouse state through the first finger down.
  const bool mirror = touchScreen && (primaryFinger < 0 ? type == InputEvent::Type::PointerDown : primaryFinger == fingerId);
  const bool full = static_cast<int>(touches.size()) >= kMaxTouchRecords;
  switch (type) {
    case InputEvent::Type::PointerDown: {
      if (t && !Over(t->phase)) return ApplyTouch(InputEvent::Type::PointerMove, fingerId, position);
      // A finger lifted earlier in this frame lands again: a touch of its own after the ended one.
      if (full) return false;
      // A finger beyond the limit is used up without a record, so its moves and its lift are
      // ignored as well.
      if (FingersDown() >= kMaxTouches) return true;
      touches.push_back(Touch{fingerId, position, Vec2(0), TouchPhase::Began});
      if (mirror) {
        primaryFinger = fingerId;
        mouseHeld[0] = mouseDown[0] = true;
      }
      break;
    }
    case InputEvent::Type::PointerMove:
      if (!t || Over(t->phase)) return true;
      // A touch that began this frame keeps its phase, so the press stays visible; only its
      // position follows the finger, with no delta.
      if (t->phase != TouchPhase::Began) {
        t->deltaPosition += position - t->position;
        t->phase = TouchPhase::Moved;
      }
      t->position = position;
      break;
    case InputEvent::Type::PointerUp:
    case InputEvent::Type::PointerCancel: {
      if (!t || Over(t->phase)) return true;
      const TouchPhase end = type == InputEvent::Type::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
      if (end == TouchPhase::Canceled) position = t->position;  // a canceled finger stays where it was
      if (t->phase == TouchPhase::Began) {
        // Pressed in this frame: the frame shows the press and then the lift, as two touches.
        if (full) return false;
        // The Began record stays as it is and the movement goes to the new one: pressed at x 100
        // and lifted at x 110 gives an Ended touch with a delta of 10.
        const Touch lifted{fingerId, position, position - t->position, end};
        touches.push_back(lifted);
      } else {
        t->deltaPosition += position - t->position;
        t->position = position;
        t->phase = end;
      }
      if (mirror) {
        primaryFinger = -1;
        mouseHeld[0] = false;
        mouseUp[0] = true;
      }
      break;
    }
    default:
      return true;
  }
  if (mirror) {
    if (type != InputEvent::Type::PointerDown) mouseDelta += position - mousePosition;
    mousePosition = position;
  }
  return true;
}

// The pointer goes into the touch list, so it must not be kept across a sample.
Touch* Input::Find(int fingerId) {
  // The latest touch of the finger: an earlier one of the same frame has ended.
  for (size_t i = touches.size(); i-- > 0;) {
    if (touches[i].fingerId == fingerId) return &touches[i];
  }
  return nullptr;
}

// --- queries -----------------------------------------------------------------------------------

const Touch& Input::GetTouch(int index) const {
  static const Touch none;
  return index >= 0 && index < TouchCount() ? touches[static_cast<size_t>(index)] : none;
}

// The cast only shares the search: Find modifies nothing, and the result is const again.
const Touch* Input::FindTouch(int fingerId) const { return const_cast<Input*>(this)->Find(fingerId); }

bool Input::GetMouseButton(int b) const { return b >= 0 && b < kMouseButtons && mouseHeld[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) const { return b >= 0 && b < kMouseButtons && mouseDown[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) const { return b >= 0 && b < kMouseButtons && mouseUp[static_cast<size_t>(b)]; }

int Input::KeyState(std::string_view name) const {
  const int code = KeyCodeFromName(name);
  if (code >= 0) return keys[static_cast<size_t>(code)];
  // The list is shared with GetAxis, so a name logged by either is not logged again by the other.
  if (std::find(reported.begin(), reported.end(), name) == reported.end()) {
    reported.emplace_back(name);
    Log::Error("Input: unknown key \"" + std::string(name) + "\"");
  }
  return 0;
}

bool Input::GetKey(std::string_view name) const { return KeyState(name) & kHeld; }
bool Input::GetKeyDown(std::string_view name) const { return KeyState(name) & kDown; }
bool Input::GetKeyUp(std::string_view name) const { return KeyState(name) & kUp; }
// Counts held keys only: a key tapped within one frame is missed, and mouse buttons are not
// included.
bool Input::AnyKey() const {
  return std::any_of(keys.begin(), keys.end(), [](uint8_t k) { return k & kHeld; });
}

float Input::GetAxis(std::string_view name) const {
  // Scales by width for both axes, so dragging across the same share of the width reads the same
  // on every screen: at 540 pixels wide, 50 pixels give 50 × 2 × 0.1 = 10. The lower bound of 1
  // prevents a division by zero.
  const float perPixel = kReferenceWidth / std::max(1.0f, ScreenSize().x) * kMouseAxisScale;
  if (name == "Mouse X") return mouseDelta.x * perPixel;
  if (name == "Mouse Y") return mouseDelta.y * perPixel;
  if (std::find(reported.begin(), reported.end(), name) == reported.end()) {
    reported.emplace_back(name);
    Log::Error("Input: unknown axis \"" + std::string(name) + "\" (known: \"Mouse X\", \"Mouse Y\"); it reads 0");
  }
  return 0;
}

Vec2 Input::ScreenSize() const { return engine.ScreenSize(); }
// Each side is raised to at least 1 pixel, so a size of 0 by 720 becomes 1 by 720.
void Input::SetScreenSize(Vec2 pixels) { engine.SetScreenSize(glm::max(pixels, Vec2(1))); }

}  // namespace dash
