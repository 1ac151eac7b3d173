// A sphere collider. Under a non-uniform scale the largest axis scales the radius.
#pragma once

#include "engine/physics/collider.h"

namespace dash {

class SphereCollider : public Collider {
 public:
  // Metres, before scale.
  float Radius() const { return radius; }
  void SetRadius(float value);

 protected:
  int ShapeParams(float* out) const override;
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) override;
  float Volume(const Vec3& scale) const override;

 private:
  REGISTRY_FRIEND(SphereCollider);
  float radius = 0.5f;
};

}  // namespace dash
