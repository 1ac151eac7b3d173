// The Input module: touches, mouse buttons and position, keys and the axis "Mouse X", sampled once
// per frame at step 3 from a queue of raw events (input_event.h). The windowed program feeds SDL
// events into the queue; tests, the input script and the autoplayer queue events the same way, or
// through feeders that run at the start of every sample.
//
// One pointer stream: without a touch screen the mouse's left button acts as touch 0; once a real
// touch has been seen (or SetTouchScreen(true)), the mouse no longer makes touches and the mouse
// state follows the first finger instead. Events marked synthetic are dropped.
//
// Each finger, button and key changes state at most once per direction in a frame: an up for a
// press of the same frame (or a press after an up) waits for the next sample, so a down and up
// queued together still show as a began frame followed by an ended frame.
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
  static constexpr int kMaxTouches = 10;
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
  // loss comes as a FocusLost event instead, in its place in the queue, so that it is recorded).
  void Reset();

  // --- the frame's state -------------------------------------------------------------------
  int TouchCount() const { return static_cast<int>(touches.size()); }
  // The touch at `index` (0 to TouchCount() - 1); out of range gives a canceled touch.
  const Touch& GetTouch(int index) const;
  // The touch of a finger id, or null.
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
  // Applies one event; false when it has to wait for the next sample.
  bool Apply(const InputEvent& event);
  bool ApplyTouch(InputEvent::Type type, int fingerId, Vec2 position);
  bool ApplyMouse(const InputEvent& event);
  Touch* Find(int fingerId);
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
