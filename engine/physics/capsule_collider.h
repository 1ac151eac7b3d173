// A capsule collider along one local axis (X, Y or Z; Y by default). The height is the whole
// length, caps included; a height below twice the radius gives a sphere. The axis' scale
// stretches the height, the largest of the other two scales the radius.
#pragma once

#include "engine/physics/collider.h"

namespace dash {

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
 public:
  // Metres, before scale.
  float Radius() const { return radius; }
  void SetRadius(float value);
  float Height() const { return height; }
  void SetHeight(float value);
  CapsuleDirection Direction() const { return direction; }
  void SetDirection(CapsuleDirection value);

 protected:
  int ShapeParams(float* out) const override;
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) override;
  float Volume(const Vec3& scale) const override;

 private:
  REGISTRY_FRIEND(CapsuleCollider);
  float radius = 0.5f;
  float height = 2;
  CapsuleDirection direction = CapsuleDirection::Y;
};

}  // namespace dash
