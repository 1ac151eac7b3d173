// Plays an input script (input_script.h) into the Input module: at the start of every sample it
// queues the events of the steps that are due, and continues the gestures in flight (the up of a
// tap, the moves of a drag, the release of a key). Scripted pointers are the mouse's left button,
// which is touch 0 in a run without a touch screen.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"

namespace dash {

// Finds the screen point of a named interface element for "tap @Name" (the UI module is one).
class ElementLocator {
 public:
  virtual ~ElementLocator() = default;
  // The centre of the active element called `name`, in screen pixels; false when there is none.
  virtual bool LocateElement(std::string_view name, Vec2& centre) = 0;
};

class ScriptPlayer : public InputFeeder {
 public:
  ScriptPlayer(InputScript script, ElementLocator* locator);

  void Feed(Input& input, const Engine& engine) override;
  // Every step has run and no gesture is in flight.
  bool Finished() const { return next >= script.steps.size() && gestures.empty(); }
  const InputScript& Script() const { return script; }

 private:
  enum class GestureKind { TapUp, Drag, KeyRelease };
  struct Gesture {
    GestureKind kind;
    Vec2 from{0}, to{0};  // screen pixels
    double start = 0;
    float duration = 0;
    int key = -1;
    bool atEnd = false;  // a drag that has reached its end point: the up follows
  };

  void Start(const ScriptStep& step, Input& input, Vec2 scale);

  InputScript script;
  ElementLocator* locator;
  size_t next = 0;
  std::vector<Gesture> gestures;
};

}  // namespace dash
