// The runner: slides its transform forward along its own z every frame while running (plus the
// sideways drift in the pipe), and offers the operations through which the level flow, the course
// elements, the obstacles, the camera and its own animation events stop, start, push, jump, climb,
// hang, kill, reset and celebrate it. It also carries the runner's side of the three obstacles that
// have no controller of their own: the pipe drift, the ramp climbed by fast tapping and the salmon
// ladder.
//
// Running is transform-based: the rigid body stays dynamic while running (gravity and contacts act
// on it) and is used for jumps, pushes, the slide back down the ramp and for holding the runner
// still. Every reference the level data gives may be missing: the step that needs it logs an error
// naming this component, its object and the reference, and the rest of the operation goes on.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/sched/routine.h"

namespace dash {

class Animator;
class Collider;
class Rigidbody;

class CharacterMovement : public Component {
 public:
  bool canMove = false;
  bool salmonLadderCompleted = false;  // level data: no further ladder view opens
  float jumpForce = 0;                 // upward impulse of Jump, newton-seconds
  float forwardForce = 0;              // forward (world +z) impulse of Jump, newton-seconds
  float pushForce = 0;                 // factor of SetPush and IncreaseSpeed
  bool fastTapMiniGame = false;        // the ramp phase: deaccSpeed force acts, SetFallAnim works
  Ref<Transform> rampStartPos;
  Ref<Transform> rampClimbPos;
  std::vector<Ref<Transform>> salmonclimbPos;  // entry 0: the hanging place, with its enableHanging volume
  Ref<GameObject> lHand;
  Ref<GameObject> rHand;
  std::vector<Ref<GameObject>> winPanelList;  // the ladder's timing-arrow views, by support number
  Ref<GameObject> pipeEndObj;
  Ref<Transform> ladderSpawnPoint;  // may be empty
  bool isPipeComplete = false;
  float currentVel = 0;  // speed of the rigid body, metres per second, while not running
  Ref<GameObject> perfectUIPanel;
  float deaccSpeed = 0;  // force factor along world +z during the ramp phase
  bool canTakeFastTap = false;
  Ref<GameObject> FastTapMiniGamePanel;
  Ref<Collider> animCollider;  // enabled only while sliding back down the ramp
  float moveSpeed = 0;         // forward speed factor: moveSpeed x playerSpeed metres per second
  bool shear = false;

  void Start() override;
  void Update() override;

  // Running and stopping.
  void Run();
  void StopMovement();
  void SetPush();
  void MoveCharacterZ();
  void MoveCharacterY(int id);
  void Jump(bool isFail);

  // Feedback panels.
  void ShowPerfectUI();
  void ShowMissPanel();

  // The ramp climbed by fast tapping.
  void DecreaseSpeed();
  void IncreaseSpeed();
  void SetFallAnim();
  void ResetFallAnim(bool setPos);
  void EnableClimb();
  void RampEventPos();
  void RampClimbDone();
  Routine CheckPlayerStop();

  // The pipe with its sideways drift.
  void StartShear();
  void StopShear();
  void SetShearValue(float val) { shearValue = val; }

  // The salmon ladder.
  void EnableHanging();
  void checkedTheBarSupportNumber();
  void EnableHandCollider();
  void DisableHandCollider();

  // Death, reset and win.
  void SetDeath();
  void ResetPlayer();
  void DoWin();
  void resetPos() {}

  // Read-outs for the drag steering, the camera and tests.
  float ShearValue() const { return shearValue; }
  float PlayerSpeed() const { return playerSpeed; }
  bool IsEnableClimbed() const { return isEnableClimbed; }
  // From SetDeath until its ResetPlayer: the body is held still, kinematic.
  bool IsDead() const { return dead; }

  // Writes a "runner" trace line: `event` and the runner's world position.
  static void TraceEvent(const GameObject& runner, std::string_view event);

 private:
  REGISTRY_FRIEND(CharacterMovement);

  Routine ActivateNextWinview(float sec, int supportNumber);
  // Logs that `reference` is missing; the caller then skips the step that needs it.
  void Missing(std::string_view reference) const;
  // The runner's own body and controller; a missing one is logged each time a step needs it.
  Rigidbody* Body();
  Animator* Anim();
  void SetHandColliders(bool enabled);
  void SetSwipeSteering(bool enabled);
  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);

  Ref<Rigidbody> rb;
  Ref<Animator> animator;
  bool isEnableClimbed = false;
  bool dead = false;
  Ref<GameObject> missPanel;
  float shearValue = 0;   // sideways speed along local x, metres per second, while shear is on
  float playerSpeed = 5;  // multiplies moveSpeed
};

}  // namespace dash
