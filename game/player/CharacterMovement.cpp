/*
 * Steers the runner through a few shared flags. While canMove is set, Update shifts the transform;
 * otherwise it applies the ramp's force and measures the body's speed, and CheckPlayerStop waits
 * for that speed to fade. Several operations work in pairs: StartShear and StopShear, EnableClimb
 * and RampClimbDone, SetDeath and the ResetPlayer it schedules. In the climb and death pairs the
 * first call makes the body kinematic and the second makes it dynamic again. isPipeComplete, set
 * at the end of the pipe, decides both the death camera and where a reset puts the runner.
 */
#include "game/player/CharacterMovement.h"

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/camera/CameraMovement.h"
#include "game/flow/Globals.h"
#include "game/minigames/Bar.h"
#include "game/minigames/RockClimbGameManager.h"
#include "game/minigames/SwingGameManager.h"
#include "game/minigames/SwipeMiniGameScript.h"
#include "game/player/enableHanging.h"

namespace dash {

namespace {

using Kind = Globals::miniGame;

// SetPush and the ramp forces act along this world axis whichever way the runner is turned,
// whereas the running step in Update follows the runner's own rotation.
constexpr Vec3 kWorldForward{0, 0, 1};
// Where a death before the end of the pipe puts the runner back: the start of the course.
constexpr Vec3 kCourseStart{0, 0, -5};
// The speed factor after a death and at the end of the pipe (7.5 metres per second).
constexpr float kRecoverySpeed = 1.5f;
constexpr float kResetDelay = 1.75f;  // seconds from the death to the reset

// May be null: SetDeath and ResetPlayer fetch it once each, log its absence and go on without
// their camera steps.
CameraMovement* Rig() { return CameraMovement::instance.Get(); }

}  // namespace

void CharacterMovement::TraceEvent(const GameObject& runner, std::string_view event) {
  Engine* engine = Engine::Current();
  // Without a current engine or an open trace nothing is written, so callers need no check of
  // their own.
  if (!engine || !engine->GetTrace().IsOpen()) return;
  const Vec3 p = runner.GetTransform().Position();
  // Millimetres are plenty for a record of where things happened.
  auto mm = [](float v) { return std::round(static_cast<double>(v) * 1000) / 1000 + 0.0; };  // no "-0"
  // An x of 1.23456 is written as 1.235; −0.0002 rounds to −0, and the added 0.0 turns that into
  // 0.
  engine->GetTrace().Write("runner", {{"event", event}, {"position", {mm(p.x), mm(p.y), mm(p.z)}}});
}

void CharacterMovement::Missing(std::string_view reference) const {
  Log::Error("CharacterMovement on " + GetGameObject().Name() + ": " + std::string(reference) +
             " is missing; that step is skipped");
}

// Fetched before the first frame; an operation that runs earlier fetches them itself.
Rigidbody* CharacterMovement::Body() {
  // A failed lookup is not remembered: rb stays empty, so the next call searches again and can
  // find a body added in the meantime.
  if (!rb) rb = GetComponent<Rigidbody>();
  if (!rb) Missing("its Rigidbody");
  return rb.Get();
}

Animator* CharacterMovement::Anim() {
  if (!animator) animator = GetComponent<Animator>();
  if (!animator) Missing("its Animator");
  return animator.Get();
}

void CharacterMovement::SetBool(std::string_view name, bool value) {
  if (Animator* a = Anim()) a->SetBool(name, value);
}

void CharacterMovement::SetTrigger(std::string_view name) {
  if (Animator* a = Anim()) a->SetTrigger(name);
}

void CharacterMovement::Start() {
  rb = GetComponent<Rigidbody>();
  animator = GetComponent<Animator>();
  // Allows EnableClimb to work once. ResetPlayer leaves this flag alone, so a death does not allow
  // a second climb.
  isEnableClimbed = false;
}

void CharacterMovement::Update() {
  if (canMove) {
    // StopShear and SetDeath clear only shear, so the leftover drift is dropped here. For the same
    // reason a value given through SetShearValue has no effect on the run while shear is off.
    if (!shear) shearValue = 0;
    Transform& t = GetTransform();
    // With moveSpeed 1.5 and playerSpeed 5 a frame of 0.02 seconds moves the runner 7.5 x 0.02 =
    // 0.15 metres forward. The drift is not scaled by moveSpeed, so a faster runner is carried
    // aside less per metre run.
    const Vec3 local = Vec3(shearValue, 0, moveSpeed * playerSpeed) * GetEngine().GetTime().Delta();
    t.SetPosition(t.Position() + t.Rotation() * local);
    // Leaving here means that currentVel keeps its last value during a run, and that the ramp's
    // force below acts only while canMove is off.
    return;
  }
  // Reads rb directly, because Body() would log a missing body on every frame.
  Rigidbody* body = rb.Get();
  if (!body) return;
  if (fastTapMiniGame) body->AddForce(kWorldForward * deaccSpeed * GetEngine().GetTime().Delta(), ForceMode::Force);
  currentVel = glm::length(body->Velocity());
}

// --- running and stopping ----------------------------------------------------------------------

void CharacterMovement::Run() {
  // Only the change from standing to running is traced; a second Run while already running adds no
  // line.
  const bool wasRunning = canMove;
  canMove = true;
  SetBool("Run", true);
  if (!wasRunning) TraceEvent(GetGameObject(), "run");
}

void CharacterMovement::StopMovement() {
  // Ends the transform's steps only: speed the body already has stays, and Update goes back to
  // measuring it in currentVel.
  canMove = false;
  SetBool("Run", false);
  SetTrigger("Warmup");
  TraceEvent(GetGameObject(), "stop");
}

void CharacterMovement::SetPush() {
  if (Rigidbody* body = Body()) {
    // Added straight to the velocity, whatever the body's mass: a pushForce of 100 in a frame of
    // 0.02 seconds gives 2 metres per second more.
    body->AddForce(kWorldForward * pushForce * GetEngine().GetTime().Delta(), ForceMode::VelocityChange);
  }
  SetBool("Run", true);
}

void CharacterMovement::MoveCharacterZ() {
  Log::Info("Called From AnimationZ");
  SetBool("Swing", false);
  SetBool("Run", true);
  Transform& t = GetTransform();
  // The shift is along world z, so a runner at z 40 goes to z 45 whatever its heading. It comes
  // before the trace line, which therefore records the new place.
  t.SetPosition(t.Position() + Vec3(0, 0, 5));
  const bool wasRunning = canMove;
  canMove = true;
  if (!wasRunning) TraceEvent(GetGameObject(), "run");
}

void CharacterMovement::MoveCharacterY(int /*id*/) { Log::Info("Called From AnimationY"); }

void CharacterMovement::Jump(bool isFail) {
  Rigidbody* body = Body();
  if (!body) return;
  // A failed jump is weaker in both directions, but more so forward: with jumpForce 6 and
  // forwardForce 4 the impulse is (0, 4, 2) instead of (0, 6, 4), so the runner falls short.
  const float up = isFail ? jumpForce / 1.5f : jumpForce;
  const float forward = isFail ? forwardForce * 0.5f : forwardForce;
  body->AddForce({0, up, forward}, ForceMode::Impulse);
}

// --- feedback panels ---------------------------------------------------------------------------

void CharacterMovement::ShowPerfectUI() {
  if (perfectUIPanel) perfectUIPanel->SetActive(true);
}

void CharacterMovement::ShowMissPanel() {
  if (missPanel) missPanel->SetActive(true);
}

// --- the ramp climbed by fast tapping ------------------------------------------------------------

void CharacterMovement::DecreaseSpeed() {
  // Opens the ramp phase: this flag lets IncreaseSpeed through, the next one turns on the pull in
  // Update and allows SetFallAnim. canMove is not touched here, and the pull has no effect until
  // it is off.
  canTakeFastTap = true;
  fastTapMiniGame = true;
}

void CharacterMovement::IncreaseSpeed() {
  // Taps do nothing before the ramp phase, during a slide back and once the climb has begun.
  if (!canTakeFastTap) return;
  // Scaled by the fixed step and not by the frame time, so the strength of one tap does not depend
  // on the frame rate.
  if (Rigidbody* body = Body()) body->AddForce(kWorldForward * pushForce * Time::kFixedDelta, ForceMode::Acceleration);
  SetBool("Run", true);
}

void CharacterMovement::SetFallAnim() {
  // EnableClimb clears this flag, so no slide can begin once the runner is climbing.
  if (!fastTapMiniGame) return;
  SetBool("slideback", true);
  SetBool("Run", false);
  // Besides refusing taps, this marks the slide as unfinished: CheckPlayerStop puts the runner
  // back only if the flag is still false when its waits are over.
  canTakeFastTap = false;
  if (Collider* extra = animCollider.Get()) {
    extra->SetEnabled(true);
  } else {
    Missing("animCollider");
  }
  StartRoutine(CheckPlayerStop());
}

void CharacterMovement::ResetFallAnim(bool setPos) {
  Log::Info(std::string("cantake") + Log::Bool(canTakeFastTap));
  // With setPos false the slide ends where the runner is: the animation, the taps and the extra
  // collider are restored without a move to the foot of the ramp.
  if (setPos) {
    if (Transform* start = rampStartPos.Get()) {
      GetTransform().SetPosition(start->Position());
      TraceEvent(GetGameObject(), "slideback");
    } else {
      Missing("rampStartPos");
    }
  }
  SetBool("slideback", false);
  canTakeFastTap = true;
  if (Collider* extra = animCollider.Get()) extra->SetEnabled(false);
}

// Watches a slide to its end in three waits, each checked once per frame: the body comes to rest,
// the animator leaves "Running", then the fall has played far enough. The first wait relies on
// Update refreshing currentVel, which it does only while canMove is off. Without an animator the
// last two waits are skipped.
Routine CharacterMovement::CheckPlayerStop() {
  while (currentVel > 0.01f) co_await NextFrame{};
  while (animator && animator->GetCurrentStateName() == "Running") co_await NextFrame{};
  // At 0.8 the last fifth of the fall is cut off; if the animator is in some other state by now,
  // there is no wait at all.
  while (animator && animator->GetCurrentStateName() == "DyingBackwards" && animator->GetNormalizedTime() < 0.8f) {
    co_await NextFrame{};
  }
  Log::Info("player stopped");
  // A runner that reached the climb at the top meanwhile (EnableClimb also refuses taps) is on its
  // way up: putting it back at the foot would snap it there until the climb's events move it on.
  if (!canTakeFastTap && !isEnableClimbed) ResetFallAnim(true);
}

void CharacterMovement::EnableClimb() {
  // The ramp's volume calls this on each entry, so later entries must not restart the climb.
  if (isEnableClimbed) return;
  isEnableClimbed = true;
  Log::Info("enable climb");
  canTakeFastTap = false;
  fastTapMiniGame = false;
  SetBool("slideback", false);
  // A kinematic body is not moved by gravity or leftover speed, so the runner stays where
  // RampEventPos and RampClimbDone put it. RampClimbDone releases it.
  if (Rigidbody* body = Body()) body->SetKinematic(true);
  SetBool("climb", true);
  if (perfectUIPanel) perfectUIPanel->SetActive(true);
  if (FastTapMiniGamePanel) {
    FastTapMiniGamePanel->SetActive(false);
  } else {
    Missing("FastTapMiniGamePanel (the ramp's tap panel stays on screen)");
  }
}

void CharacterMovement::RampEventPos() {
  if (Transform* climb = rampClimbPos.Get()) {
    GetTransform().SetPosition(climb->Position());
  } else {
    Missing("rampClimbPos");
  }
}

void CharacterMovement::RampClimbDone() {
  SetBool("Run", true);
  SetBool("climb", false);
  if (GameObject* done = GetEngine().FindByName("climbDone")) {
    GetTransform().SetPosition(done->GetTransform().Position());
  } else {
    Missing("the scene object \"climbDone\"");
  }
  // Released only after the move to climbDone, so gravity takes hold at the new place and not
  // halfway up the climb.
  if (Rigidbody* body = Body()) body->SetKinematic(false);
  const bool wasRunning = canMove;
  canMove = true;
  if (!wasRunning) TraceEvent(GetGameObject(), "run");
}

// --- the pipe ----------------------------------------------------------------------------------

void CharacterMovement::SetSwipeSteering(bool enabled) {
  if (SwipeMiniGameScript* steering = GetComponent<SwipeMiniGameScript>()) {
    steering->SetEnabled(enabled);
  } else {
    Missing("its SwipeMiniGameScript");
  }
}

void CharacterMovement::StartShear() {
  shear = true;
  // Picks the side by the sign of the draw; a draw of exactly 0 counts as the negative side. The
  // drift is half a metre per second either way.
  shearValue = GetEngine().GetRandom().Range(-2, 2) > 0 ? 0.5f : -0.5f;
  SetBool("Shear", true);
  SetSwipeSteering(true);
}

void CharacterMovement::StopShear() {
  // From here on a death uses the ladder's camera motion and a reset goes to ladderSpawnPoint
  // instead of the course start.
  isPipeComplete = true;
  if (pipeEndObj) pipeEndObj->SetActive(false);
  shear = false;
  SetBool("Shear", false);
  SetSwipeSteering(false);
  moveSpeed = kRecoverySpeed;
  ShowPerfectUI();
  Transform& t = GetTransform();
  const Vec3 p = t.Position();
  // Undoes the sideways drift by returning to the centre line: from (0.8, 1, 60) the runner goes
  // to (0, 1, 60).
  t.SetPosition({0, p.y, p.z});
}

// --- the salmon ladder -------------------------------------------------------------------------

void CharacterMovement::EnableHanging() {
  if (perfectUIPanel) perfectUIPanel->SetActive(true);
  if (Transform* hang = salmonclimbPos.empty() ? nullptr : salmonclimbPos[0].Get()) {
    GetTransform().SetPosition(hang->Position());
  } else {
    Missing("salmonclimbPos entry 0");
  }
  // Holds the runner at the hanging place, where gravity would otherwise pull it down.
  if (Rigidbody* body = Body()) body->SetKinematic(true);
  SetTrigger("hung");
  checkedTheBarSupportNumber();
}

void CharacterMovement::checkedTheBarSupportNumber() {
  Bar* bar = Bar::instance.Get();
  if (!bar) {
    Missing("the ladder's bar (Bar.instance)");
    return;
  }
  // A bar that rests on no support opens no view. The support number is copied now, so a change to
  // the bar during the 0.9 seconds does not alter which view opens.
  if (bar->connectedToSupport && !salmonLadderCompleted) StartRoutine(ActivateNextWinview(0.9f, bar->supportNum));
}

Routine CharacterMovement::ActivateNextWinview(float sec, int supportNumber) {
  if (Rigidbody* body = Body()) {
    // Height stays free, so the body can still rise and fall along the ladder but cannot leave it
    // sideways or forward, or tip over.
    body->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                         RigidbodyConstraints::FreezeRotation);
  }
  co_await WaitSeconds{sec};
  // Checks the range before indexing: with four views the numbers 0 to 3 are valid, while −1 or 4
  // gives null and is logged below.
  GameObject* view = supportNumber >= 0 && supportNumber < static_cast<int>(winPanelList.size())
                         ? winPanelList[static_cast<size_t>(supportNumber)].Get()
                         : nullptr;
  if (view) {
    view->SetActive(true);
  } else {
    Missing("winPanelList entry " + std::to_string(supportNumber));
  }
}

