// What the swing and the swing chase share about the ring the runner holds: the pushes about world
// X, the reading of its spin, the green vignette's rule, the lowering of the pumping's delay and the
// release impulse. With no ring held a push does nothing, the spin reads 0 and a release throws
// nothing, so a slider event that comes before the first catch is harmless.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/sched/routine.h"

namespace dash {

class Engine;
class Image;
class Rigidbody;

namespace SwingRing {

constexpr float kCatchTorque = -1.55f;    // newton-metre-seconds about world X: the catch swings forward
constexpr float kFirstSwingDelay = 0.65f;  // seconds of each half of the first pumping beat
constexpr float kVignetteAlpha = 0.2f;

// The x component of the held ring's angular velocity (radians per second; negative swings
// forward), or 0 with no ring held.
float SpinX(const Ref<Rigidbody>& ring);
// A torque impulse of `torqueX` about world X on the held ring; nothing with no ring held.
void Push(const Ref<Rigidbody>& ring, float torqueX);
// The delay after a back half: lowered by 0.01 while it is at least 0.54, in 32-bit floats.
float LowerDelay(float swingDelay);
// The vignette's alpha: shown when a ring is held, it does not yet swing backward and the last
// forward reading was at least 1.4 radians per second forward.
float VignetteAlpha(bool held, float spinX, float maxAngularVelocityAchieved);
// Sets only the alpha of the vignette image (if there is one).
void SetVignette(const Ref<Image>& vignette, float alpha);
// Squared distance from the runner's local position to `target` (0 without a runner).
float SquaredLocalGap(const Transform* player, const Vec3& target);
// The hanging pose: blends the runner's local position to `target` at the end of every frame,
// by clamp01(frame time x 15), until the gap measured before the latest step is 0.0001 or less.
// It ends as soon as the ring no longer holds the runner (a release, the ring's parent changed):
// its local position is then a world position, and the blend would pull it across the course.
Routine BlendToHangingPose(Engine* engine, Ref<Transform> player, Vec3 target);
// The release: an impulse (0, k, k) on the runner with k = directionX x spin x jumpForce, only
// when a ring is held and swings forward. Returns k (0 when nothing is added).
float ReleaseImpulse(Rigidbody* runner, const Ref<Rigidbody>& ring, float directionX, float jumpForce);

}  // namespace SwingRing
}  // namespace dash
