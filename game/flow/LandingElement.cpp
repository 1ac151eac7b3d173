/*
 * Hands an arriving runner back to normal running in two stages. The trigger contact at once puts
 * gravity, zero velocity, an upright pose and the capsule in place. A callback one second later
 * frees the camera follow, starts the run animation and gives control back. Only objects tagged
 * "Player" count, and a missing component skips just its own step.
 */
#include "game/flow/LandingElement.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/camera/CameraMovement.h"
#include "game/flow/GameManager.h"
#include "game/flow/Globals.h"
#include "game/player/CharacterMovement.h"

namespace dash {

void LandingElement::OnTriggerEnter(Collider& other) {
  GameObject& runner = other.GetGameObject();
  if (!runner.CompareTag("Player")) return;
  Engine& engine = GetEngine();
  if (Globals::CurrentMiniGame == Globals::miniGame::swingJump) {
    if (GameManager* level = engine.FindObjectOfType<GameManager>()) level->dragBalanceUI = nullptr;
  }
  if (CharacterMovement* movement = runner.GetComponent<CharacterMovement>()) movement->ShowPerfectUI();
  if (setDefaultCameraView) {
    if (CameraMovement* camera = engine.FindObjectOfType<CameraMovement>()) camera->ShowDefaultView();
  }
  if (Rigidbody* body = runner.GetComponent<Rigidbody>()) {
    body->SetUseGravity(true);
    body->SetKinematic(false);
    body->SetVelocity({0, 0, 0});
  }
  runner.GetTransform().SetEulerAngles({0, 0, 0});
  if (CapsuleCollider* capsule = runner.GetComponent<CapsuleCollider>()) {
    // The world rebuilds the shape at the next step.
    capsule->SetHeight(1);
    capsule->SetRadius(0.3f);
    // Half the height of 1, so the capsule spans local y from 0 to 1 with its foot at the runner's
    // origin.
    capsule->SetCenter({0, 0.5f, 0});
  }
  // Tracked rather than captured as a plain reference, since the runner may be destroyed during
  // the one-second wait.
  Ref<GameObject> entered = &runner;
  engine.GetScheduler().DelayedCall(
      1.0f,
      [&engine, entered] {
        if (CameraMovement* camera = CameraMovement::instance.Get()) camera->AllowFollow(false, true);
        if (GameObject* object = entered.Get()) {
          if (Animator* animator = object->GetComponent<Animator>()) {
            animator->ResetTrigger("groundLadder");
            animator->SetBool("Run", true);
          }
        }
        // Looked up again by tag at this moment, so control goes to the player present now, even
        // if the one that landed is gone.
        if (GameObject* player = engine.FindByTag("Player")) {
          if (CharacterMovement* movement = player->GetComponent<CharacterMovement>()) movement->canMove = true;
          if (Rigidbody* body = player->GetComponent<Rigidbody>()) body->SetKinematic(false);
        }
      },
      {.guard = this});
}

REGISTER_COMPONENT(LandingElement) { type.Field("setDefaultCameraView", &LandingElement::setDefaultCameraView); }

}  // namespace dash
