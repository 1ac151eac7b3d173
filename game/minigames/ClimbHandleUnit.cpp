/*
 * Puts a fallen hold back in its place: Start() records the local position, contact with the
 * ground schedules PutBack(), and that restores it after the delay.
 */
#include "game/minigames/ClimbHandleUnit.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace dash {

void ClimbHandleUnit::Start() { orignalPosition = GetTransform().LocalPosition(); }

void ClimbHandleUnit::OnTriggerEnter(Collider& other) {
  const std::string& name = other.GetGameObject().Name();
  if (name != "Plane" && name != "Ground") return;
  GetEngine().GetScheduler().DelayedCall(kResetDelaySeconds, [this] { PutBack(); }, {.guard = this});
}

void ClimbHandleUnit::PutBack() {
  // The body is made kinematic and loses gravity before the move, so it does not fall again from
  // the restored position.
  if (Rigidbody* body = GetComponent<Rigidbody>()) {
    body->SetUseGravity(false);
    body->SetKinematic(true);
  } else {
    Log::Error("ClimbHandleUnit on " + GetGameObject().Name() + ": the crumbling hold has no rigid body");
  }
  GetTransform().SetLocalPosition(orignalPosition);
}

REGISTER_COMPONENT(ClimbHandleUnit) { type.Field("orignalPosition", &ClimbHandleUnit::orignalPosition); }

}  // namespace dash
