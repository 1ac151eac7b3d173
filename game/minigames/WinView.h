// The timing-arrow view: a panel whose arrow swings to and fro until the player taps. The tap is
// bound in the level data to one of four evaluations (the generic gate, a ladder hop, the ladder
// dismount, the rock-climb start); each freezes the arrow, finds the zone it stopped in, and takes
// that move's success or miss branch. Zones run from the top of the swing downward; an outcome of
// exactly 2 is a success.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"
#include "engine/sched/routine.h"

namespace dash {

class Animator;
class CharacterMovement;
class Rigidbody;

// One zone of the arrow's swing. Only the first zone's startRot.z is read: the top of zone 0.
struct SpeedRange {
  Vec3 startRot{0};
  Vec3 endRot{0};
  float angleDiff = 0;  // degrees, measured downward from the zone above
};

class WinView : public Component {
 public:
  Ref<GameObject> arrowContainer;
  std::vector<float> speedRange;
  std::vector<SpeedRange> angleRanges;
  Vec3 originalAngle{0};
  Ref<Animator> anim;
  Ref<GameObject> MissClickPanel;
  float barJumpForce = 0;
  float landJumpForce = 0;
  Ref<GameObject> bar;
  Ref<Transform> landingPos;
  bool isTestModeOn = false;

  void OnEnable() override;
  void OnDisable() override;

  // The four evaluations, bound to the view's tap control.
  void SetValue();
  void SetValue1();
  void SetValue2();
  void OnRockClimbGameStarted();

  // z mapped into −180..180 (z − 360 above 180); x and y unchanged.
  static Vec3 ChangeAngle(Vec3 angle);
  // The zone that holds `z` (degrees, already mapped): the first whose lower threshold is ≤ z.
  // Empty when none does.
  static std::optional<int> ZoneOf(const std::vector<SpeedRange>& zones, float z);
  // Whether zone `zone` is a success zone: its outcome exists and is exactly 2.
  static bool IsSuccess(const std::vector<float>& outcomes, int zone);

  void CallBarUp();
  // Waits one frame, then while the runner's state is `prevState`, then while it is `curState`
  // below `delay` of its length; then runs `OnComplete`.
  Routine WaitAndCall(std::string prevState, std::string curState, float delay, std::function<void()> OnComplete);
  void callJump(bool isFail);
  void DeactivateKinematic();
  void EnableBoxColliderOfBar();
  void goToLandingPos();
  void FallFromLadder();

 private:
  REGISTRY_FRIEND(WinView);

  enum class LookupLog { Gate, Hop, None };
  // Freezes the arrow and finds its zone, logging as `style` says. No zone: logs it and starts
  // the swing afresh from originalAngle, so that the next tap can land in a zone.
  std::optional<int> FindZone(LookupLog style);
  void StartSwing();
  void StopSwing();
  void Close();  // deactivates the view and kills the arrow's tweens
  void SetMissPanel(bool shown);
  void FallFromBar(float colliderBackAfter);
  GameObject* Player() const;
  Rigidbody* PlayerBody() const;
  CharacterMovement* Runner() const;
  // The component that owns WaitAndCall: the runner's animation controller, which stays alive
  // while this view is deactivated.
  Component* RoutineOwner() const;
};

}  // namespace dash
