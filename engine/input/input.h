// The Input module: touches, mouse buttons and position, keys and the axis "Mouse X", sampled once
// per frame at step 3 from a queue of raw events (input_event.h). The windowed program feeds SDL
// events into the queue; tests, the input script and the autoplayer queue events the same way, or
// through feeders that run at the start of every sample.
//
// One pointer stream: without a touch screen the mouse's left button acts as touch 0; once a real
// touch has been seen (or SetTouchScreen(true)), the mouse no longer makes touches and the mouse
// state follows the first finger instead. Events marked synthetic are dropped.
//
// Losing the focus pauses the game (Engine::SetPaused), whatever platform queues the FocusLost: from
// the next frame the clock stands until the focus comes back (FocusGained) or the player presses
// something (a finger, a mouse button, a key). The presses of a paused frame only let the game go
// on: they are not applied, so the game never sees them (nor their releases). A press queued
// behind the FocusLost in the frame of the loss calls the pause off and counts as usual, since the
// game has not stopped yet.
//
// Every press counts in the frame it lands in, however slow the frames: a finger pressed and lifted
// within one frame shows as a Began touch followed by an Ended touch of the same finger in that
// frame's list, and a finger tapped twice as Began, Ended, Began, Ended. The touches of one finger
// come in the order they happened; a finger appears once in the list otherwise. A mouse button or a
// key pressed and released within the frame reads down and up at once (and not held); two presses
// of it in one frame read as one down. Only a flood of more than kMaxTouchRecords changes in one
// frame makes the events behind it wait for the next sample (in order, none dropped).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/input/input_event.h"
#include "engine/input/touch.h"

namespace dash {

class Engine;
class Input;

// Something that queues events at the start of every sample (the input script, the autoplayer).
class InputFeeder {
 public:
  virtual ~InputFeeder() = default;
  virtual void Feed(Input& input, const Engine& engine) = 0;
};

class Input : public EngineModule {
 public:
  static constexpr float kReferenceWidth = 1080;  // canvas reference width, pixels
  static constexpr float kMouseAxisScale = 0.1f;  // "Mouse X" per reference pixel of movement
  static constexpr int kMaxTouches = 10;        // fingers down at once
  static constexpr int kMaxTouchRecords = 40;   // touches one frame may report (taps within it)
  static constexpr int kMouseButtons = 3;

  explicit Input(Engine& engine);

  // --- queueing raw events -------------------------------------------------------------------
  void Queue(const InputEvent& event);
  // Mouse shorthands (the left button by default), positions in screen pixels.
  void PointerDown(Vec2 pixel, int button = 0);
  void PointerMove(Vec2 pixel);
  void PointerUp(Vec2 pixel, int button = 0);
  // Finger shorthands.
  void TouchDown(int fingerId, Vec2 pixel);
  void TouchMove(int fingerId, Vec2 pixel);
  void TouchUp(int fingerId, Vec2 pixel);
  void TouchCancel(int fingerId);
  // Keys by name; false (and nothing queued) for an unknown name.
  bool KeyPress(std::string_view name);
  bool KeyRelease(std::string_view name);
  // Feeders run at the start of each sample, in the order added; the module owns them.
  InputFeeder& AddFeeder(std::unique_ptr<InputFeeder> feeder);
  // The first feeder of type T, or null.
  template <class T>
  T* GetFeeder() const {
    for (const auto& f : feeders) {
      if (auto* typed = dynamic_cast<T*>(f.get())) return typed;
    }
    return nullptr;
  }
  // Hears every event that is queued (the recorder of --record); null to stop.
  void SetQueueListener(std::function<void(const InputEvent&)> listener) { queueListener = std::move(listener); }
  // Forgets every held finger, button and key and drops queued events at once (a window's focus
  // loss comes as a FocusLost event instead, in its place in the queue, so that it is recorded and
  // pauses the game).
  void Reset();

  // --- the frame's state -------------------------------------------------------------------
  // The frame's touches: one per finger, and more for a finger that was lifted and pressed within
  // the frame (see above).
  int TouchCount() const { return static_cast<int>(touches.size()); }
  // The touch at `index` (0 to TouchCount() - 1); out of range gives a canceled touch.
  const Touch& GetTouch(int index) const;
  // The latest touch of a finger id (where the finger is now), or null.
  const Touch* FindTouch(int fingerId) const;

  bool GetMouseButton(int button) const;      // held
  bool GetMouseButtonDown(int button) const;  // went down this frame
  bool GetMouseButtonUp(int button) const;    // went up this frame
  Vec2 MousePosition() const { return mousePosition; }
  Vec2 MouseDelta() const { return mouseDelta; }

  bool GetKey(std::string_view name) const;
  bool GetKeyDown(std::string_view name) const;
  bool GetKeyUp(std::string_view name) const;
  bool AnyKey() const;

  // "Mouse X" / "Mouse Y": the pointer's movement this frame in reference pixels × 0.1. Any other
  // name gives 0 and logs once.
  float GetAxis(std::string_view name) const;

  // Screen size in pixels (the engine's); positions are in these pixels.
  Vec2 ScreenSize() const;
  void SetScreenSize(Vec2 pixels);

  bool TouchScreen() const { return touchScreen; }
  void SetTouchScreen(bool value) { touchScreen = value; }

  // Step 3.
  void SampleInput(Engine& engine) override;

 private:
  enum KeyBits : uint8_t { kHeld = 1, kDown = 2, kUp = 4 };

  void BeginFrame();
  void ForgetHeld();
  // Applies one event; false when it has to wait for the next sample (the frame's touches are full).
  bool Apply(const InputEvent& event);
  bool ApplyTouch(InputEvent::Type type, int fingerId, Vec2 position);
  bool ApplyMouse(const InputEvent& event);
  Touch* Find(int fingerId);
  // Whether touches[index] is its finger's latest touch of the frame.
  bool Latest(size_t index) const;
  int FingersDown() const;
  int KeyState(std::string_view name) const;

  Engine& engine;
  std::vector<InputEvent> queue;
  std::function<void(const InputEvent&)> queueListener;
  std::vector<std::unique_ptr<InputFeeder>> feeders;
  std::vector<Touch> touches;
  std::array<bool, kMouseButtons> mouseHeld{}, mouseDown{}, mouseUp{};
  Vec2 mousePosition{0};
  Vec2 mouseDelta{0};
  std::vector<uint8_t> keys;
  bool touchScreen = false;
  int primaryFinger = -1;  // with a touch screen, the finger the mouse state follows
  mutable std::vector<std::string> reported;  // unknown axis and key names already logged
};

}  // namespace dash