void CharacterMovement::SetHandColliders(bool enabled) {
  // Goes over the addresses of the two references so that the log can tell which hand failed; one
  // missing hand does not keep the other from being switched.
  for (const Ref<GameObject>* hand : {&lHand, &rHand}) {
    Collider* collider = *hand ? (*hand)->GetComponent<Collider>() : nullptr;
    if (collider) {
      collider->SetEnabled(enabled);
    } else {
      Missing(hand == &lHand ? "the collider of lHand" : "the collider of rHand");
    }
  }
}

void CharacterMovement::EnableHandCollider() { SetHandColliders(true); }

void CharacterMovement::DisableHandCollider() { SetHandColliders(false); }

// --- death, reset and win ----------------------------------------------------------------------

void CharacterMovement::SetDeath() {
  dead = true;
  ShowMissPanel();
  Log::Info("death");
  TraceEvent(GetGameObject(), "death");
  CameraMovement* camera = Rig();
  if (camera) {
    camera->ResetCamParentPos();
  } else {
    Missing("the camera rig (CameraMovement.instance)");
  }
  if (Globals::CurrentMiniGame == Kind::salmon) {
    enableHanging* hanging = nullptr;
    if (Transform* hang = salmonclimbPos.empty() ? nullptr : salmonclimbPos[0].Get()) {
      hanging = hang->GetGameObject().GetComponent<enableHanging>();
    }
    if (hanging) {
      hanging->entered = false;
    } else {
      Missing("the enableHanging volume on salmonclimbPos entry 0");
    }
    if (Bar* bar = Bar::instance.Get()) {
      // A runner that drops off the ladder without a missed move (a hop whose bar did not catch
      // the next support) would carry the bar, and the support number its hops raised, into the
      // next try, which would then open a later rung's view, even the dismount, from the bottom.
      bar->removeFromHand();
      // Put back where the last hop landed (startPos), the bar would hang out of reach of a runner
      // that fell from above the first rung, and every next try would drop off the ladder too.
      bar->startPos = bar->loadPos;
      bar->positiontoOg();
    } else {
      Missing("the ladder's bar (Bar.instance)");
    }
    // A fall ends every ladder move: a view still open, or one due to open, would let the runner
    // hop or let go from the ground after its reset (a dismount there shrinks its capsule into the
    // floor and leaves it standing for good).
    StopAllRoutines();
    for (const Ref<GameObject>& view : winPanelList) {
      if (GameObject* open = view.Get()) open->SetActive(false);
    }
  }
  SetBool("Run", false);
  SetBool("Shear", false);
  GetTransform().SetEulerAngles({0, 0, 0});
  // On the rock climb the runner gets no death trigger, though the rest of the death runs as
  // usual.
  if (Globals::CurrentMiniGame != Kind::rockClimb) SetTrigger("death");
  Rigidbody* body = Body();
  if (body) body->SetKinematic(true);
  // MovementSheerInducer flips this flag on each entry. Left on, it would make the first pipe
  // volume of the next try end the drift instead of starting it.
  shear = false;
  canMove = false;
  SetBool("Shear", false);
  SetSwipeSteering(false);
  moveSpeed = kRecoverySpeed;
  // Leaves out the freeze along z that the ladder sets, so that jumps and pushes can carry the
  // body forward again after the reset.
  if (body) body->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
  if (camera) {
    if (isPipeComplete) {
      camera->EnableCamMotionLadderDie();
    } else {
      camera->EnableCamMotionPipeDie();
    }
  }
  // Scheduled by name, so the string has to stay the same as the operation's name in the
  // registration below.
  Invoke("ResetPlayer", kResetDelay);
}

