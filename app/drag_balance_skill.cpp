/*
 * Steers the runner over the pipe with one held finger. Feed first asks CrossingOnScreen; when a
 * crossing begins it draws once whether to let go, waits out the reaction time, presses at the
 * home point and from then on turns the sign of RunnerOffset into flicks. When the crossing leaves
 * the screen, Release lifts the finger and the next crossing starts afresh. Finger positions are
 * kept in reference pixels and scaled by the screen width only as they are sent.
 */
#include "app/drag_balance_skill.h"

#include <cmath>
#include <string_view>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace dash {

namespace {

constexpr float kReferenceWidth = 1080;
constexpr Vec2 kFingerHome{540, 520};  // reference pixels: low on the screen, under the runner

// The drawn pipe: its round shape lies along the course (world +z).
constexpr std::string_view kPipeShape = "PipeShape";

}  // namespace

bool DragBalanceSkill::CrossingOnScreen() {
  if (ui.FindElement(kBarsPanel)) return true;
  for (const UiSystem::Node& node : ui.Nodes()) {
    const auto* text = dynamic_cast<const Text*>(node.graphic.Get());
    if (text && text->text == kPromptText && node.object && node.object->ActiveInHierarchy()) return true;
  }
  return false;
}

bool DragBalanceSkill::RunnerOffset(const Engine& engine, float& offset) const {
  const Camera* camera = Camera::Main(engine);
  const GameObject* runner = engine.FindByTag("Player");
  if (!camera || !runner) return false;
  const Vec3 at = runner->GetTransform().Position();
  const Vec2 screen = engine.ScreenSize();
  for (const auto& object : engine.ActiveScene().Objects()) {
    if (object->Name() != kPipeShape || !object->ActiveInHierarchy()) continue;
    const Transform& pipe = object->GetTransform();
    const Vec3 centre = pipe.Position();
    const Vec3 size = pipe.LossyScale();  // diameter across, half the length along its axis
    if (std::fabs(at.z - centre.z) > size.y) continue;
    // Both points share the runner's y and z, so their distance is the right scale for its offset:
    // with the middle at 500, the edge at 600 and the runner at 525, the offset is 0.25.
    const Vec3 middle = camera->WorldToScreenPoint({centre.x, at.y, at.z}, screen);
    const Vec3 edge = camera->WorldToScreenPoint({centre.x + size.x * 0.5f, at.y, at.z}, screen);
    const Vec3 seen = camera->WorldToScreenPoint(at, screen);
    const float halfWidth = edge.x - middle.x;
    // Behind the camera, or with no visible width to divide by, the ratio means nothing.
    if (middle.z <= 0 || std::fabs(halfWidth) < 1e-3f) return false;
    offset = (seen.x - middle.x) / halfWidth;
    return true;
  }
  return false;
}

void DragBalanceSkill::Release(Input& input, const Engine& engine) {
  if (holding) input.PointerUp(Vec2(fingerX, kFingerHome.y) * (engine.ScreenSize().x / kReferenceWidth));
  holding = false;
}

bool DragBalanceSkill::Feed(Input& input, const Engine& engine) {
  const double now = engine.GetTime().unscaledTime;
  if (!CrossingOnScreen()) {
    Release(input, engine);
    crossing = false;
    return false;
  }
  if (!crossing) {
    crossing = true;
    seenAt = now;
    steered = Side::None;
    lettingGo = std::uniform_real_distribution<float>(0, 1)(random) < missChance;
  }
  if (lettingGo) return true;
  if (now - seenAt < kReactionSeconds) return true;

  const float toScreen = engine.ScreenSize().x / kReferenceWidth;
  if (!holding) {
    fingerX = kFingerHome.x;
    input.PointerDown(kFingerHome * toScreen);
    holding = true;
    return true;
  }

  float offset = 0;
  Side want = Side::None;
  if (RunnerOffset(engine, offset)) {
    if (offset > kSteerBand) want = Side::Left;
    if (offset < -kSteerBand) want = Side::Right;
  }
  // An offset of 0.25 moves the finger from 540 to 526 in one call; without another flick, later
  // calls bring it back over 530, 534 and 538 to 540. steered keeps the last side, so within a
  // crossing flicks alternate between the sides.
  if (want != Side::None && want != steered) {
    fingerX += want == Side::Left ? -kFlickPixels : kFlickPixels;
    steered = want;
    ++flicks;
  } else if (std::fabs(fingerX - kFingerHome.x) > 0.5f) {
    // Back towards home, slowly enough that the game does not count it as a drag.
    const float step = std::fmin(kReturnPixels, std::fabs(kFingerHome.x - fingerX));
    fingerX += fingerX < kFingerHome.x ? step : -step;
  } else {
    return true;
  }
  input.PointerMove(Vec2(fingerX, kFingerHome.y) * toScreen);
  return true;
}

}  // namespace dash
