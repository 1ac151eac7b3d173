// Tweens: animations of a transform value (local or world position, rotation, a scale shake) or of
// any float or colour reached through a getter and a setter, over a duration with a delay, an
// easing and loops. The Tweens module advances them at frame step 9, on scaled time or, when asked,
// on unscaled time (which still runs while the time scale is 0).
//
//   Tweens::LocalRotate(arrow, {0, 0, 44}, 2).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
//
// Invariants: tweens live in a pool of slots that are reused, so a steady frame allocates nothing
// (creating a tween may). A Tween handle names a slot and its generation, and so reads as inactive
// once its tween has ended, was killed, or its module is gone. A tween whose target (transform or
// linked object) is destroyed stops silently at the next advance, without its completion callback.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/core/tracked.h"
#include "engine/tween/ease.h"

namespace dash {

class Engine;
class GameObject;
class Transform;
class Tweens;
struct TweenSlot;
enum class TweenKind : uint8_t;

// Restart: every loop plays from the start value to the end value. Yoyo: every other loop plays
// back from the end value to the start value (the easing mirrored in time).
enum class LoopType { Restart, Yoyo };

// A handle to a tween. Copyable; every operation on a stale handle does nothing.
class Tween {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  // `loops` plays in all; 0 and 1 both mean once, any negative count means endless.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Seconds before the tween starts; the start value is read when the delay has passed.
  Tween& SetDelay(float seconds);
  // True: advance on unscaled time, unaffected by the time scale.
  Tween& SetUpdate(bool unscaledTime);
  // Runs once when the tween completes (not when it is killed, unless killed with complete).
  Tween& OnComplete(std::function<void()> callback);
  // Links the tween to a scene object: it stops when the object is destroyed and is killed with
  // the object's tweens. Value tweens should be linked to the object whose state they change.
  Tween& SetTarget(GameObject& object);

  // True while the tween is waiting for its delay or running.
  bool IsActive() const;
  // Stops the tween. With `complete`, the tween first jumps to its final value and runs its
  // completion callback.
  void Kill(bool complete = false);

 private:
  friend class Tweens;
  Tween(Tweens* owner, uint32_t index, uint32_t generation) : owner(owner), index(index), generation(generation) {}
  TweenSlot* Resolve() const;

  Ref<Tweens> owner;
  uint32_t index = 0;
  uint32_t generation = 0;
};

class Tweens : public EngineModule, public Tracked {
 public:
  Tweens();
  ~Tweens() override;

  // --- creating tweens ---------------------------------------------------------------------
  // Each goes to the Tweens module of the engine that owns the target (value tweens: the current
  // engine). Without a Tweens module the call logs one error and returns an inactive handle.
  // Durations are in seconds; a duration of 0 or less jumps to the end value at the next advance.

  static Tween LocalMove(Transform& target, const Vec3& to, float seconds);
  // Moves one local axis (0 = x, 1 = y, 2 = z); the other two are left to whoever moves them.
  static Tween LocalMoveX(Transform& target, float to, float seconds) { return LocalMoveAxis(target, 0, to, seconds); }
  static Tween LocalMoveY(Transform& target, float to, float seconds) { return LocalMoveAxis(target, 1, to, seconds); }
  static Tween LocalMoveZ(Transform& target, float to, float seconds) { return LocalMoveAxis(target, 2, to, seconds); }
  static Tween Move(Transform& target, const Vec3& to, float seconds);
  // Local rotation to Euler angles in degrees. The rotation takes the shortest path: it is a
  // quaternion slerp from the start rotation to the target rotation (350° to 10° about z passes
  // through 0°, never through 180°).
  static Tween LocalRotate(Transform& target, const Vec3& eulerDegrees, float seconds);
  static Tween LocalRotate(Transform& target, const Quat& to, float seconds);
  // World rotation to a quaternion, by the same shortest-path slerp.
  static Tween Rotate(Transform& target, const Quat& to, float seconds);
  static Tween LocalScale(Transform& target, const Vec3& to, float seconds);
  // Shakes the local scale around its start value and returns to it exactly at the end.
  // `strength` is the largest offset per axis; `vibrato` the shakes per second (at least one in
  // all); `randomness` in degrees (0 to 180) how far each shake's direction may turn away from the
  // plain back-and-forth along the strength; `fadeOut` lets the shakes shrink to nothing.
  static Tween ShakeScale(Transform& target, float seconds, const Vec3& strength, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
  static Tween ShakeScale(Transform& target, float seconds, float strength = 1, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true) {
    return ShakeScale(target, seconds, Vec3(strength), vibrato, randomness, fadeOut);
  }
  // A float or a colour through a getter and a setter (interface fades). The getter is read once,
  // when the tween starts.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float seconds);
  static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& to, float seconds);

  // --- killing tweens ----------------------------------------------------------------------
  // Kills the tweens of a transform, or of an object (its transform's tweens and the tweens
  // linked to it). Returns how many were killed.
  static int KillTweensOf(Transform& target, bool complete = false);
  static int KillTweensOf(GameObject& target, bool complete = false);
  int KillAll(bool complete = false);

  // Tweens waiting or running.
  int ActiveCount() const { return activeCount; }

  void AdvanceTweens(Engine& engine) override;

 private:
  friend class Tween;
  using Slot = TweenSlot;
  using Kind = TweenKind;

  static Tweens* ModuleOf(Transform& target);
  static Tweens* CurrentModule();
  static Tween LocalMoveAxis(Transform& target, int axis, float to, float seconds);
  Tween Create(Kind kind, Transform* target, float seconds);
  void Kill(uint32_t index, bool complete);
  // Moves the tween on by `seconds`; it may end (complete, or stop because its target is gone).
  void Advance(uint32_t index, float seconds);
  void Begin(Slot& slot);
  void Apply(Slot& slot, float progress);
  float FinalProgress(const Slot& slot) const;
  bool TargetLost(const Slot& slot) const;
  // Ends the tween: the slot is freed first, then the callback runs (it may create tweens).
  void Finish(uint32_t index, bool runCallback);
  void Release(uint32_t index);
  int KillWhere(bool complete, const Transform* transform, const GameObject* object);

  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;
  int activeCount = 0;
  uint64_t serial = 0;
  int64_t advancingFrame = -1;  // the frame being advanced, -1 outside AdvanceTweens
};

}  // namespace dash