void CharacterMovement::ResetPlayer() {
  dead = false;
  CameraMovement* camera = Rig();
  if (camera) {
    camera->ShowDefaultView();
  } else {
    Missing("the camera rig (CameraMovement.instance)");
  }
  Transform& t = GetTransform();
  // Chooses a fallback place first. The rock climb and the swing jump then overwrite it with their
  // own respawn point, and if that is missing the runner stays at the place chosen here.
  if (!isPipeComplete) {
    t.SetPosition(kCourseStart);
  } else if (Transform* spawn = ladderSpawnPoint.Get()) {
    t.SetPosition(spawn->Position());
  } else {
    // Left where it fell, a runner that died past the pipe's end would die again and again.
    Missing("ladderSpawnPoint (the pipe is passed); the runner goes back to the course start");
    t.SetPosition(kCourseStart);
  }
  if (Bar* bar = Bar::instance.Get()) bar->playerDead = false;
  RockClimbGameManager* rock = nullptr;
  if (Globals::CurrentMiniGame == Kind::rockClimb) {
    rock = GetEngine().FindObjectOfType<RockClimbGameManager>();
    if (!rock) {
      Missing("the scene's RockClimbGameManager");
    } else {
      rock->ResetDefaults();
      if (Transform* respawn = rock->RespawnPoint.Get()) {
        t.SetPosition(respawn->Position());
      } else {
        Log::Error("RockClimbGameManager on " + rock->GetGameObject().Name() +
                   ": RespawnPoint is missing; the runner is not moved there");
      }
    }
  } else if (Globals::CurrentMiniGame == Kind::swingJump) {
    if (SwingGameManager* swing = GetEngine().FindObjectOfType<SwingGameManager>(); !swing) {
      Missing("the scene's SwingGameManager");
    } else if (Transform* respawn = swing->RespawnPoint.Get()) {
      t.SetPosition(respawn->Position());
    } else {
      Log::Error("SwingGameManager on " + swing->GetGameObject().Name() +
                 ": RespawnPoint is missing; the runner is not moved there");
    }
  }
  // Running follows the transform's rotation, so a tilt left from the fall would steer the next
  // try off the course.
  t.SetEulerAngles({0, 0, 0});
  if (Animator* a = Anim()) {
    // Clears triggers that may still be pending from the failed try, so they cannot pull the
    // runner out of its run.
    a->ResetTrigger("hung");
    a->ResetTrigger("jumpToHang");
    a->ResetTrigger("death");
    a->SetBool("Run", true);
  }
  if (Rigidbody* body = Body()) body->SetKinematic(false);
  // The run resumes at the moveSpeed SetDeath left, 1.5, and not at the speed from before the
  // death.
  canMove = true;
  EnableHandCollider();
  if (Globals::CurrentMiniGame == Kind::pipe) {
    // StopShear hides this object at the end of the pipe; while the pipe is still the current
    // game, the next try needs it back.
    if (pipeEndObj) {
      pipeEndObj->SetActive(true);
    } else {
      Missing("pipeEndObj");
    }
  }
  if (rock) rock->ResetDefaults();
  // Comes after the runner has its final place, so the camera takes up following from there.
  if (camera) camera->AllowFollow(true, false);
  TraceEvent(GetGameObject(), "reset");
}

