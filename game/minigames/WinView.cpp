/*
 * Swings an arrow to and fro and, when the player stops it, turns its angle into a hit or a miss
 * for the obstacle at hand. Every evaluation starts with FindZone, which freezes the arrow and
 * returns the index of the zone it stands in; that index is then looked up in speedRange, where 2
 * means a hit. With no zone the swing starts again and the evaluation returns without effect.
 * Otherwise the view hides itself, while the runner's later moves are left to delayed calls or to
 * a routine on another component. Enabling the object starts the next swing.
 */
#include "game/minigames/WinView.h"

#include <cstdio>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "game/flow/GameManager.h"
#include "game/flow/Globals.h"
#include "game/minigames/Bar.h"
#include "game/minigames/RockClimbGameManager.h"
#include "game/player/CharacterMovement.h"

namespace dash {

using Kind = Globals::miniGame;

namespace {

// Numbers in the log as the game prints them: a float in its shortest form, a vector as
// "(x, y, z)" with two decimals.
std::string Number(float value) {
  // snprintf cuts the text at the buffer's size, so an extreme value cannot overrun it.
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string Angles(const Vec3& v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return text;
}

// Relies on the order of the enum: a kind placed between boxJump and sideWall becomes a
// timed-button kind here.
bool IsTimedButtonKind(Kind kind) { return kind >= Kind::boxJump && kind <= Kind::sideWall; }

}  // namespace

// Maps a z angle from 0..360 to -180..180, so the zone thresholds can run down through zero: 330
// becomes -30, while 180 stays 180. x and y are left as they are.
Vec3 WinView::ChangeAngle(Vec3 angle) {
  if (angle.z > 180) angle.z -= 360;
  return angle;
}

// Walks down from the first entry's start angle, taking off one width per zone; the first
// threshold at or below z wins. With a start of 44 and widths 20, 30 and 38 the thresholds are 24,
// -6 and -44: z = 10 gives zone 1, z = 24 gives zone 0 and z = -50 gives none. An angle above the
// start also falls in zone 0. Only the first entry's startRot is used.
std::optional<int> WinView::ZoneOf(const std::vector<SpeedRange>& zones, float z) {
  if (zones.empty()) return std::nullopt;
  float threshold = zones[0].startRot.z;
  for (size_t i = 0; i < zones.size(); ++i) {
    threshold -= zones[i].angleDiff;
    if (threshold <= z) return static_cast<int>(i);
  }
  return std::nullopt;
}

// A zone with no entry in the list is a miss, so a list shorter than the zones is allowed. The
// exact comparison works because 2 is stored, not computed.
bool WinView::IsSuccess(const std::vector<float>& outcomes, int zone) {
  return zone >= 0 && zone < static_cast<int>(outcomes.size()) && outcomes[zone] == 2.0f;
}

// --- the swing ---------------------------------------------------------------------------

void WinView::OnEnable() {
  if (!arrowContainer) {
    Log::Error("WinView on " + GetGameObject().Name() + ": no arrowContainer; the arrow does not swing");
    return;
  }
  // Must be read before the tween starts: OnDisable and an unmatched stop put the arrow back to
  // this angle.
  originalAngle = arrowContainer->GetTransform().LocalEulerAngles();
  StartSwing();
}

void WinView::OnDisable() {
  if (!arrowContainer) return;
  // The tween goes first, or it could turn the arrow again after the reset.
  StopSwing();
  arrowContainer->GetTransform().SetLocalEulerAngles(originalAngle);
}

// Swings between the arrow's present angle and 44 degrees about z, 2 seconds each way, without
// end. The caller must have checked arrowContainer.
void WinView::StartSwing() {
  Tweens::LocalRotate(arrowContainer->GetTransform(), Vec3(0, 0, 44), 2)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Yoyo);
}

void WinView::StopSwing() {
  if (arrowContainer) Tweens::KillTweensOf(arrowContainer->GetTransform());
}

void WinView::Close() {
  GetGameObject().SetActive(false);
  StopSwing();
}

void WinView::SetMissPanel(bool shown) {
  // Every stop of the arrow ends here, a miss showing its panel: the stop's sound goes with it.
  PlaySound(GetEngine(), shown ? "gate_miss" : "gate_hit");
  if (MissClickPanel) MissClickPanel->SetActive(shown);
}

std::optional<int> WinView::FindZone(LookupLog style) {
  if (!arrowContainer) {
    Log::Error("WinView on " + GetGameObject().Name() + ": no arrowContainer to read the arrow from");
    return std::nullopt;
  }
  // The arrow has to stand still before it is read, so that the angle judged is the one the player
  // sees.
  StopSwing();
  Transform& arrow = arrowContainer->GetTransform();
  // The zones are compared with the world angle, whereas the swing turns the local one; a rotated
  // parent therefore shifts the reading.
  const Vec3 angles = arrow.EulerAngles();
  const Vec3 mapped = ChangeAngle(angles);
  std::optional<int> zone;
  // The same walk as ZoneOf, kept in step with it, but with a log line for each threshold tried in
  // the Gate and Hop styles.
  if (!angleRanges.empty()) {
    float threshold = angleRanges[0].startRot.z;
    for (size_t i = 0; i < angleRanges.size(); ++i) {
      threshold -= angleRanges[i].angleDiff;
      if (style == LookupLog::Gate) {
        Log::Info(Number(threshold) + ">>>>>>>>>>>>>>>>" + Angles(angles));
      } else if (style == LookupLog::Hop) {
        Log::Info(Number(threshold) + ">>>>" + Number(angleRanges[i].angleDiff) + ">>>>" + GetGameObject().Name() +
                  ">>>>>>>>" + Angles(mapped));
      }
      if (threshold <= mapped.z) {
        zone = static_cast<int>(i);
        break;
      }
    }
  }
  if (!zone) {
    // Left frozen, the arrow would give every later tap the same angle: the player would be stuck.
    Log::Info("WinView on " + GetGameObject().Name() + ": no zone holds the arrow at " + Number(mapped.z) +
              "; the swing starts again");
    arrow.SetLocalEulerAngles(originalAngle);
    StartSwing();
    return std::nullopt;
  }
  Log::Info("index" + std::to_string(*zone));
  return zone;
}

// --- the runner --------------------------------------------------------------------------

GameObject* WinView::Player() const { return GetEngine().FindByTag("Player"); }

// Gives null quietly when there is no runner, unlike Runner, which logs an error.
Rigidbody* WinView::PlayerBody() const {
  GameObject* player = Player();
  return player ? player->GetComponent<Rigidbody>() : nullptr;
}

CharacterMovement* WinView::Runner() const {
  GameObject* player = Player();
  CharacterMovement* runner = player ? player->GetComponent<CharacterMovement>() : nullptr;
  if (!runner) Log::Error("WinView on " + GetGameObject().Name() + ": no runner tagged \"Player\" in the scene");
  return runner;
}

// Picks a component outside this view to carry WaitAndCall, since the view's own object is
// deactivated around the time the routine starts. The animator comes first, then the runner; with
// neither, the caller skips the routine and its callback.
Component* WinView::RoutineOwner() const {
  if (Animator* animator = anim.Get()) return animator;
  GameObject* player = Player();
  return player ? player->GetComponent<CharacterMovement>() : nullptr;
}

// --- the evaluations ---------------------------------------------------------------------

void WinView::SetValue() {
  // A hit hands the kinds from boxJump to swingChase to the level controller; for other kinds the
  // runner itself jumps, half a second after the hang trigger.
  const std::optional<int> zone = FindZone(LookupLog::Gate);
  if (!zone) return;
  const Kind current = Globals::CurrentMiniGame;
  GameManager* manager = GetEngine().FindObjectOfType<GameManager>();
  if (!manager && current >= Kind::boxJump) {
    Log::Error("WinView on " + GetGameObject().Name() + ": the scene has no GameManager to start the obstacle");
  }
  if (IsSuccess(speedRange, *zone)) {
    if (current >= Kind::boxJump && current <= Kind::swingChase) {
      if (manager) manager->LoadMiniGameBehaviour(static_cast<int>(current));
    } else {
      if (anim) anim->SetTrigger("jumpToHang");
      GetEngine().GetScheduler().DelayedCall(0.5f, [this] { callJump(false); }, {.guard = this});
    }
    SetMissPanel(false);
    if (CharacterMovement* runner = Runner()) runner->ShowPerfectUI();
    Close();
    return;
  }
  // A missed timed-button obstacle still starts, and the fall comes a second into it. The broadway
  // and swingChase kinds are lost at once, and the rest play the failing jump without the delay a
  // hit has.
  if (IsTimedButtonKind(current)) {
    if (manager) {
      manager->LoadMiniGameBehaviour(static_cast<int>(current));
      // Bound to this level's controller: a reload within the second drops the fall.
      GetEngine().GetScheduler().DelayedCall(1.0f, [manager] { manager->RagdollDeath(); }, {.guard = manager});
    }
  } else if (current == Kind::broadway || current == Kind::swingChase) {
    if (manager) manager->DefeatedGameOver();
  } else {
    if (anim) anim->SetTrigger("jumpToHang");
    callJump(true);
  }
  SetMissPanel(true);
  Close();
}

// Test mode turns a miss into a hit, but the arrow must still stand in some zone. On a hit the
// object is hidden directly, FindZone having already stopped the swing.
void WinView::SetValue1() {
  const std::optional<int> zone = FindZone(LookupLog::Hop);
  if (!zone) return;
  if (isTestModeOn || IsSuccess(speedRange, *zone)) {
    CallBarUp();
    if (CharacterMovement* runner = Runner()) runner->ShowPerfectUI();
    GetGameObject().SetActive(false);
    return;
  }
  FallFromBar(1.5f);
}

void WinView::SetValue2() {
  const std::optional<int> zone = FindZone(LookupLog::None);
  if (!zone) return;
  if (!(isTestModeOn || IsSuccess(speedRange, *zone))) {
    FallFromBar(1.0f);
    return;
  }
  GameObject* player = Player();
  if (player) {
    if (CapsuleCollider* capsule = player->GetComponent<CapsuleCollider>()) {
      capsule->SetHeight(0.3f);
      capsule->SetRadius(0.15f);
      capsule->SetCenter(Vec3(0, 0.6f, 0));
    }
  }
  // Holds the body still while the dismount clip plays; the land callback below releases it.
  if (Rigidbody* body = PlayerBody()) body->SetKinematic(true);
  CharacterMovement* runner = Runner();
  if (runner) runner->DisableHandCollider();
  if (Bar* ladderBar = Bar::instance.Get()) {
    ladderBar->GoToOriginalParent();
  } else {
    Log::Error("WinView on " + GetGameObject().Name() + ": no ladder bar to let go of");
  }
  SetMissPanel(false);
  if (runner) runner->ShowPerfectUI();
  // A hang trigger left over from the last hop would flick the runner back into the hang.
  if (anim) anim->ResetTrigger("hung");
  if (anim) anim->SetTrigger("barOff");
  Close();
  Ref<GameObject> runnerObject = player;
  const float force = landJumpForce;
  // Holds copies and a reference instead of this view, and looks the body up again, because the
  // runner may be gone when the clip gets there. The body must stop being kinematic before the
  // impulse, since forces do not move a kinematic body.
  auto land = [runnerObject, force] {
    GameObject* landing = runnerObject.Get();
    Rigidbody* body = landing ? landing->GetComponent<Rigidbody>() : nullptr;
    if (!body) return;
    body->SetKinematic(false);
    body->SetConstraints(RigidbodyConstraints::None);
    body->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    body->AddForce(Vec3(0, 0, force), ForceMode::Impulse);
  };
  // Waits for 0.45 of the barOff state, a fraction of the clip and not seconds.
  if (Component* owner = RoutineOwner()) owner->StartRoutine(WaitAndCall("hungClimb", "barOff", 0.45f, land));
}

// A missed hop or dismount: the runner drops off the ladder and the bar refuses grabs until reset.
void WinView::FallFromBar(float colliderBackAfter) {
  // The body is released first so that the small upward impulse takes effect.
  DeactivateKinematic();
  if (Rigidbody* body = PlayerBody()) body->AddForce(Vec3(0, 2, 0), ForceMode::Impulse);
  Invoke("DeactivateKinematic", 1.0f);
  // The delay is 1.5 seconds after a missed hop and 1 second after a missed dismount; the same
  // call also sets the hang trigger.
  Invoke("EnableBoxColliderOfBar", colliderBackAfter);
  if (anim) anim->SetTrigger("fallFromSalmonLadder");
  Close();
  SetMissPanel(true);
  if (Bar* ladderBar = Bar::instance.Get()) {
    ladderBar->removeFromHand();
    ladderBar->playerDead = true;
  } else {
    Log::Error("WinView on " + GetGameObject().Name() + ": no ladder bar to drop");
  }
}

// Needs no level controller: a hit passes the runner to the rock climb, a miss reports the failure
// there and then plays the failing jump.
void WinView::OnRockClimbGameStarted() {
  const std::optional<int> zone = FindZone(LookupLog::Gate);
  if (!zone) return;
  RockClimbGameManager* rockClimb = GetEngine().FindObjectOfType<RockClimbGameManager>();
  if (!rockClimb) Log::Error("WinView on " + GetGameObject().Name() + ": the scene has no RockClimbGameManager");
  if (IsSuccess(speedRange, *zone)) {
    SetMissPanel(false);
    if (CharacterMovement* runner = Runner()) runner->ShowPerfectUI();
    Close();
    if (rockClimb) rockClimb->JumpToClimbHandle(nullptr);
    return;
  }
  if (rockClimb) rockClimb->OnJumpFailed();
  SetMissPanel(true);
  callJump(true);
  Close();
}

// --- the ladder's moves ------------------------------------------------------------------

void WinView::CallBarUp() {
  Bar* ladderBar = Bar::instance.Get();
  if (!ladderBar) {
    Log::Error("WinView on " + GetGameObject().Name() + ": no ladder bar to hop");
    return;
  }
  // Counted at the tap, before the clip has moved, so the hop callback already sees the new
  // number: going from 3 to 4 still passes its limit of 4, going from 4 to 5 does not.
  ladderBar->supportNum += 1;
  SetMissPanel(false);
  // The hang trigger of the hop before comes 0.4 s after its push, when the pull-up may already
  // have ended by its exit time: left set, it would end this pull-up after one frame.
  if (anim) anim->ResetTrigger("hung");
  if (anim) anim->SetTrigger("barUp");
  Ref<Bar> hopped = Bar::instance;
  Ref<GameObject> barObject = bar;
  Ref<WinView> self = this;
  const float force = barJumpForce;
  // Runs well into the pull-up, so the bar, the view and the runner are each looked up again and
  // skipped if gone.
  auto hop = [hopped, barObject, self, force] {
    Engine* engine = Engine::Current();
    GameObject* player = engine ? engine->FindByTag("Player") : nullptr;
    if (Bar* onLadder = hopped.Get(); onLadder && onLadder->connectedToSupport && onLadder->supportNum <= 4) {
      if (CharacterMovement* runner = player ? player->GetComponent<CharacterMovement>() : nullptr) {
        runner->checkedTheBarSupportNumber();
      }
    }
    if (Rigidbody* body = player ? player->GetComponent<Rigidbody>() : nullptr) body->SetKinematic(false);
    // The bar's box is off while the runner is pushed up and comes back 0.4 seconds later,
    // together with the hang trigger.
    if (GameObject* b = barObject.Get()) {
      if (BoxCollider* box = b->GetComponent<BoxCollider>()) box->SetEnabled(false);
    }
    if (Rigidbody* body = player ? player->GetComponent<Rigidbody>() : nullptr) {
      body->AddForce(Vec3(0, force, 0), ForceMode::Impulse);
    }
    if (WinView* view = self.Get()) {
      view->Invoke("DeactivateKinematic", 1.0f);
      view->Invoke("EnableBoxColliderOfBar", 0.4f);
    }
  };
  if (Component* owner = RoutineOwner()) owner->StartRoutine(WaitAndCall("hungClimb", "BarUp", 0.7f, hop));
}

// The arguments are taken by value because the routine outlives its caller. The first frame's wait
// lets the trigger just set reach the animator; then it sits out prevState and waits in curState
// until the normalized time reaches delay, so 0.7 means 70 percent of the clip. If the animator is
// missing or in some third state, both loops end at once and the callback still runs.
Routine WinView::WaitAndCall(std::string prevState, std::string curState, float delay, std::function<void()> OnComplete) {
  Ref<Animator> watched = anim;
  co_await NextFrame{};
  while (watched && watched->IsInState(prevState)) co_await NextFrame{};
  while (watched && watched->IsInState(curState) && watched->GetNormalizedTime() < delay) co_await NextFrame{};
  if (OnComplete) OnComplete();
}

void WinView::callJump(bool isFail) {
  if (CharacterMovement* runner = Runner()) runner->Jump(isFail);
}

// A missed hop lets the runner go now and once more a second later; by then it may have died on the
// ladder's floor, whose death holds its body still until the reset: that one is left alone.
void WinView::DeactivateKinematic() {
  GameObject* player = Player();
  const CharacterMovement* runner = player ? player->GetComponent<CharacterMovement>() : nullptr;
  if (runner && runner->IsDead()) return;
  if (Rigidbody* body = PlayerBody()) body->SetKinematic(false);
}

// The hang trigger is set even without a bar. It stays set until the animator uses it, which is
// why CallBarUp and SetValue2 reset it first.
void WinView::EnableBoxColliderOfBar() {
  if (bar) {
    if (BoxCollider* box = bar->GetComponent<BoxCollider>()) box->SetEnabled(true);
  }
  if (anim) anim->SetTrigger("hung");
  Log::Info("hung anim");
}

// Without a landing position nothing changes, not even the run flag or canMove.
void WinView::goToLandingPos() {
  if (!landingPos) return;
  if (GameObject* player = Player()) player->GetTransform().SetPosition(landingPos->Position());
  DeactivateKinematic();
  if (anim) anim->SetBool("Run", true);
  if (CharacterMovement* runner = Runner()) runner->canMove = true;
  if (Rigidbody* body = PlayerBody()) body->SetKinematic(false);
}

// Lifts every constraint, including the frozen rotation, so the body can tumble as it falls.
void WinView::FallFromLadder() {
  if (Rigidbody* body = PlayerBody()) body->SetConstraints(RigidbodyConstraints::None);
}

REGISTER_RECORD(SpeedRange) {
  type.Field("startRot", &SpeedRange::startRot)
      .Field("endRot", &SpeedRange::endRot)
      .Field("angleDiff", &SpeedRange::angleDiff);
}

// The operations are the entry points that can be called by name, among them one evaluation for
// each use of the arrow. Changing a string breaks data that uses it, even if the method stays.
REGISTER_COMPONENT(WinView) {
  type.Field("arrowContainer", &WinView::arrowContainer)
      .Field("speedRange", &WinView::speedRange)
      .Field("angleRanges", &WinView::angleRanges)
      .Field("originalAngle", &WinView::originalAngle)
      .Field("anim", &WinView::anim)
      .Field("MissClickPanel", &WinView::MissClickPanel)
      .Field("barJumpForce", &WinView::barJumpForce)
      .Field("landJumpForce", &WinView::landJumpForce)
      .Field("bar", &WinView::bar)
      .Field("landingPos", &WinView::landingPos)
      .Field("isTestModeOn", &WinView::isTestModeOn)
      .Operation("SetValue", &WinView::SetValue)
      .Operation("SetValue1", &WinView::SetValue1)
      .Operation("SetValue2", &WinView::SetValue2)
      .Operation("OnRockClimbGameStarted", &WinView::OnRockClimbGameStarted)
      .Operation("CallBarUp", &WinView::CallBarUp)
      .Operation("callJump", &WinView::callJump)
      .Operation("DeactivateKinematic", &WinView::DeactivateKinematic)
      .Operation("EnableBoxColliderOfBar", &WinView::EnableBoxColliderOfBar)
      .Operation("goToLandingPos", &WinView::goToLandingPos)
      .Operation("FallFromLadder", &WinView::FallFromLadder);
}

}  // namespace dash
