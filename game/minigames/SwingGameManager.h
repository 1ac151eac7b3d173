// The swing: a row of rings on hinges. The runner catches a ring (HingeJointUnit hands it over),
// hangs below it, pumps it with the slider — a drag starts the automatic pumping, a finger resting
// for a second stops it — and lets go to fly to the next ring; the green vignette shows when the
// ring swings forward fast enough for a good jump. Nothing starts this component: it reacts to
// rings being caught, to the slider and to touches. A fall is the course's business (its failure
// volumes); the runner's reset puts it back at RespawnPoint.
//
// Torques are impulses about world X; a negative angular velocity about X swings a hanging body
// forward (world +Z).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/sched/routine.h"

namespace dash {

class HingeJointUnit;
class Image;
class Rigidbody;
class Slider;

class SwingGameManager : public Component {
 public:
  // Where the runner hangs below the ring it holds, local to the ring (metres).
  static constexpr Vec3 kHangingOffset{0, -2.811f, -0.093f};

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
  Ref<Transform> RespawnPoint;

  void Start() override;
  void Update() override;
  void OnDrawGizmos(DebugDraw& draw) override;

  void OnNewSwingGrabbed(HingeJointUnit* newSwing);
  void OnNewHingeGrabbed(HingeJointUnit* newSwing);
  void OnSliderDragged(bool flag);
  void OnSwingSliderMoved();
  void OnSwingSliderReleased();
  void PerformSwing();
  void ToggleSwingBehaviour(bool flag);
  void ToggleHingeJointsCollider(bool flag);

 private:
  friend struct SwingControls;  // the slider handlers shared with the swing chase
  Routine SwingPhysicsBehaviour();
  Routine LerpPlayerRotationToHangingPose();
  void SwingReleasedBehaviour();
  void UpdateVignette(float maxAngularVelocityAchieved);
};

}  // namespace dash
