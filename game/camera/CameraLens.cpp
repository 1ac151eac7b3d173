/*
 * Each LateUpdate starts from the mount's world pose, lets the rig's shots pull it towards their
 * own poses one after another, and writes the result to this object. The pose is rebuilt every
 * time, so no offset from the previous frame builds up.
 */
#include "game/camera/CameraLens.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "game/camera/CameraMovement.h"
#include "game/camera/CameraShot.h"

namespace dash {

void CameraLens::Start() {
  rig = GetGameObject().GetComponentInParent<CameraMovement>();
  if (!rig) Log::Error("CameraLens on '" + GetGameObject().Name() + "': no CameraMovement above it; the camera takes no blend-list shots");
}

void CameraLens::BlendTowards(GameObject* shotObject, float seconds, Vec3& position, Quat& rotation, bool& moved) {
  if (!shotObject) return;
  CameraShot* shot = shotObject->GetComponent<CameraShot>();
  if (!shot) return;
  const float weight = shot->AdvanceBlend(seconds);
  if (weight <= 0) return;
  const Transform& view = shot->GetTransform();
  // Each blend starts from the result of the one before. With two shots at weight 0.5, the mount
  // keeps 0.25, the first shot 0.25 and the second 0.5, so later entries count for more.
  position = Lerp(position, view.Position(), weight);
  rotation = glm::slerp(rotation, view.Rotation(), weight);
  moved = true;
}

void CameraLens::LateUpdate() {
  CameraMovement* movement = rig.Get();
  Transform* mount = GetTransform().Parent();
  if (!movement || !mount) return;
  const float seconds = GetEngine().GetTime().Delta();
  Vec3 position = mount->Position();
  Quat rotation = mount->Rotation();
  bool moved = false;
  for (const Ref<Transform>& entry : movement->obstacle_Blendlists) {
    BlendTowards(entry ? &entry->GetGameObject() : nullptr, seconds, position, rotation, moved);
  }
  BlendTowards(movement->initialBlendList.Get(), seconds, position, rotation, moved);
  if (moved) {
    GetTransform().SetPositionAndRotation(position, rotation);
  } else if (GetTransform().LocalPosition() != Vec3(0) || GetTransform().LocalRotation() != Quat(1, 0, 0, 0)) {
    // No shot has weight, so the lens returns to the mount; the test above skips the write when it
    // is already there.
    GetTransform().SetLocalPosition(Vec3(0));
    GetTransform().SetLocalRotation(Quat(1, 0, 0, 0));
  }
}

REGISTER_COMPONENT(CameraLens) {}

}  // namespace dash
