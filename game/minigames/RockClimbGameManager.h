// The rock wall: the player touches the hold to jump to next and the runner leaps to it. Holds in
// reach show an indicator; a jump too far, a crumbling hold or a missed start drops the runner; the
// top hold ends the climb and the runner runs on. The start jump comes from the wall's timing-arrow
// gate; the runner's reset puts the wall back to idle through ResetDefaults.
//
// A hold's layer is its kind (3 and 7 ordinary, 6 crumbling, 8 top). Its child 0 is the reach
// indicator, its child 1 the marker of the jump target. Distances are squared: MaxJumpDistance is a
// limit on the squared distance between the runner's body and a hold's grab point.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/sched/routine.h"

namespace dash {

class Animator;
class CharacterMovement;
class Rigidbody;

class RockClimbGameManager : public Component {
 public:
  static constexpr int kOrdinaryLayer = 3;
  static constexpr int kOrdinaryLayerAlt = 7;
  static constexpr int kCrumblingLayer = 6;
  static constexpr int kTopLayer = 8;
  // Where the runner's body hangs from a hold, from the hold's world position (metres).
  static constexpr Vec3 kGrabOffset{0, -1.64f, -0.415f};

  Ref<Rigidbody> PlayerRigidBodyRef;
  Ref<GameObject> initialClimbTarget;
  Ref<GameObject> ClimbTarget;
  Ref<GameObject> previousClimbTarget;
  Ref<GameObject> gameStartTrigger;
  float JumpSpeed = 2;        // rate of a jump's position blend, per second
  float MaxJumpDistance = 2;  // squared metres
  bool AcceptInputs = false;
  Ref<Animator> PlayerAnimatorRef;
  Vec3 JumpDirection{0};
  Ref<GameObject> EndPosition;
  Ref<Transform> RespawnPoint;
  std::vector<Ref<Transform>> AllRocks;

  void Start() override;
  void Update() override;
  void OnDrawGizmos(DebugDraw& draw) override;

  void ResetDefaults();
  void checkTouch();
  void JumpToClimbHandle(GameObject* newclimbHandle);
  Routine ShowIndicatorsOnGrabableRocks(bool hideAllFlag);
  Routine LerpToTarget(bool playJumpAnimation);
  Routine EndGame();
  void OnJumpFailed();

  static Vec3 GrabPoint(const GameObject& hold) { return hold.GetTransform().Position() + kGrabOffset; }
  static bool IsSelectableLayer(int layer) {
    return layer == kOrdinaryLayer || layer == kOrdinaryLayerAlt || layer == kCrumblingLayer || layer == kTopLayer;
  }

 private:
  REGISTRY_FRIEND(RockClimbGameManager);

  CharacterMovement* Runner() const;
  // Turns a hold's renderer child (0: reach indicator, 1: target marker) on or off.
  void SetHoldChild(GameObject* hold, int child, bool on) const;
  // Blends the runner's body to `target` once per frame at `rate` until the squared distance
  // measured before the latest step is 0.0001 or less.
  Routine MoveBodyTo(Vec3 target, float rate);
  void SetTrigger(const char* name) const;
};

}  // namespace dash
