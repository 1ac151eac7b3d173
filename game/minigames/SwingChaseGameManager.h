// The swing chase: the swing run as a mini-game of the level controller. The controller starts it
// (controls hidden, shown 1.8 s later) and ends it; between the two the runner catches rings, hangs
// at each ring's PlayerPosition, pumps with the slider and lets go as on the swing. What differs
// from the swing: the hang bool "hangIdle", the let-go trigger "jumpFromHang", no "inPlaceHung", a
// stricter forward vignette, the touch check only while the slider shows, and the slider put back
// to 0 at each release (without telling its listeners, so the release still throws the runner).
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/sched/routine.h"
#include "game/flow/MiniGameBase.h"

namespace dash {

class HingeJointUnit;
class Image;
class Rigidbody;
class Slider;

class SwingChaseGameManager : public MiniGameBase {
 public:
  static constexpr float kControlsDelaySeconds = 1.8f;

  Ref<Transform> PlayerRef;
  float SwingJumpForce = 1.2f;
  Ref<Rigidbody> playerRigidBody;
  Ref<Rigidbody> CurrentlyGrabbedHingeRef;
  std::vector<Ref<HingeJointUnit>> AllHingeJoints;
  Vec3 CurrentSwingDirection{0};
  float forceValue = 0;
  bool swingModeActive = false;
  bool isDraggingSlider = false;
  Ref<Slider> SwingSliderUIRef;
  Ref<Image> GreenVignetteImage;
  float maxAngularVelocityAchieved = 0;

  void Start() override;
  void Update() override;
  void Initialize(bool showUI) override;

  void OnNewSwingGrabbed(HingeJointUnit* newSwing);
  void OnNewHingeGrabbed(HingeJointUnit* newSwing);
  void OnSliderDragged(bool flag);
  void OnSwingSliderMoved();
  void OnSwingSliderReleased();
  void PerformSwing();
  void ToggleSwingBehaviour(bool flag);
  void ToggleHingeJointsCollider(bool flag);

  // The forward half's vignette: a ring held, swinging forward faster than 1 radian per second,
  // and the reading of that moment at least 1.5 forward.
  static float ForwardVignetteAlpha(bool held, float spinX, float maxAchieved);

 private:
  friend struct SwingControls;  // the slider handlers shared with the swing
  Routine SwingPhysicsBehaviour();
  Routine LerpPlayerRotationToHangingPose(Ref<Transform> target);
  void SwingReleasedBehaviour();
};

}  // namespace dash