void CharacterMovement::DoWin() {
  canMove = false;
  if (Rigidbody* body = Body()) {
    // Nothing in this class starts the run again after a win: the body stays kinematic, and its
    // constraints are lifted as well.
    body->SetKinematic(true);
    body->SetConstraints(RigidbodyConstraints::None);
  }
  // Half a turn about the vertical axis leaves the runner facing back along −z, the way it came.
  GetTransform().SetEulerAngles({0, 180, 0});
  SetTrigger("win");
  TraceEvent(GetGameObject(), "win");
}

REGISTER_COMPONENT(CharacterMovement) {
  // The private missPanel can be listed because the header makes the registry a friend.
  // playerSpeed, shearValue, dead and isEnableClimbed are not listed and start from their header
  // defaults.
  type.Field("canMove", &CharacterMovement::canMove)
      .Field("salmonLadderCompleted", &CharacterMovement::salmonLadderCompleted)
      .Field("jumpForce", &CharacterMovement::jumpForce)
      .Field("forwardForce", &CharacterMovement::forwardForce)
      .Field("pushForce", &CharacterMovement::pushForce)
      .Field("fastTapMiniGame", &CharacterMovement::fastTapMiniGame)
      .Field("rampStartPos", &CharacterMovement::rampStartPos)
      .Field("rampClimbPos", &CharacterMovement::rampClimbPos)
      .Field("salmonclimbPos", &CharacterMovement::salmonclimbPos)
      .Field("lHand", &CharacterMovement::lHand)
      .Field("rHand", &CharacterMovement::rHand)
      .Field("winPanelList", &CharacterMovement::winPanelList)
      .Field("pipeEndObj", &CharacterMovement::pipeEndObj)
      .Field("ladderSpawnPoint", &CharacterMovement::ladderSpawnPoint)
      .Field("isPipeComplete", &CharacterMovement::isPipeComplete)
      .Field("missPanel", &CharacterMovement::missPanel)
      .Field("currentVel", &CharacterMovement::currentVel)
      .Field("perfectUIPanel", &CharacterMovement::perfectUIPanel)
      .Field("deaccSpeed", &CharacterMovement::deaccSpeed)
      .Field("canTakeFastTap", &CharacterMovement::canTakeFastTap)
      .Field("FastTapMiniGamePanel", &CharacterMovement::FastTapMiniGamePanel)
      .Field("animCollider", &CharacterMovement::animCollider)
      .Field("moveSpeed", &CharacterMovement::moveSpeed)
      .Field("shear", &CharacterMovement::shear)
      .Operation("Run", &CharacterMovement::Run)
      .Operation("StopMovement", &CharacterMovement::StopMovement)
      .Operation("SetPush", &CharacterMovement::SetPush)
      .Operation("MoveCharacterZ", &CharacterMovement::MoveCharacterZ)
      .Operation("MoveCharacterY", &CharacterMovement::MoveCharacterY)
      .Operation("Jump", &CharacterMovement::Jump)
      .Operation("ShowPerfectUI", &CharacterMovement::ShowPerfectUI)
      .Operation("ShowMissPanel", &CharacterMovement::ShowMissPanel)
      .Operation("DecreaseSpeed", &CharacterMovement::DecreaseSpeed)
      .Operation("IncreaseSpeed", &CharacterMovement::IncreaseSpeed)
      .Operation("SetFallAnim", &CharacterMovement::SetFallAnim)
      .Operation("ResetFallAnim", &CharacterMovement::ResetFallAnim)
      .Operation("EnableClimb", &CharacterMovement::EnableClimb)
      .Operation("RampEventPos", &CharacterMovement::RampEventPos)
      .Operation("RampClimbDone", &CharacterMovement::RampClimbDone)
      .Operation("StartShear", &CharacterMovement::StartShear)
      .Operation("StopShear", &CharacterMovement::StopShear)
      .Operation("SetShearValue", &CharacterMovement::SetShearValue)
      .Operation("EnableHanging", &CharacterMovement::EnableHanging)
      .Operation("checkedTheBarSupportNumber", &CharacterMovement::checkedTheBarSupportNumber)
      .Operation("EnableHandCollider", &CharacterMovement::EnableHandCollider)
      .Operation("DisableHandCollider", &CharacterMovement::DisableHandCollider)
      .Operation("SetDeath", &CharacterMovement::SetDeath)
      .Operation("ResetPlayer", &CharacterMovement::ResetPlayer)
      .Operation("DoWin", &CharacterMovement::DoWin)
      .Operation("resetPos", &CharacterMovement::resetPos);
}

}  // namespace dash
