/*
 * Reads and pushes the spin of the ring the runner holds, and turns that spin into the vignette's
 * alpha and the throw at release; a routine also settles the runner below the ring. Nothing is
 * remembered between calls: the caller passes in the ring, the runner and the last forward reading
 * each time. An empty reference is tested before it is followed.
 */
#include "game/minigames/SwingRing.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"

namespace dash::SwingRing {

float SpinX(const Ref<Rigidbody>& ring) {
  const Rigidbody* body = ring.Get();
  return body ? body->AngularVelocity().x : 0.0f;
}

void Push(const Ref<Rigidbody>& ring, float torqueX) {
  if (Rigidbody* body = ring.Get()) body->AddTorque({torqueX, 0, 0}, ForceMode::Impulse);
}

float LowerDelay(float swingDelay) { return swingDelay >= 0.54f ? swingDelay - 0.01f : swingDelay; }

float VignetteAlpha(bool held, float spinX, float maxAngularVelocityAchieved) {
  return held && spinX <= 0 && maxAngularVelocityAchieved <= -1.4f ? kVignetteAlpha : 0.0f;
}

void SetVignette(const Ref<Image>& vignette, float alpha) {
  if (Image* image = vignette.Get()) image->color.a = alpha;
}

float SquaredLocalGap(const Transform* player, const Vec3& target) {
  if (!player) return 0;
  const Vec3 d = player->LocalPosition() - target;
  return glm::dot(d, d);
}

// The ring is taken from the runner's parent at the start, so a different parent later means a
// release. At 60 frames a second t is 0.25: a gap of 1 m shrinks to 0.75 m, then to 0.5625 m.
Routine BlendToHangingPose(Engine* engine, Ref<Transform> player, Vec3 target) {
  float positionDifference = SquaredLocalGap(player.Get(), target);
  if (positionDifference <= 0.0001f) co_return;
  const Ref<Transform> ring = player ? player->Parent() : nullptr;
  while (true) {
    co_await EndOfFrame{};
    Transform* runner = player.Get();
    if (!runner || !ring || runner->Parent() != ring.Get()) co_return;
    const float t = Clamp01(engine->GetTime().Delta() * 15);
    runner->SetLocalPosition(Lerp(runner->LocalPosition(), target, t));
    if (positionDifference <= 0.0001f) co_return;
    positionDifference = SquaredLocalGap(player.Get(), target);
  }
}

// With directionX -1, spin -2 and jumpForce 1.2, k is 2.4, added equally upward and forward.
float ReleaseImpulse(Rigidbody* runner, const Ref<Rigidbody>& ring, float directionX, float jumpForce) {
  if (!ring) return 0;
  const float spin = SpinX(ring);
  if (spin >= 0) return 0;
  const float k = directionX * spin * jumpForce;
  if (runner) runner->AddForce({0, k, k}, ForceMode::Impulse);
  return k;
}

}  // namespace dash::SwingRing
