// The board task's tap control: its bar starts at 0.3 each time the control is shown and drains all
// the time (three times faster once `tapDelayEnd` seconds have passed without a tap); each tap adds
// `increaseDelta` and leaves a touch feedback copy at the finger, removed half a second later (or
// when its Fader is done, if that comes first; the copy then serves a later tap). A disabled
// control ignores taps.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object_pool.h"
#include "engine/data/registry.h"
#include "engine/sched/routine.h"

namespace dash {

class Image;

class FastTappingUI : public Component {
 public:
  static constexpr float kStartFill = 0.3f;
  static constexpr float kFeedbackLifetime = 0.5f;  // seconds

  Ref<GameObject> InstructionsHolderUI;
  float decreaseDelta = 0;  // fill per second
  float increaseDelta = 0;  // fill per tap
  Ref<Image> progressBar;
  float tapDelayEnd = 0;  // seconds
  bool TapDelayEnded = false;
  Ref<GameObject> touchFeedback;
  Ref<Transform> touchFeedbackParent;

  void OnEnable() override;
  void Update() override;

  void OnTap();

 private:
  Routine TapDelay();

  ObjectPool feedbackCopies;
};

}  // namespace dash
