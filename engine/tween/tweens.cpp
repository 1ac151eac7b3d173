/*
 * Animates transforms and getter/setter values from a pool of reusable slots. The static factory
 * calls find a module, take a slot through Create and fill in the end value; the start value is
 * read later, in Begin, once the delay has run out. Each AdvanceTweens call passes over the pool,
 * where Advance turns elapsed time into loops and eased progress, and Apply writes the result to
 * the target. A tween ends through Finish and Release, which raise the slot's generation so that
 * old handles stop resolving. Getters, setters and completion callbacks may themselves create or
 * kill tweens, so indices and generations identify a tween across such calls.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace dash {

// Selects which slot fields matter and which branch of Begin and Apply runs, so a new kind needs a
// case in both. The underlying type must match the forward declaration in the header.
enum class TweenKind : uint8_t { LocalMove, LocalMoveAxis, Move, LocalRotate, Rotate, LocalScale, ShakeScale, Float, Color };

// One pool entry. Create resets everything but the generation, so a new field needs a default
// value here; one that holds captured objects should also be cleared in Release.
struct TweenSlot {
  // Goes up on each release. It starts at 1, so the 0 in a default-constructed handle does not
  // match a fresh slot.
  uint32_t generation = 1;
  bool alive = false;
  bool started = false;
  bool unscaled = false;
  bool hasTransform = false;  // a transform tween: stops when the transform is gone
  bool linked = false;        // linked to an object: stops when the object is gone
  TweenKind kind = TweenKind::Float;
  int axis = 0;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  int loops = 1;               // plays in all; negative: endless
  int64_t completedLoops = 0;
  float duration = 0;          // seconds per loop
  float delayLeft = 0;         // seconds
  float elapsed = 0;           // seconds into the current loop
  int64_t createdFrame = -1;   // set when created while the pool advances: skipped that frame
  Ref<Transform> transform;
  Ref<GameObject> object;
  // Single values use x alone, positions and scales use xyz, and colours use all four as r, g, b,
  // a.
  Vec4 from{0}, to{0};
  Quat fromRotation{1, 0, 0, 0}, toRotation{1, 0, 0, 0};
  // Scale shake.
  Vec3 strength{0};
  int shakes = 1;
  float randomness = 0;  // degrees
  bool fadeOut = true;
  // Fixed at creation, so each frame of a shake computes the same points again.
  uint64_t seed = 0;
  std::function<float()> getFloat;
  std::function<void(float)> setFloat;
  std::function<Color()> getColor;
  std::function<void(Color)> setColor;
  std::function<void()> onComplete;
};

namespace {

// Shortest-path slerp: the two rotations are put in the same hemisphere first. Progress outside
// [0, 1] (the Back curves) extrapolates along the same arc.
Quat ShortestSlerp(const Quat& a, Quat b, float t) {
  float cosine = glm::dot(a, b);
  // A quaternion and its negative are the same rotation. For 350° to 10° about z the half angles
  // are 175° and 5°, so the dot product is cos 170°, about -0.985; flipping b leaves 10° between
  // the quaternions, which is the short 20° turn.
  if (cosine < 0) {
    b = -b;
    cosine = -cosine;
  }
  // For nearly equal rotations (less than about 3.6° apart) the sine below comes close to 0 and
  // dividing by it would lose precision, so a normalised linear blend stands in for the arc.
  if (cosine > 0.9995f) return glm::normalize(a * (1 - t) + b * t);
  const float angle = std::acos(cosine);
  const float sine = std::sin(angle);
  return glm::normalize(a * (std::sin((1 - t) * angle) / sine) + b * (std::sin(t * angle) / sine));
}

// Stateless 64-bit mixing: neighbouring inputs give unrelated outputs, and the same input gives
// the same output. The unsigned arithmetic wraps on overflow by design of the language.
uint64_t SplitMix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// Keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and cannot
// round up to 1.
float UnitFloat(uint64_t bits) { return static_cast<float>(bits >> 40) / static_cast<float>(1ull << 24); }

// Shake point k of n (1..n); 0 and n + 1 are the rest position. Odd points go along +strength,
// even ones along -strength, each turned by up to `randomness` degrees about a random axis
// perpendicular to (1, 1, 1), clamped so that no axis moves further than its strength. Points come
// from a hash of the tween's seed, so nothing is stored per shake.
Vec3 ShakePoint(const TweenSlot& s, int k) {
  if (k <= 0 || k > s.shakes) return Vec3(0);
  // With 4 shakes and fadeOut the amplitudes are 1, 0.75, 0.5 and 0.25, and the rest position
  // follows as point 5.
  const float amplitude = s.fadeOut ? 1.0f - static_cast<float>(k - 1) / static_cast<float>(s.shakes) : 1.0f;
  const float sign = (k % 2 == 1) ? 1.0f : -1.0f;
  Vec3 direction(1);
  if (s.randomness > 0) {
    // Inputs 2k and 2k + 1 give each point its own pair of hashes, one for the angle and one for
    // the axis.
    const uint64_t h1 = SplitMix(s.seed + static_cast<uint64_t>(k) * 2);
    const uint64_t h2 = SplitMix(s.seed + static_cast<uint64_t>(k) * 2 + 1);
    const float turn = glm::radians(s.randomness * UnitFloat(h1));
    const float around = 2 * std::numbers::pi_v<float> * UnitFloat(h2);
    // e1 and e2 are perpendicular unit vectors in the plane at right angles to (1, 1, 1), so their
    // cosine and sine mix is a unit axis anywhere in that plane.
    const Vec3 e1 = glm::normalize(Vec3(1, -1, 0));
    const Vec3 e2 = glm::normalize(Vec3(1, 1, -2));
    const Vec3 axis = std::cos(around) * e1 + std::sin(around) * e2;
    // The vector (1, 1, 1) is about 1.73 long, so turning it can push one component above 1; the
    // clamp keeps the offset within the strength.
    direction = glm::clamp(glm::angleAxis(turn, axis) * direction, Vec3(-1), Vec3(1));
  }
  return s.strength * direction * (sign * amplitude);
}

Vec3 ShakeOffset(const TweenSlot& s, float progress) {
  // The n shake points and the two rest positions make n + 1 equal segments. With 4 shakes,
  // progress 0.5 gives x = 2.5, halfway between points 2 and 3. Overshooting progress is clamped,
  // so Back curves hold the rest position instead of running past the last point.
  const float x = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(s.shakes + 1);
  // At progress 1, x is n + 1; capping k at n makes f = 1, which lands on the rest position.
  const int k = std::min(static_cast<int>(x), s.shakes);
  const float f = x - static_cast<float>(k);
  return glm::mix(ShakePoint(s, k), ShakePoint(s, k + 1), f);
}

// NaN, infinity and negative times all become 0, so later comparisons and divisions meet only
// finite values.
float SafeSeconds(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

// Shared by all engines in the process and not reset, so the error appears once however many
// tweens are ignored.
bool reportedMissingModule = false;

void ReportMissingModule() {
  if (reportedMissingModule) return;
  reportedMissingModule = true;
  Log::Error("tweens: the engine has no Tweens module; the tween is ignored");
}

}  // namespace

// --- Tween handle -----------------------------------------------------------------------------

TweenSlot* Tween::Resolve() const {
  Tweens* tweens = owner.Get();
  if (!tweens || index >= tweens->slots.size()) return nullptr;
  TweenSlot& slot = tweens->slots[index];
  // The generation tells this tween from a later one in the same slot. The pointer is good only
  // until the pool next grows, so callers use it at once and do not keep it.
  return slot.alive && slot.generation == generation ? &slot : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenSlot* s = Resolve()) s->ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (TweenSlot* s = Resolve()) {
    // Any negative count is stored as -1, and 0 becomes 1. On a running tween the new count is
    // compared at the next loop boundary.
    s->loops = loops < 0 ? -1 : std::max(loops, 1);
    s->loopType = type;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Ignored once the tween has started, because its start value has been read by then.
  if (TweenSlot* s = Resolve(); s && !s->started) s->delayLeft = SafeSeconds(seconds);
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  if (TweenSlot* s = Resolve()) s->unscaled = unscaledTime;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenSlot* s = Resolve()) s->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::SetTarget(GameObject& target) {
  // The link adds to the transform a tween may already have: losing either one stops it. A second
  // call replaces the linked object.
  if (TweenSlot* s = Resolve()) {
    s->linked = true;
    s->object.Reset(&target);
  }
  return *this;
}

bool Tween::IsActive() const { return Resolve() != nullptr; }

void Tween::Kill(bool complete) {
  // Resolving first keeps a stale handle from killing the tween that now occupies the slot.
  if (Resolve()) owner->Kill(index, complete);
}

// --- Tweens module ----------------------------------------------------------------------------

Tweens::Tweens() {
  // Room for 128 tweens before the pool has to reallocate. Handles store indices rather than
  // pointers, so growth does not invalidate them.
  slots.reserve(128);
  freeSlots.reserve(128);
}

// Defined here because destroying the vector of slots needs the complete TweenSlot, which the
// header only declares.
Tweens::~Tweens() = default;

Tweens* Tweens::ModuleOf(Transform& target) {
  Tweens* tweens = target.GetGameObject().GetScene().GetEngine().GetModule<Tweens>();
  if (!tweens) ReportMissingModule();
  return tweens;
}

Tweens* Tweens::CurrentModule() {
  // A value tween has no transform to lead to an engine, so it uses the current one, which may be
  // null.
  Engine* engine = Engine::Current();
  Tweens* tweens = engine ? engine->GetModule<Tweens>() : nullptr;
  if (!tweens) ReportMissingModule();
  return tweens;
}

Tween Tweens::Create(Kind kind, Transform* target, float seconds) {
  uint32_t index;
  if (!freeSlots.empty()) {
    index = freeSlots.back();
    freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
    // Releasing a slot must never grow the free list inside a frame.
    if (freeSlots.capacity() < slots.capacity()) freeSlots.reserve(slots.capacity());
  }
  TweenSlot& s = slots[index];
  // The generation must survive the reset below; starting again from 1 could bring old handles to
  // this slot back to life.
  const uint32_t generation = s.generation;
  s = TweenSlot{};
  s.generation = generation;
  s.alive = true;
  s.kind = kind;
  s.duration = SafeSeconds(seconds);
  // This is -1 outside AdvanceTweens. A tween made by a callback during the pass gets the current
  // frame and waits for the next one, whether its slot lies before or after the one being
  // advanced.
  s.createdFrame = advancingFrame;
  // The serial differs for each tween of this module, so shakes started together do not move
  // alike, while the same order of creation repeats the same shakes.
  s.seed = SplitMix(++serial);
  if (target) {
    s.hasTransform = true;
    s.transform.Reset(target);
  }
  ++activeCount;
  return Tween(this, index, generation);
}

Tween Tweens::LocalMove(Transform& target, const Vec3& to, float seconds) {
  Tweens* m = ModuleOf(target);
  if (!m) return {};
  Tween tween = m->Create(Kind::LocalMove, &target, seconds);
  m->slots[tween.index].to = Vec4(to, 0);
  return tween;
}

Tween Tweens::LocalMoveAxis(Transform& target, int axis, float to, float seconds) {
  Tweens* m = ModuleOf(target);
  if (!m) return {};
  Tween tween = m->Create(Kind::LocalMoveAxis, &target, seconds);
  TweenSlot& s = m->slots[tween.index];
  // The axis later indexes a three-component vector, so a value out of range is brought to x or z.
  s.axis = std::clamp(axis, 0, 2);
  s.to.x = to;
  return tween;
}

Tween Tweens::Move(Transform& target, const Vec3& to, float seconds) {
  Tweens* m = ModuleOf(target);
  if (!m) return {};
  Tween tween = m->Create(Kind::Move, &target, seconds);
  m->slots[tween.index].to = Vec4(to, 0);
  return tween;
}

Tween Tweens::LocalRotate(Transform& target, const Vec3& eulerDegrees, float seconds) {
  return LocalRotate(target, QuatFromEuler(eulerDegrees), seconds);
}

Tween Tweens::LocalRotate(Transform& target, const Quat& to, float seconds) {
  Tweens* m = ModuleOf(target);
  if (!m) return {};
  Tween tween = m->Create(Kind::LocalRotate, &target, seconds);
  // ShortestSlerp treats the dot product as a cosine, which holds only for unit quaternions.
  m->slots[tween.index].toRotation = glm::normalize(to);
  return tween;
}

Tween Tweens::Rotate(Transform& target, const Quat& to, float seconds) {
  Tweens* m = ModuleOf(target);
  if (!m) return {};
  Tween tween = m->Create(Kind::Rotate, &target, seconds);
  m->slots[tween.index].toRotation = glm::normalize(to);
  return tween;
}

Tween Tweens::LocalScale(Transform& target, const Vec3& to, float seconds) {
  Tweens* m = ModuleOf(target);
  if (!m) return {};
  Tween tween = m->Create(Kind::LocalScale, &target, seconds);
  m->slots[tween.index].to = Vec4(to, 0);
  return tween;
}

Tween Tweens::ShakeScale(Transform& target, float seconds, const Vec3& strength, int vibrato, float randomness,
                         bool fadeOut) {
  Tweens* m = ModuleOf(target);
  if (!m) return {};
  Tween tween = m->Create(Kind::ShakeScale, &target, seconds);
  TweenSlot& s = m->slots[tween.index];
  s.strength = strength;
  // Shakes per second times seconds, at least one; the count is bounded so that a silly vibrato
  // cannot make the curve pure noise.
  const float count = std::round(static_cast<float>(std::max(vibrato, 0)) * s.duration);
  // 10 shakes per second over 0.5 s gives 5 shakes; over 0.04 s the count rounds to 0 and is
  // raised to 1. The checked duration is used, so a NaN time also ends up as one shake.
  s.shakes = static_cast<int>(std::clamp(count, 1.0f, 10000.0f));
  s.randomness = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 0.0f;
  s.fadeOut = fadeOut;
  // Replaces the default easing set by Create; a later SetEase still overrides it.
  s.ease = Ease::Linear;
  return tween;
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to, float seconds) {
  // Checked before a slot is taken, since calling an empty std::function throws and would do so
  // only later, in the middle of a frame.
  if (!getter || !setter) {
    Log::Error("tweens: a value tween needs both a getter and a setter; the tween is ignored");
    return {};
  }
  Tweens* m = CurrentModule();
  if (!m) return {};
  Tween tween = m->Create(Kind::Float, nullptr, seconds);
  TweenSlot& s = m->slots[tween.index];
  s.getFloat = std::move(getter);
  s.setFloat = std::move(setter);
  s.to.x = to;
  return tween;
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& to, float seconds) {
  if (!getter || !setter) {
    Log::Error("tweens: a colour tween needs both a getter and a setter; the tween is ignored");
    return {};
  }
  Tweens* m = CurrentModule();
  if (!m) return {};
  Tween tween = m->Create(Kind::Color, nullptr, seconds);
  TweenSlot& s = m->slots[tween.index];
  s.getColor = std::move(getter);
  s.setColor = std::move(setter);
  s.to = Vec4(to.r, to.g, to.b, to.a);
  return tween;
}

// --- advancing --------------------------------------------------------------------------------

void Tweens::AdvanceTweens(Engine& engine) {
  const Time& time = engine.GetTime();
  advancingFrame = time.frameCount;
  // By index: completion callbacks may create tweens and so grow the pool.
  for (uint32_t i = 0; i < slots.size(); ++i) {
    const TweenSlot& s = slots[i];
    // The loop reads the pool size anew on each pass and so also reaches slots added by callbacks;
    // the frame test is what leaves those for the next frame.
    if (!s.alive || s.createdFrame == advancingFrame) continue;
    Advance(i, s.unscaled ? time.UnscaledDelta() : time.deltaTime);
  }
  // Back to -1 so that tweens created between passes are not mistaken for ones made during a pass.
  advancingFrame = -1;
}

// The two flags separate a target that has gone from one that was never set: a value tween has no
// transform and must not count as lost.
bool Tweens::TargetLost(const TweenSlot& s) const {
  return (s.hasTransform && !s.transform) || (s.linked && !s.object);
}

// Runs once per tween, after its delay, so a tween queued behind another starts from wherever the
// first has left the target. Needs a live target, which Advance and Kill check beforehand.
void Tweens::Begin(TweenSlot& s) {
  s.started = true;
  switch (s.kind) {
    case Kind::LocalMove: s.from = Vec4(s.transform->LocalPosition(), 0); break;
    case Kind::LocalMoveAxis: s.from.x = s.transform->LocalPosition()[s.axis]; break;
    case Kind::Move: s.from = Vec4(s.transform->Position(), 0); break;
    case Kind::LocalRotate: s.fromRotation = s.transform->LocalRotation(); break;
    case Kind::Rotate: s.fromRotation = s.transform->Rotation(); break;
    case Kind::LocalScale:
    case Kind::ShakeScale: s.from = Vec4(s.transform->LocalScale(), 0); break;
    case Kind::Float: s.from.x = s.getFloat(); break;
    case Kind::Color: {
      const Color c = s.getColor();
      s.from = Vec4(c.r, c.g, c.b, c.a);
      break;
    }
  }
}

void Tweens::Apply(TweenSlot& s, float progress) {
  switch (s.kind) {
    case Kind::LocalMove: s.transform->SetLocalPosition(glm::mix(Vec3(s.from), Vec3(s.to), progress)); break;
    case Kind::LocalMoveAxis: {
      // Reads the current position each time and changes one component, so tweens on different
      // axes of one transform can run together.
      Vec3 position = s.transform->LocalPosition();
      position[s.axis] = Lerp(s.from.x, s.to.x, progress);
      s.transform->SetLocalPosition(position);
      break;
    }
    case Kind::Move: s.transform->SetPosition(glm::mix(Vec3(s.from), Vec3(s.to), progress)); break;
    case Kind::LocalRotate: s.transform->SetLocalRotation(ShortestSlerp(s.fromRotation, s.toRotation, progress)); break;
    case Kind::Rotate: s.transform->SetRotation(ShortestSlerp(s.fromRotation, s.toRotation, progress)); break;
    case Kind::LocalScale: s.transform->SetLocalScale(glm::mix(Vec3(s.from), Vec3(s.to), progress)); break;
    case Kind::ShakeScale: s.transform->SetLocalScale(Vec3(s.from) + ShakeOffset(s, progress)); break;
    case Kind::Float: s.setFloat(Lerp(s.from.x, s.to.x, progress)); break;
    case Kind::Color: {
      const Vec4 c = glm::mix(s.from, s.to, progress);
      s.setColor(Color{c.x, c.y, c.z, c.w});
      break;
    }
  }
}

// Yoyo with 2 plays goes out and back and ends at the start value; with 3 it ends at the end
// value. An endless yoyo, completed through Kill, also takes the end value.
float Tweens::FinalProgress(const TweenSlot& s) const {
  // A finite yo-yo with an even number of plays ends where it began.
  if (s.loopType == LoopType::Yoyo && s.loops > 1 && (s.loops - 1) % 2 == 1) return Evaluate(s.ease, 0);
  return Evaluate(s.ease, 1);
}

void Tweens::Advance(uint32_t index, float seconds) {
  if (TargetLost(slots[index])) {
    Finish(index, false);
    return;
  }
  // Remembered before any getter or setter runs, to tell afterwards whether the slot still holds
  // this tween.
  const uint32_t generation = slots[index].generation;
  if (!slots[index].started) {
    TweenSlot& s = slots[index];
    if (s.delayLeft > seconds) {
      s.delayLeft -= seconds;
      return;
    }
    // Time left over after the delay counts towards the first loop. With a 0.5 s delay and 0.2 s
    // frames, the third frame starts the tween and plays 0.1 s of it.
    seconds -= s.delayLeft;
    s.delayLeft = 0;
    Begin(s);  // may run a getter: look the slot up again afterwards
  }
  TweenSlot& s = slots[index];
  if (!s.alive || s.generation != generation) return;

  bool done = false;
  // No duration means completion at once, whatever the loop count, and keeps the divisions below
  // from dividing by 0.
  if (s.duration <= 0) {
    done = true;
  } else {
    s.elapsed += seconds;
    if (s.elapsed >= s.duration) {
      // One long frame may cover several loops. With a duration of 1 s and 2.5 s elapsed, 2 loops
      // are counted and 0.5 s carries over; if only 2 plays were asked for, the tween is done
      // instead.
      const float wholeLoops = std::floor(s.elapsed / s.duration);
      if (s.loops >= 0 && static_cast<float>(s.completedLoops) + wholeLoops >= static_cast<float>(s.loops)) {
        done = true;
      } else {
        s.completedLoops += static_cast<int64_t>(wholeLoops);
        s.elapsed = std::max(0.0f, s.elapsed - wholeLoops * s.duration);
        // Rounding can leave a remainder as large as the duration; t must stay below 1 here.
        if (s.elapsed >= s.duration) s.elapsed = 0;
      }
    }
  }
  if (done) {
    Apply(s, FinalProgress(s));
    // A setter may have killed this tween, so the check keeps Finish from releasing the slot twice
    // or ending a newer tween in it.
    if (slots[index].alive && slots[index].generation == generation) Finish(index, true);
    return;
  }
  const float t = s.elapsed / s.duration;
  // Odd loops of a yoyo mirror the time, not the eased value: a quarter of the way into the second
  // loop the curve is evaluated at 0.75.
  const bool backward = s.loopType == LoopType::Yoyo && s.completedLoops % 2 == 1;
  Apply(s, Evaluate(s.ease, backward ? 1 - t : t));
}

void Tweens::Kill(uint32_t index, bool complete) {
  const uint32_t generation = slots[index].generation;
  // Completing jumps to the final value first, and a tween still in its delay must read its start
  // value before that, as a yoyo or a shake may end on it. Without a live target there is nothing
  // to write, so the jump is skipped.
  if (complete && !TargetLost(slots[index])) {
    if (!slots[index].started) Begin(slots[index]);
    if (slots[index].alive && slots[index].generation == generation) Apply(slots[index], FinalProgress(slots[index]));
  }
  if (slots[index].alive && slots[index].generation == generation) Finish(index, complete);
}

void Tweens::Finish(uint32_t index, bool runCallback) {
  std::function<void()> callback;
  // Moved out first because Release clears the slot. By the time the callback runs the handle
  // reads as inactive, and a tween created there can reuse this slot.
  if (runCallback) callback = std::move(slots[index].onComplete);
  Release(index);
  if (callback) callback();
}

void Tweens::Release(uint32_t index) {
  TweenSlot& s = slots[index];
  s.alive = false;
  // Makes every handle to the ended tween stale. Release must run exactly once per tween, or the
  // index would enter the free list twice and two tweens would share a slot.
  ++s.generation;
  // Let go of whatever the callbacks captured now rather than when the slot is reused.
  s.getFloat = nullptr;
  s.setFloat = nullptr;
  s.getColor = nullptr;
  s.setColor = nullptr;
  s.onComplete = nullptr;
  s.transform.Reset();
  s.object.Reset();
  freeSlots.push_back(index);
  --activeCount;
}

// --- killing ----------------------------------------------------------------------------------

int Tweens::KillWhere(bool complete, const Transform* transform, const GameObject* object) {
  int killed = 0;
  for (uint32_t i = 0; i < slots.size(); ++i) {
    // Fetched again for each index and not used after Kill, whose callbacks may grow the pool and
    // move the slots.
    const TweenSlot& s = slots[i];
    if (!s.alive) continue;
    const Transform* own = s.transform.Get();
    const bool matches = (!transform && !object) || (transform && own == transform) ||
                         (object && ((own && &own->GetGameObject() == object) || (s.linked && s.object.Get() == object)));
    if (!matches) continue;
    Kill(i, complete);
    ++killed;
  }
  return killed;
}

int Tweens::KillTweensOf(Transform& target, bool complete) {
  // Asks the engine directly instead of through ModuleOf, so having no module simply means 0
  // killed, with no error logged.
  Tweens* m = target.GetGameObject().GetScene().GetEngine().GetModule<Tweens>();
  return m ? m->KillWhere(complete, &target, nullptr) : 0;
}

int Tweens::KillTweensOf(GameObject& target, bool complete) {
  Tweens* m = target.GetScene().GetEngine().GetModule<Tweens>();
  return m ? m->KillWhere(complete, nullptr, &target) : 0;
}

int Tweens::KillAll(bool complete) { return KillWhere(complete, nullptr, nullptr); }

}  // namespace dash
