// Small engine-level components for test scenes and level authoring checks: a spinner and a
// component that runs a callback list when its object starts.
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/callback_list.h"
#include "engine/data/registry.h"

namespace dash {

// Turns its object about a local axis.
class Spinner : public Component {
 public:
  Vec3 degreesPerSecond{0, 90, 0};
  void Update() override { GetTransform().Rotate(degreesPerSecond * GetEngine().GetTime().Delta()); }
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

}  // namespace dash
