// A crumbling hold of the rock wall: once it has fallen onto the ground ("Plane" or "Ground") it
// goes back to its place, kinematic and without gravity, 1.3 s after the contact.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace dash {

class ClimbHandleUnit : public Component {
 public:
  static constexpr float kResetDelaySeconds = 1.3f;

  Vec3 orignalPosition{0};  // the hold's local position before its first frame

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void PutBack();
};

}  // namespace dash
