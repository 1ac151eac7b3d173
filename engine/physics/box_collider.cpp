#include "engine/physics/box_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/data/registry.h"
#include "engine/physics/bullet_convert.h"

namespace dash {

void BoxCollider::SetSize(const Vec3& value) {
  if (size == value) return;
  size = value;
  MarkChanged();
}

int BoxCollider::ShapeParams(float* out) const {
  out[0] = size.x;
  out[1] = size.y;
  out[2] = size.z;
  return 3;
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale) {
  const Vec3 half = glm::max(glm::abs(size) * scale * 0.5f, Vec3(1e-4f));
  auto shape = std::make_unique<btBoxShape>(physics::ToBt(half));
  // Bullet's box keeps its margin inside the size; a thin box needs a thinner margin.
  shape->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
  // Faces and edges for the clipping contact generator (see PhysicsWorld): flat boxes resting on
  // meshes and hulls get a full face of contacts instead of one point that tips them.
  shape->initializePolyhedralFeatures();
  return shape;
}

float BoxCollider::Volume(const Vec3& scale) const {
  const Vec3 s = glm::abs(size) * scale;
  return s.x * s.y * s.z;
}

REGISTER_COMPONENT(BoxCollider) { type.Base<Collider>().Field("size", &BoxCollider::size); }

}  // namespace dash
