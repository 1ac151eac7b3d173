/*
 * Replays an animation from a marked moment, using two keys polled in the physics step. The right
 * arrow stores position and time in LastPosition and currentTime, and space reads them back;
 * before the first mark these are the origin and 0.
 */
#include "game/presentation/AnimatorTest.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"

namespace dash {

void AnimatorTest::Start() {
  anim = GetComponent<Animator>();
  if (!anim) Log::Error("AnimatorTest on " + GetGameObject().Name() + ": no animation controller; the keys do nothing");
}

void AnimatorTest::FixedUpdate() {
  Animator* animator = anim.Get();
  const Input* input = GetEngine().GetModule<Input>();
  if (!animator || !input) return;
  if (input->GetKeyUp("space")) {
    GetTransform().SetPosition(LastPosition);
    animator->Play("Base Layer.MiniGame_2", currentTime);
  }
  if (input->GetKeyUp("right")) {
    animator->StopPlayback();
    // Drops the completed loops: a normalized time of 2.3 is kept as 0.3.
    currentTime = std::fmod(animator->GetNormalizedTime(), 1.0f);
    LastPosition = GetTransform().Position();
    animator->SetTrigger("slipRight");
  }
}

REGISTER_COMPONENT(AnimatorTest) {}

}  // namespace dash
