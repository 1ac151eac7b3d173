// A box collider: an axis-aligned box in the object's local space.
#pragma once

#include "engine/physics/collider.h"

namespace dash {

class BoxCollider : public Collider {
 public:
  // Metres, before scale.
  const Vec3& Size() const { return size; }
  void SetSize(const Vec3& value);

 protected:
  int ShapeParams(float* out) const override;
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) override;
  float Volume(const Vec3& scale) const override;
  bool SharesShape() const override { return true; }

 private:
  REGISTRY_FRIEND(BoxCollider);
  Vec3 size{1};
};

}  // namespace dash
