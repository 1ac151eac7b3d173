/*
 * Draws one random delay at Start and enables the object's animation controller when it has
 * passed. The controller is looked up only then, so a missing one is logged after the delay.
 */
#include "game/presentation/CrowdAnimatonDelayRandomizer.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace dash {

namespace {
constexpr int kWaves = 4;  // whole-second delays 0 to 3
}  // namespace

void CrowdAnimatonDelayRandomizer::Start() {
  // The name must match the operation registered below, and the upper bound kWaves is itself never
  // drawn.
  Invoke("StartAnimator", static_cast<float>(GetEngine().GetRandom().Range(0, kWaves)));
}

void CrowdAnimatonDelayRandomizer::StartAnimator() {
  if (Animator* animator = GetComponent<Animator>()) {
    animator->SetEnabled(true);
  } else {
    Log::Error("CrowdAnimatonDelayRandomizer on " + GetGameObject().Name() + ": no animation controller to start");
  }
}

REGISTER_COMPONENT(CrowdAnimatonDelayRandomizer) {
  type.Operation("StartAnimator", &CrowdAnimatonDelayRandomizer::StartAnimator);
}

}  // namespace dash
