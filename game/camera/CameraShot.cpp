/*
 * Restores, turns and weighs one prepared camera pose. Awake records the local pose, enabling puts
 * it back, and Update orbits from there, so a shot's path does not depend on how its last showing
 * ended.
 */
#include "game/camera/CameraShot.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"

namespace dash {

void CameraShot::Awake() {
  placedPosition = GetTransform().LocalPosition();
  placedRotation = GetTransform().LocalRotation();
}

void CameraShot::OnEnable() {
  GetTransform().SetLocalPosition(placedPosition);
  GetTransform().SetLocalRotation(placedRotation);
}

void CameraShot::Update() {
  if (orbitSpeed == 0) return;
  Transform& t = GetTransform();
  const Transform* parent = t.Parent();
  const Vec3 centre = parent ? parent->TransformPoint(orbitCentre) : orbitCentre;
  // The same turn is applied to the offset from the centre and to the rotation, so the shot keeps
  // its distance and its angle to the centre; normalizing stops rounding errors from building up
  // over many frames.
  const Quat turn = glm::angleAxis(glm::radians(orbitSpeed * GetEngine().GetTime().Delta()), Vec3(0, 1, 0));
  t.SetPositionAndRotation(centre + turn * (t.Position() - centre), glm::normalize(turn * t.Rotation()));
}

float CameraShot::AdvanceBlend(float seconds) {
  const bool on = GetGameObject().ActiveInHierarchy();
  const float span = on ? blendIn : blendOut;
  if (span <= 0) {
    blend = on ? 1.0f : 0.0f;
  } else {
    // With blendIn 0.3, 0.15 s raises 0 to 0.5; with blendOut 0.8, 0.2 s lowers 1 to 0.75.
    blend = Clamp01(blend + (on ? seconds : -seconds) / span);
  }
  return Weight();
}

// Smoothstep, flat at both ends: a blend of 0.25 weighs 0.15625, and 0.5 weighs 0.5.
float CameraShot::Weight() const { return blend * blend * (3 - 2 * blend); }

REGISTER_COMPONENT(CameraShot) {
  type.Field("blendIn", &CameraShot::blendIn)
      .Field("blendOut", &CameraShot::blendOut)
      .Field("orbitSpeed", &CameraShot::orbitSpeed)
      .Field("orbitCentre", &CameraShot::orbitCentre);
}

}  // namespace dash
