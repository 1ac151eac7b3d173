// A capsule collider along one local axis (X, Y or Z; Y by default). The height is the whole
// length, caps included; a height below twice the radius gives a sphere. The axis' scale
// stretches the height, the largest of the other two scales the radius.
#pragma once

#include "engine/physics/collider.h"

namespace dash {

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;  // metres, before scale
  float height = 2;     // metres, before scale
  CapsuleDirection direction = CapsuleDirection::Y;

 protected:
  int ShapeParams(float* out) const override;
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) override;
  float Volume(const Vec3& scale) const override;
};

}  // namespace dash
