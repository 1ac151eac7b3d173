// The runner: slides its transform forward along its own z every frame while running, and offers
// the operations through which the level flow, course elements and obstacles stop, start, push,
// kill and celebrate it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"

namespace dash {

class Animator;
class Rigidbody;

class CharacterMovement : public Component {
 public:
  bool canMove = false;
  Ref<GameObject> perfectUIPanel;
  float moveSpeed = 0;
  bool shear = false;

  void Start() override;
  void Update() override;

  void Run();
  void StopMovement();
  void ShowPerfectUI();
  void ShowMissPanel();
  void SetShearValue(float val) { shearValue = val; }
  void DoWin();

 private:
  REGISTRY_FRIEND(CharacterMovement);

  Ref<Rigidbody> rb;
  Ref<Animator> animator;
  Ref<GameObject> missPanel;
  float shearValue = 0;
  float playerSpeed = 5;
};

}  // namespace dash
