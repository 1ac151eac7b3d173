/*
 * Taps the way up a rock wall from what the camera shows. In each frame without a finger down,
 * Feed asks RunnerMoved whether the runner hangs still, and once that has lasted long enough
 * LookAtHolds refills `holds` and ChooseHold picks from it. A tap takes two frames: the press,
 * then the lift at the same point on the next call. The pointers in `holds` are meant for the
 * frame that collected them, while the last tapped hold is kept in a tracked reference.
 */
#include "app/rock_climb_skill.h"

#include <string_view>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/visual/mesh_renderer.h"

namespace dash {

namespace {

bool IsCracked(const GameObject& hold) {
  // A name shorter than the prefix is compared whole and fails: "Crumbling (2)" matches, "Crumb"
  // does not.
  return std::string_view(hold.Name()).substr(0, std::string_view(RockClimbSkill::kCrumblingPrefix).size()) ==
         RockClimbSkill::kCrumblingPrefix;
}

}  // namespace

int RockClimbSkill::LookAtHolds(const Engine& engine) {
  holds.clear();
  const Camera* camera = Camera::Main(engine);
  if (!camera) return 0;
  const Vec2 screen = engine.ScreenSize();
  int lit = 0;
  for (const auto& object : engine.ActiveScene().Objects()) {
    // The indicator must be active, but a disabled or absent renderer still lets its hold in, as
    // unlit. ChooseHold needs those unlit holds for its misses.
    if (object->Name() != kIndicatorName || !object->ActiveInHierarchy()) continue;
    Transform* parent = object->GetTransform().Parent();
    if (!parent) continue;
    const MeshRenderer* glow = object->GetComponent<MeshRenderer>();
    const Vec3 p = camera->WorldToScreenPoint(parent->Position(), screen);
    // A depth of zero or less means the point is behind the camera, where its projected x and y
    // would mislead.
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > screen.x || p.y > screen.y) continue;
    GameObject& hold = parent->GetGameObject();
    const bool glows = glow && glow->IsActiveAndEnabled();
    holds.push_back({&hold, Vec2(p.x, p.y), glows, IsCracked(hold)});
    lit += glows;
  }
  return lit;
}

GameObject* RockClimbSkill::ChooseHold(bool miss, Vec2& at) const {
  const SeenHold* best = nullptr;
  // Larger y is higher on the screen. The strict comparison keeps the first of two holds at equal
  // height.
  auto better = [](const SeenHold& a, const SeenHold* b) { return !b || a.at.y > b->at.y; };
  // With a lit sound hold at y 300 and a lit cracked one at y 420, a normal move takes the first
  // and a miss takes the second.
  for (const SeenHold& h : holds) {
    if (!h.lit) continue;
    if (miss) {
      if (h.cracked && better(h, best)) best = &h;
    } else if (!h.cracked && better(h, best)) {
      best = &h;
    }
  }
  if (!best && !miss) {
    // Only cracked holds in reach: take one rather than hang for ever.
    for (const SeenHold& h : holds) {
      if (h.lit && better(h, best)) best = &h;
    }
  }
  if (!best && miss) {
    // No cracked hold in reach: the highest hold out of reach is too far to jump to.
    for (const SeenHold& h : holds) {
      if (!h.lit && h.hold != lastTapped.Get() && better(h, best)) best = &h;
    }
  }
  if (!best) return nullptr;
  at = best->at;
  return best->hold;
}

// Compares with the place stored by the previous call and then overwrites it, so drift is judged
// per call, not added up. A negative stored x, as at the start, counts as movement, and so does a
// missing camera or runner, which keeps the waiting time from running.
bool RockClimbSkill::RunnerMoved(const Engine& engine) {
  const Camera* camera = Camera::Main(engine);
  const GameObject* runner = engine.FindByTag("Player");
  if (!camera || !runner) return true;
  const Vec3 p = camera->WorldToScreenPoint(runner->GetTransform().Position(), engine.ScreenSize());
  const Vec2 at(p.x, p.y);
  const bool moved = runnerSeenAt.x < 0 || glm::distance(at, runnerSeenAt) > kStillPixels;
  runnerSeenAt = at;
  return moved;
}

bool RockClimbSkill::Feed(Input& input, const Engine& engine) {
  const double now = engine.GetTime().unscaledTime;
  if (pressing) {
    input.PointerUp(pressedAt);
    pressing = false;
    return true;
  }
  if (RunnerMoved(engine)) stillSince = now;
  if (now - stillSince < kReactionSeconds) return false;
  if (LookAtHolds(engine) == 0) return false;
  // Drawn anew on each attempt, so when ChooseHold finds nothing the next frame may decide
  // differently.
  const bool miss = std::uniform_real_distribution<float>(0, 1)(random) < missChance;
  Vec2 at;
  GameObject* hold = ChooseHold(miss, at);
  if (!hold) return false;
  input.PointerDown(at);
  pressedAt = at;
  pressing = true;
  lastTapped = hold;
  // After a tap at 10.0 s with no movement seen, the next tap can come at 11.45 s. Movement
  // replaces this value with the current time.
  stillSince = now + 1;  // give the jump a moment to start before looking again
  ++taps;
  return true;
}

}  // namespace dash
