#include "game/player/CharacterMovement.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"

namespace dash {

void CharacterMovement::Start() {
  rb = GetComponent<Rigidbody>();
  animator = GetComponent<Animator>();
}

void CharacterMovement::Update() {
  if (!canMove) return;
  if (!shear) shearValue = 0;
  Transform& t = GetTransform();
  const Vec3 local = Vec3(shearValue, 0, moveSpeed * playerSpeed) * GetEngine().GetTime().Delta();
  t.SetPosition(t.Position() + t.Rotation() * local);
}

void CharacterMovement::Run() {
  canMove = true;
  if (animator) animator->SetBool("Run", true);
}

void CharacterMovement::StopMovement() {
  canMove = false;
  if (animator) {
    animator->SetBool("Run", false);
    animator->SetTrigger("Warmup");
  }
}

void CharacterMovement::ShowPerfectUI() {
  if (perfectUIPanel) perfectUIPanel->SetActive(true);
}

void CharacterMovement::ShowMissPanel() {
  if (missPanel) missPanel->SetActive(true);
}

void CharacterMovement::DoWin() {
  canMove = false;
  if (rb) {
    rb->SetKinematic(true);
    rb->SetConstraints(RigidbodyConstraints::None);
  }
  GetTransform().SetEulerAngles({0, 180, 0});
  if (animator) animator->SetTrigger("win");
}

REGISTER_COMPONENT(CharacterMovement) {
  type.Field("canMove", &CharacterMovement::canMove)
      .Field("perfectUIPanel", &CharacterMovement::perfectUIPanel)
      .Field("missPanel", &CharacterMovement::missPanel)
      .Field("moveSpeed", &CharacterMovement::moveSpeed)
      .Field("shear", &CharacterMovement::shear)
      .Operation("Run", &CharacterMovement::Run)
      .Operation("StopMovement", &CharacterMovement::StopMovement)
      .Operation("ShowPerfectUI", &CharacterMovement::ShowPerfectUI)
      .Operation("ShowMissPanel", &CharacterMovement::ShowMissPanel)
      .Operation("SetShearValue", &CharacterMovement::SetShearValue)
      .Operation("DoWin", &CharacterMovement::DoWin);
}

}  // namespace dash
