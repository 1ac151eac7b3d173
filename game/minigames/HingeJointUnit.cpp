/*
 * Reports the runner's touch on a ring to the manager of the current mini-game. OnTriggerEnter
 * passes the collider to Behaviour, which picks SwingGameManager or SwingChaseGameManager by
 * Globals::CurrentMiniGame and then switches the ring's box off. Start records the resting pose
 * that PutAtRest later restores, and SetDefaults switches the box on again.
 */
#include "game/minigames/HingeJointUnit.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/flow/GameManager.h"
#include "game/flow/Globals.h"
#include "game/minigames/SwingChaseGameManager.h"
#include "game/minigames/SwingGameManager.h"
#include "game/player/CharacterMovement.h"

namespace dash {

using Kind = Globals::miniGame;

void HingeJointUnit::Start() {
  if (!PlayerPosition) Log::Error("Player Position not Specified for " + GetGameObject().Name());
  restPosition = GetTransform().Position();
  restRotation = GetTransform().Rotation();
  restKnown = true;
  SetDefaults();
}

void HingeJointUnit::PutAtRest() {
  Rigidbody* body = GetComponent<Rigidbody>();
  // Before Start has run there is no recorded pose, and the ring stays where it is.
  if (!body || !restKnown) return;
  body->SetPosition(restPosition);
  body->SetRotation(restRotation);
  // Moving the body does not remove its motion, so both velocities are cleared or the ring would
  // swing on from its resting place.
  body->SetVelocity({0, 0, 0});
  body->SetAngularVelocity({0, 0, 0});
}

// Also callable by name from outside, to make a caught ring catchable again; PutAtRest leaves the
// box as it is.
void HingeJointUnit::SetDefaults() {
  if (Rigidbody* body = GetComponent<Rigidbody>()) {
    body->SetMaxAngularVelocity(Globals::SwingRingMaxAngularVelocity);
  } else {
    Log::Error("HingeJointUnit on " + GetGameObject().Name() + ": the ring has no rigid body");
  }
  if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetEnabled(true);
}

void HingeJointUnit::OnTriggerEnter(Collider& other) { Behaviour(other); }

void HingeJointUnit::Behaviour(Collider& other) {
  // The tag is read from the root of the hierarchy, so a collider on a child of the runner, such
  // as a limb, counts as the runner.
  GameObject& root = other.GetTransform().Root().GetGameObject();
  if (root.Tag() != "Player") return;
  const Kind kind = Globals::CurrentMiniGame;
  Engine& engine = GetEngine();
  if (showPerfectUIOnGrab) {
    if (kind == Kind::swingJump) {
      if (CharacterMovement* runner = root.GetComponent<CharacterMovement>()) runner->ShowPerfectUI();
    } else if (kind == Kind::swingChase) {
      if (GameManager* game = engine.FindObjectOfType<GameManager>()) game->ShowPerfectPanel();
    }
  }
  if (kind == Kind::swingJump) {
    if (SwingGameManager* swing = engine.FindObjectOfType<SwingGameManager>()) {
      swing->OnNewSwingGrabbed(this);
    } else {
      Log::Error("HingeJointUnit on " + GetGameObject().Name() + ": the scene has no SwingGameManager");
    }
  } else if (kind == Kind::swingChase) {
    if (SwingChaseGameManager* chase = engine.FindObjectOfType<SwingChaseGameManager>()) {
      chase->OnNewSwingGrabbed(this);
    } else {
      Log::Error("HingeJointUnit on " + GetGameObject().Name() + ": the scene has no SwingChaseGameManager");
    }
  }
  // Runs for every player touch, even when the current mini-game is neither swing and no manager
  // was told.
  if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
}

REGISTER_COMPONENT(HingeJointUnit) {
  type.Field("PlayerPosition", &HingeJointUnit::PlayerPosition)
      .Field("showPerfectUIOnGrab", &HingeJointUnit::showPerfectUIOnGrab)
      .Operation("SetDefaults", &HingeJointUnit::SetDefaults)
      .Operation("PutAtRest", &HingeJointUnit::PutAtRest);
}

}  // namespace dash
