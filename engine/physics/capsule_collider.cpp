/*
 * Turns a capsule's radius, height and axis into a Bullet shape and a volume. Both take their
 * scaled dimensions from one helper, so the shape that collides and the volume that weighs its
 * share of mass agree.
 */
#include "engine/physics/capsule_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/data/registry.h"

namespace dash {

namespace {

struct Dimensions {
  float radius;
  float cylinder;  // the straight part between the caps
  int axis;
};

Dimensions Measure(float radius, float height, CapsuleDirection direction, const Vec3& scale) {
  int axis = static_cast<int>(direction);
  // An out-of-range direction falls back to Y, which keeps the scale index valid.
  if (axis < 0 || axis > 2) axis = 1;
  // The modulo picks the other two axes: for Z (2) they are 0 and 1.
  const float radial = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  // The floor keeps the radius positive when the field or scale is zero.
  const float r = std::max(std::abs(radius) * radial, 1e-4f);
  const float total = std::abs(height) * scale[axis];
  return {r, std::max(0.0f, total - 2 * r), axis};
}

}  // namespace

void CapsuleCollider::SetRadius(float value) {
  if (radius == value) return;
  radius = value;
  MarkChanged();
}

void CapsuleCollider::SetHeight(float value) {
  if (height == value) return;
  height = value;
  MarkChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection value) {
  if (direction == value) return;
  direction = value;
  MarkChanged();
}

int CapsuleCollider::ShapeParams(float* out) const {
  out[0] = radius;
  out[1] = height;
  out[2] = static_cast<float>(direction);
  return 3;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& scale) {
  const Dimensions d = Measure(radius, height, direction, scale);
  switch (d.axis) {
    case 0: return std::make_unique<btCapsuleShapeX>(d.radius, d.cylinder);
    case 2: return std::make_unique<btCapsuleShapeZ>(d.radius, d.cylinder);
    default: return std::make_unique<btCapsuleShape>(d.radius, d.cylinder);
  }
}

float CapsuleCollider::Volume(const Vec3& scale) const {
  const Dimensions d = Measure(radius, height, direction, scale);
  // Cylinder plus sphere, with pi r² factored out: radius 0.5 and cylinder 1 give about 1.309.
  return 3.14159265f * d.radius * d.radius * (d.cylinder + 4.0f / 3.0f * d.radius);
}

REGISTER_ENUM(CapsuleDirection, "CapsuleDirection",
              {{"X", CapsuleDirection::X}, {"Y", CapsuleDirection::Y}, {"Z", CapsuleDirection::Z}});

REGISTER_COMPONENT(CapsuleCollider) {
  type.Base<Collider>()
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

}  // namespace dash
