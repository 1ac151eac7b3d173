/*
 * Turns script steps into pointer and key events as their times come. Each Feed first continues
 * the gestures already in flight and then starts the steps that are due, which may add new
 * gestures. That order is what puts at least one frame between a press and its release.
 */
#include "engine/input/script_player.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/quoted.h"

namespace dash {

ScriptPlayer::ScriptPlayer(InputScript s, ElementLocator* locator) : script(std::move(s)), locator(locator) {
  gestures.reserve(8);
}

void ScriptPlayer::Feed(Input& input, const Engine& engine) {
  const double now = engine.GetTime().unscaledTime;
  // Taken anew each frame, so later steps follow a resize, while gestures in flight keep the
  // pixels they began with. On a 540 by 960 screen both factors are 0.5.
  const Vec2 scale = input.ScreenSize() / Vec2(kReferenceScreenWidth, kReferenceScreenHeight);

  // Gestures begun on earlier frames go on first, so that a tap's up lands one frame after its down.
  // Finished ones are dropped in one pass: many taps at one time must not cost a pass each.
  size_t kept = 0;
  for (size_t i = 0; i < gestures.size(); ++i) {
    Gesture& g = gestures[i];
    bool done = true;
    switch (g.kind) {
      case GestureKind::TapUp:
        input.PointerUp(g.from);
        break;
      case GestureKind::KeyRelease: {
        InputEvent release;
        release.type = InputEvent::Type::KeyUp;
        release.key = g.key;
        input.Queue(release);
        break;
      }
      case GestureKind::Drag:
        if (g.atEnd) {
          input.PointerUp(g.to);
        } else {
          // A drag from x 200 to 900 over 0.5 s that began at 3.0 has f = 0.5 at 3.25, so x is
          // 550. At f = 1 this frame still sends a move, and the up follows on the next.
          const float f = g.duration > 0 ? static_cast<float>(std::clamp((now - g.start) / g.duration, 0.0, 1.0)) : 1.0f;
          input.PointerMove(g.from + (g.to - g.from) * f);
          g.atEnd = f >= 1;
          done = false;
        }
        break;
    }
    // `kept` never passes `i`, so this overwrites only gestures that were already handled.
    if (!done) gestures[kept++] = g;
  }
  gestures.resize(kept);

  // The small tolerance lets a step run on its frame even if rounding left the clock just short of
  // it.
  while (next < script.steps.size() && script.steps[next].time <= now + 1e-9) {
    Start(script.steps[next], input, scale);
    ++next;
  }
}

void ScriptPlayer::Start(const ScriptStep& step, Input& input, Vec2 scale) {
  const Vec2 at = step.from * scale;
  switch (step.command) {
    case ScriptCommand::Tap:
      input.PointerDown(at);
      gestures.push_back({GestureKind::TapUp, at});
      break;
    case ScriptCommand::TapElement: {
      Vec2 centre{0};
      if (!locator || !locator->LocateElement(step.element, centre)) {
        Log::Error(script.file + ":" + std::to_string(step.line) + ": tap @" + Bounded(step.element) +
                   ": no active interface element of that name; the tap is skipped");
        break;
      }
      input.PointerDown(centre);
      gestures.push_back({GestureKind::TapUp, centre});
      break;
    }
    case ScriptCommand::Down:
      input.PointerDown(at);
      break;
    case ScriptCommand::Move:
      input.PointerMove(at);
      break;
    case ScriptCommand::Up:
      input.PointerUp(at);
      break;
    case ScriptCommand::Drag:
      input.PointerDown(at);
      // Begins at the step's time, not the frame's, so a late frame does not lengthen the drag.
      gestures.push_back({GestureKind::Drag, at, step.to * scale, step.time, step.duration});
      break;
    case ScriptCommand::Key: {
      InputEvent press;
      press.type = InputEvent::Type::KeyDown;
      press.key = step.key;
      input.Queue(press);
      Gesture release{GestureKind::KeyRelease};
      release.key = step.key;
      gestures.push_back(release);
      break;
    }
  }
}

}  // namespace dash
