// The ramp's tapping control: a bar that every accepted tap raises and that drains all the time,
// three times faster once the taps have paused for `tapDelayEnd` seconds; each tap leaves a touch
// feedback copy at the finger (the template removes itself, with a Fader; a copy that has is used
// again for a later tap). In the first two scenes
// it also drives the runner's physical climb: activation arms the runner's ramp phase and a pause
// lets the runner slide back down. Taps count only while the runner's canTakeFastTap is set.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object_pool.h"
#include "engine/data/registry.h"
#include "engine/sched/routine.h"

namespace dash {

class CharacterMovement;
class Image;

class FastTapMiniGame : public Component {
 public:
  float decreaseDelta = 0;  // fill lost per second while taps come
  float increaseDelta = 0;  // fill gained per accepted tap
  Ref<Image> progressBar;
  float tapDelayEnd = 0;  // seconds after the last accepted tap at which the taps count as paused
  Ref<GameObject> player;
  Ref<GameObject> invisbleWall;
  Ref<GameObject> touchFeedback;
  Ref<Transform> touchFeedbackParent;
  Ref<GameObject> InstructionsHolder;
  bool TapDelayEnded = false;

  void Start() override;
  void OnEnable() override;
  void Update() override;

  void OnTap();

 private:
  REGISTRY_FRIEND(FastTapMiniGame);

  Routine CheckforTapDelay();
  CharacterMovement* Runner() const;
  ObjectPool feedbackCopies;
  // The scenes whose ramp the runner climbs physically.
  bool PhysicalRamp() const;
};

}  // namespace dash
