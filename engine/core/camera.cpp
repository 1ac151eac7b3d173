#include "engine/core/camera.h"

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"

namespace dash {

Camera* Camera::Main(const Engine& engine) {
  // Asked many times a frame (renderer, ray casts, the built-in player): the answer is kept until
  // a component anywhere became active or inactive (cameras come, go, are enabled or disabled),
  // a tag changed, or objects moved between scenes, which is all that the answer depends on.
  struct Kept {
    const Engine* engine = nullptr;
    uint32_t liveChanges = 0, tagChanges = 0, treeMoves = 0;
    Camera* camera = nullptr;
  };
  thread_local Kept kept;
  if (kept.engine == &engine && kept.liveChanges == Component::LiveChanges() &&
      kept.tagChanges == GameObject::TagChanges() && kept.treeMoves == Scene::TreeMoves()) {
    return kept.camera;
  }
  thread_local std::vector<Camera*> cameras;  // storage kept between calls
  engine.FindObjectsOfType<Camera>(cameras);
  Camera* found = nullptr;
  for (Camera* camera : cameras) {
    if (!camera->IsActiveAndEnabled()) continue;
    if (camera->GetGameObject().CompareTag("MainCamera")) {
      found = camera;
      break;
    }
    if (!found) found = camera;
  }
  kept = Kept{&engine, Component::LiveChanges(), GameObject::TagChanges(), Scene::TreeMoves(), found};
  return found;
}

// On an 800 by 600 screen, pixel (800, 300) gives ndc (1, 0) and, at 60 degrees, the local
// direction (0.77, 0, 1) before normalizing. The ray starts at the camera's position, not at the
// near plane.
Ray Camera::ScreenPointToRay(const Vec2& pixel, const Vec2& screenSize) const {
  const float aspect = screenSize.x / std::max(screenSize.y, 1.0f);
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float ndcX = pixel.x / std::max(screenSize.x, 1.0f) * 2 - 1;
  const float ndcY = pixel.y / std::max(screenSize.y, 1.0f) * 2 - 1;
  const Vec3 local = glm::normalize(Vec3(ndcX * tanHalf * aspect, ndcY * tanHalf, 1));
  const Transform& t = GetTransform();
  return Ray{t.Position(),
             glm::normalize(t.Rotation() * local)};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, const Vec2& screenSize) const {
  // Multiplying by LossyScale takes the object's scale back out, which leaves z in metres.
  const Vec3 local = GetTransform().InverseTransformPoint(world) * GetTransform().LossyScale();
  const float aspect = screenSize.x / std::max(screenSize.y, 1.0f);
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // In the camera's own plane the division has no usable result. Behind the camera x and y come
  // out mirrored, so callers must check z > 0 before using them.
  if (std::fabs(local.z) < 1e-6f) return {0, 0, local.z};
  const float ndcX = local.x / (local.z * tanHalf * aspect);
  const float ndcY = local.y / (local.z * tanHalf);
  return {(ndcX + 1) * 0.5f * screenSize.x, (ndcY + 1) * 0.5f * screenSize.y, local.z};
}

Mat4 Camera::ViewMatrix() const {
  // World to camera space with +Z forward; the renderer flips Z for GL's right-handed clip space.
  const Transform& t = GetTransform();
  return glm::inverse(glm::translate(Mat4(1), t.Position()) * glm::mat4_cast(t.Rotation()));
}

// Maps nearClip to depth -1 and farClip to 1, looking along +Z as ViewMatrix does.
Mat4 Camera::ProjectionMatrix(float aspect) const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

REGISTER_COMPONENT(Camera) {
  type.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("background", &Camera::background);
}

}  // namespace dash
