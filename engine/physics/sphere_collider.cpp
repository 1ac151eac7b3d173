/*
 * A sphere shape for Bullet whose size is the radius times the largest scale component, with a
 * matching volume.
 */
#include "engine/physics/sphere_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/data/registry.h"

namespace dash {

void SphereCollider::SetRadius(float value) {
  if (radius == value) return;
  radius = value;
  MarkChanged();
}

int SphereCollider::ShapeParams(float* out) const {
  out[0] = radius;
  return 1;
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& scale) {
  // A negative radius counts as positive, and the floor keeps the shape from vanishing at radius
  // 0. Radius 0.5 under scale (1, 2, 3) gives 1.5.
  const float r = std::max(std::abs(radius) * std::max({scale.x, scale.y, scale.z}), 1e-4f);
  return std::make_unique<btSphereShape>(r);
}

float SphereCollider::Volume(const Vec3& scale) const {
  const float r = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
  return 4.18879f * r * r * r;
}

REGISTER_COMPONENT(SphereCollider) { type.Base<Collider>().Field("radius", &SphereCollider::radius); }

}  // namespace dash
