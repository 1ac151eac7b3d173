/*
 * Runs a wall climb in which a tap on a hold sends the runner's body to it. Update polls for a tap
 * while AcceptInputs is true; JumpToClimbHandle closes input, moves the target marker and
 * schedules LerpToTarget, which moves the body and picks what follows by the hold's layer.
 * ClimbTarget is the hold being jumped to and is emptied on arrival, when previousClimbTarget
 * takes it over. EndGame and OnJumpFailed are the two ways out, and both hand the body back to
 * physics.
 */
#include "game/minigames/RockClimbGameManager.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/debug_draw.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/visual/mesh_renderer.h"
#include "game/camera/CameraMovement.h"
#include "game/player/CharacterMovement.h"

namespace dash {

namespace {

// Two points 1.5 m apart give 2.25, so a limit compared with this must be squared too.
float SquaredDistance(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  return glm::dot(d, d);
}

}  // namespace

void RockClimbGameManager::Start() {
  if (Rigidbody* body = PlayerRigidBodyRef.Get()) {
    PlayerAnimatorRef = body->GetComponent<Animator>();
  } else {
    Log::Error("RockClimbGameManager on " + GetGameObject().Name() + ": PlayerRigidBodyRef is not set");
  }
  ResetDefaults();
}

void RockClimbGameManager::Update() {
  if (AcceptInputs) checkTouch();
}

// A landing empties ClimbTarget, so the start hold has to be put back here before
// JumpToClimbHandle can be called with null.
void RockClimbGameManager::ResetDefaults() {
  ClimbTarget = initialClimbTarget;
  if (GameObject* trigger = gameStartTrigger.Get()) trigger->SetActive(true);
  AcceptInputs = false;
}

void RockClimbGameManager::checkTouch() {
  const Input* input = GetEngine().GetModule<Input>();
  // Only the frame in which the first finger goes down counts, so a finger kept on the screen
  // can't start another jump.
  if (!input || input->TouchCount() == 0 || input->GetTouch(0).phase != TouchPhase::Began) return;
  RaycastHit hit;
  if (!Physics::RaycastFromScreen(GetEngine(), input->MousePosition(), hit)) return;
  GameObject& hold = hit.GetTransform()->GetGameObject();
  if (IsSelectableLayer(hold.Layer())) JumpToClimbHandle(&hold);
}

CharacterMovement* RockClimbGameManager::Runner() const {
  Rigidbody* body = PlayerRigidBodyRef.Get();
  CharacterMovement* runner = body ? body->GetComponent<CharacterMovement>() : nullptr;
  if (!runner) Log::Error("RockClimbGameManager on " + GetGameObject().Name() + ": no CharacterMovement on PlayerRigidBodyRef");
  return runner;
}

void RockClimbGameManager::SetTrigger(const char* name) const {
  if (Animator* animator = PlayerAnimatorRef.Get()) animator->SetTrigger(name);
}

void RockClimbGameManager::SetHoldChild(GameObject* hold, int child, bool on) const {
  if (!hold) return;
  Transform* part = hold->GetTransform().GetChild(child);
  MeshRenderer* renderer = part ? part->GetGameObject().GetComponent<MeshRenderer>() : nullptr;
  if (!renderer) {
    Log::Error("RockClimbGameManager: hold " + hold->Name() + " has no " + (child == 0 ? "reach indicator" : "target marker") +
               " (a mesh renderer on child " + std::to_string(child) + ")");
    return;
  }
  renderer->SetEnabled(on);
}

// Null means the start jump, which goes to the ClimbTarget set by ResetDefaults. A tap on the hold
// the runner already hangs from is dropped before input is closed.
void RockClimbGameManager::JumpToClimbHandle(GameObject* newclimbHandle) {
  if (previousClimbTarget && previousClimbTarget.Get() == newclimbHandle) return;
  if (!newclimbHandle && !ClimbTarget) {
    Log::Error("RockClimbGameManager on " + GetGameObject().Name() + ": a jump with no hold to jump to (initialClimbTarget is not set)");
    return;
  }
  AcceptInputs = false;
  SetHoldChild(newclimbHandle ? newclimbHandle : ClimbTarget.Get(), 1, true);
  if (newclimbHandle) SetHoldChild(newclimbHandle, 0, false);
  if (previousClimbTarget) SetHoldChild(previousClimbTarget.Get(), 1, false);
  if (Rigidbody* body = PlayerRigidBodyRef.Get()) {
    // Gravity doesn't pull a kinematic body, so MoveBodyTo alone places it during the jump.
    body->SetKinematic(true);
    body->SetConstraints(RigidbodyConstraints::None);
  }
  // Ends a blend or an indicator pass still under way, so that two routines don't work on the body
  // at once.
  StopAllRoutines();
  Scheduler& scheduler = GetEngine().GetScheduler();
  if (newclimbHandle) {
    ClimbTarget = newclimbHandle;
    // With the 0.5 s wait in LerpToTarget, the body sets off 0.7 s after the tap.
    scheduler.DelayedCall(0.2f, [this] { StartRoutine(LerpToTarget(true)); }, {.guard = this});
  } else {
    // The start jump fires its own trigger below, hence false: LerpToTarget then skips the jump
    // animation and its wait.
    scheduler.DelayedCall(0.5f, [this] { StartRoutine(LerpToTarget(false)); }, {.guard = this});
    SetTrigger("IdleToGrabRock");
  }
}

// Each step covers a share of the gap that is left, so the body slows as it nears the target: at
// rate 2 and a frame of 1/60 s the share is 1/30. The reference is tested again after each wait,
// as the body may be gone by then.
Routine RockClimbGameManager::MoveBodyTo(Vec3 target, float rate) {
  Rigidbody* body = PlayerRigidBodyRef.Get();
  if (!body) co_return;
  float d = SquaredDistance(body->Position(), target);
  while (d > 0.0001f) {
    if (!PlayerRigidBodyRef) co_return;
    d = SquaredDistance(PlayerRigidBodyRef->Position(), target);
    co_await EndOfFrame{};
    if (!PlayerRigidBodyRef) co_return;
    // Clamped so that a long frame can't overshoot: at rate 6, a frame of 0.2 s would otherwise
    // give 1.2.
    const float t = Clamp01(GetEngine().GetTime().Delta() * rate);
    PlayerRigidBodyRef->SetPosition(Lerp(PlayerRigidBodyRef->Position(), target, t));
  }
}

Routine RockClimbGameManager::LerpToTarget(bool playJumpAnimation) {
  // These raw pointers are used only before the first wait; after it the code goes back to the
  // references.
  GameObject* hold = ClimbTarget.Get();
  Rigidbody* body = PlayerRigidBodyRef.Get();
  if (!hold || !body) {
    Log::Error("RockClimbGameManager on " + GetGameObject().Name() + ": a jump without " + (hold ? "PlayerRigidBodyRef" : "a target hold"));
    co_return;
  }
  const Vec3 target = GrabPoint(*hold);
  const float d = SquaredDistance(body->Position(), target);
  // Points from the hold to the body, so a positive x means the hold has the smaller x. Body at
  // 1.0 and hold at 0.2 give 0.8, which picks RockJumpLeft; a difference of 0.3 picks RockJumpUp.
  JumpDirection = body->Position() - hold->GetTransform().Position();
  if (playJumpAnimation) {
    Scheduler& scheduler = GetEngine().GetScheduler();
    if (JumpDirection.x > 0.5f) {
      scheduler.DelayedCall(0.2f, [this] { SetTrigger("RockJumpLeft"); }, {.guard = this});
    } else if (JumpDirection.x < -0.5f) {
      scheduler.DelayedCall(0.2f, [this] { SetTrigger("RockJumpRight"); }, {.guard = this});
    } else if (JumpDirection.x > -0.5f && JumpDirection.x < 0.5f) {
      SetTrigger("RockJumpUp");
    }
    co_await WaitSeconds{0.5f};
  }
  bool failed = false;
  float speed = JumpSpeed;
  // With the default limit of 2, a grab point 1.4 m away (1.96) is in reach and one 1.5 m away
  // (2.25) is not. The runner still sets off, at a quarter of the rate, until OnJumpFailed stops
  // the blend 0.3 s later.
  if (d > MaxJumpDistance) {
    failed = true;
    PlaySound(GetEngine(), "jump_short");
    GetEngine().GetScheduler().DelayedCall(0.3f, [this] { OnJumpFailed(); }, {.guard = this});
    speed = JumpSpeed * 0.25f;
  }
  co_await MoveBodyTo(target, speed);

  // Handed over before the branches below, because ShowIndicatorsOnGrabableRocks decides on input
  // by the layer of previousClimbTarget.
  previousClimbTarget = ClimbTarget;
  ClimbTarget = nullptr;
  GameObject* arrived = previousClimbTarget.Get();
  if (!arrived) co_return;
  if (!failed) PlaySound(GetEngine(), "hold_grab");
  if (arrived->Layer() == kTopLayer) {
    StartRoutine(EndGame());
    SetHoldChild(arrived, 1, false);
  } else if (arrived->Layer() == kCrumblingLayer) {
    // Landing here counts as a failure: input stays closed, and 0.3 s later the runner and the
    // hold both fall.
    SetHoldChild(arrived, 1, false);
    Ref<Rigidbody> holdBody = arrived->GetComponent<Rigidbody>();
    if (!holdBody) Log::Error("RockClimbGameManager: crumbling hold " + arrived->Name() + " has no rigid body");
    Scheduler& scheduler = GetEngine().GetScheduler();
    scheduler.DelayedCall(0.3f, [this] { OnJumpFailed(); }, {.guard = this});
    scheduler.DelayedCall(0.3f, [this] { PlaySound(GetEngine(), "hold_crumble"); }, {.guard = this});
    // The lambda holds a reference to the hold's body and not this component, so it has no guard
    // and tests the reference itself.
    scheduler.DelayedCall(0.3f, [holdBody] {
      if (Rigidbody* b = holdBody.Get()) b->SetUseGravity(true);
    });
    scheduler.DelayedCall(0.3f, [holdBody] {
      if (Rigidbody* b = holdBody.Get()) b->SetKinematic(false);
    });
  } else if (!failed) {
    StartRoutine(ShowIndicatorsOnGrabableRocks(false));
  }
}

Routine RockClimbGameManager::ShowIndicatorsOnGrabableRocks(bool hideAllFlag) {
  for (const Ref<Transform>& rock : AllRocks) {
    Transform* t = rock.Get();
    if (!t) continue;
    GameObject* hold = &t->GetGameObject();
    if (hideAllFlag) {
      SetHoldChild(hold, 0, false);
      SetHoldChild(hold, 1, false);
    } else if (Rigidbody* body = PlayerRigidBodyRef.Get()) {
      const float d = SquaredDistance(body->Position(), GrabPoint(*hold));
      // The lower bound leaves out the hold the runner hangs from, whose distance is close to 0.
      // The upper one agrees with the test in LerpToTarget, so a lit hold is within jumping range.
      SetHoldChild(hold, 0, d > 0.1f && d <= MaxJumpDistance);
    }
  }
  co_await EndOfFrame{};
  // Neither the hide pass nor a top or crumbling hold may open input, since the climb is ending
  // then.
  if (GameObject* previous = previousClimbTarget.Get(); previous && !hideAllFlag &&
      (previous->Layer() == kOrdinaryLayer || previous->Layer() == kOrdinaryLayerAlt)) {
    AcceptInputs = true;
  }
}

Routine RockClimbGameManager::EndGame() {
  StartRoutine(ShowIndicatorsOnGrabableRocks(true));
  if (CharacterMovement* runner = Runner()) runner->ShowPerfectUI();
  if (CameraMovement* rig = GetEngine().FindObjectOfType<CameraMovement>()) {
    rig->ShowDefaultView();
  } else {
    Log::Error("RockClimbGameManager on " + GetGameObject().Name() + ": no CameraMovement in the scene");
  }
  co_await WaitSeconds{0.5f};
  SetTrigger("RockGameFinish");
  if (!EndPosition) {
    Log::Error("RockClimbGameManager on " + GetGameObject().Name() + ": EndPosition is not set");
    co_return;
  }
  co_await MoveBodyTo(EndPosition->GetTransform().Position(), 6);
  if (Rigidbody* body = PlayerRigidBodyRef.Get()) {
    // The constraints go on before the body leaves kinematic mode, so physics has no chance to
    // turn it or move it along x.
    body->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    body->SetKinematic(false);
  }
  if (CharacterMovement* runner = Runner()) runner->Run();
}

void RockClimbGameManager::OnJumpFailed() {
  // Has to come before the hide pass is started, or it would end that too. It also stops the
  // blend, which would keep drawing the falling body to the hold.
  StopAllRoutines();
  if (CharacterMovement* runner = Runner()) runner->ShowMissPanel();
  StartRoutine(ShowIndicatorsOnGrabableRocks(true));
  if (Rigidbody* body = PlayerRigidBodyRef.Get()) {
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    body->SetKinematic(false);
    body->SetUseGravity(true);
  }
  SetTrigger("death");
}

void RockClimbGameManager::OnDrawGizmos(DebugDraw& draw) {
  if (RespawnPoint) draw.SolidCube(RespawnPoint->Position(), Vec3(0.5f), Color{0, 1, 0, 1});
}

REGISTER_COMPONENT(RockClimbGameManager) {
  type.Field("PlayerRigidBodyRef", &RockClimbGameManager::PlayerRigidBodyRef)
      .Required()
      .Field("initialClimbTarget", &RockClimbGameManager::initialClimbTarget)
      .Field("ClimbTarget", &RockClimbGameManager::ClimbTarget)
      .Field("previousClimbTarget", &RockClimbGameManager::previousClimbTarget)
      .Field("gameStartTrigger", &RockClimbGameManager::gameStartTrigger)
      .Field("JumpSpeed", &RockClimbGameManager::JumpSpeed)
      .Field("MaxJumpDistance", &RockClimbGameManager::MaxJumpDistance)
      .Field("AcceptInputs", &RockClimbGameManager::AcceptInputs)
      .Field("PlayerAnimatorRef", &RockClimbGameManager::PlayerAnimatorRef)
      .Field("JumpDirection", &RockClimbGameManager::JumpDirection)
      .Field("EndPosition", &RockClimbGameManager::EndPosition)
      .Field("RespawnPoint", &RockClimbGameManager::RespawnPoint)
      .Field("AllRocks", &RockClimbGameManager::AllRocks)
      .Operation("ResetDefaults", &RockClimbGameManager::ResetDefaults)
      .Operation("checkTouch", &RockClimbGameManager::checkTouch)
      .Operation("JumpToClimbHandle", &RockClimbGameManager::JumpToClimbHandle)
      .Operation("OnJumpFailed", &RockClimbGameManager::OnJumpFailed);
}

}  // namespace dash
