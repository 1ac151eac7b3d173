// Small engine-level components for test scenes, level authoring checks and the benchmark level:
// a spinner, a component that runs a callback list when its object starts, a shuttle that slides
// its object back and forth along a course, a ticker doing a game component's small per-frame
// work, and a trigger counter.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/callback_list.h"
#include "engine/data/registry.h"

namespace dash {

// Turns its object about a local axis. The turn of a frame is made into a quaternion once and
// kept while the speed and the frame time stay the same (headless: every frame).
class Spinner : public Component {
 public:
  Vec3 degreesPerSecond{0, 90, 0};
  void Update() override {
    const Vec3 degrees = degreesPerSecond * GetEngine().GetTime().Delta();
    if (degrees != turnDegrees) {
      turnDegrees = degrees;
      turn = QuatFromEuler(degrees);
    }
    GetTransform().Rotate(turn);
  }

 private:
  Vec3 turnDegrees{0};
  Quat turn{1, 0, 0, 0};
};

REGISTER_COMPONENT(Spinner) { type.Field("degreesPerSecond", &Spinner::degreesPerSecond); }

// Logs a line and runs its callbacks before its first frame.
class StartNotice : public Component {
 public:
  std::string message;
  CallbackList onStart;
  void Start() override {
    if (!message.empty()) Log::Info(message);
    onStart.Invoke();
  }
  void Say(std::string text) { Log::Info(text); }
};

REGISTER_COMPONENT(StartNotice) {
  type.Field("message", &StartNotice::message).Field("onStart", &StartNotice::onStart).Operation("Say", &StartNotice::Say);
}

// Slides its object by `velocity` (world units per second) every physics step and puts it back
// where it started once it has gone `distance` metres: a stand-in runner crossing a course.
class Shuttle : public Component {
 public:
  Vec3 velocity{0, 0, 7.5f};
  float distance = 300;
  void Start() override { origin = GetTransform().Position(); }
  void FixedUpdate() override {
    Transform& t = GetTransform();
    const Vec3 next = t.Position() + velocity * Time::kFixedDelta;
    t.SetPosition(glm::dot(next - origin, next - origin) > distance * distance ? origin : next);
  }

 private:
  Vec3 origin{0};
};

REGISTER_COMPONENT(Shuttle) { type.Field("velocity", &Shuttle::velocity).Field("distance", &Shuttle::distance); }

// Counts the seconds of a period, as game components count down their timers.
class Ticker : public Component {
 public:
  float period = 1;  // seconds
  void Update() override {
    elapsed += GetEngine().GetTime().Delta();
    if (elapsed > period) elapsed = 0;
  }

 private:
  float elapsed = 0;
};

REGISTER_COMPONENT(Ticker) { type.Field("period", &Ticker::period); }

// Counts what enters its trigger.
class TriggerCounter : public Component {
 public:
  int entries = 0;
  void OnTriggerEnter(Collider&) override { ++entries; }
};

REGISTER_COMPONENT(TriggerCounter) { type.Field("entries", &TriggerCounter::entries); }

}  // namespace dash
