// Base of the collider shapes. A collider belongs to the nearest rigid body on its object or
// above it (a part of that body's compound shape); without one it is static. A trigger collider
// reports overlaps instead of pushing back. The object's lossy scale applies to the shape.
//
// The level data fills the fields; at run time they change through the setters, which mark the
// collider for the world: it rebuilds the shape (or moves the collider to another body, or out of
// one) at the next physics step, and looks at no unmarked collider's fields. A collider is in the
// world while it is active and enabled, and leaves it (ending its trigger and contact pairs with
// exit calls) when disabled, deactivated or destroyed.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"

class btCollisionObject;
class btCollisionShape;

namespace dash {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  static constexpr int kMaxShapeParams = 8;

  ~Collider() override;

  bool IsTrigger() const { return isTrigger; }
  void SetTrigger(bool value);
  // In the object's local space.
  const Vec3& Center() const { return center; }
  void SetCenter(const Vec3& value);

  // The body this collider is part of, or null when it is static (or not in the world).
  Rigidbody* AttachedRigidbody() const { return body; }
  bool InWorld() const { return world != nullptr; }
  // Creation order: a stable key for sorting contact pairs.
  uint64_t Serial() const { return serial; }

 protected:
  Collider();
  void OnEnable() override;
  void OnDisable() override;
  // The derived types' setters call this: the world looks at the collider again at its next step.
  void MarkChanged();

  // The numbers the shape is built from (without scale); a change rebuilds the shape.
  virtual int ShapeParams(float* out) const = 0;
  // A new shape for the given lossy scale (absolute values); null when the data cannot make one.
  virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) = 0;
  // Volume in cubic metres at the given scale, to share a body's mass among its colliders.
  virtual float Volume(const Vec3& scale) const = 0;
  // Whether the shape depends on the numbers of ShapeParams and the scale alone, so that every
  // collider of this type with the same numbers can use one shape (built once per scene).
  virtual bool SharesShape() const { return false; }

 private:
  friend class PhysicsWorld;
  REGISTRY_FRIEND(Collider);

  bool isTrigger = false;
  Vec3 center{0};
  uint64_t serial;
  PhysicsWorld* world = nullptr;
  std::shared_ptr<btCollisionShape> shape;  // shared between colliders when SharesShape()
  // The collider's own collision object: a static collider, or a trigger riding on a body.
  std::unique_ptr<btCollisionObject> object;
  Rigidbody* body = nullptr;
  int childIndex = -1;  // in the body's compound, for solid colliders of a body
  int pendingIndex = -1;  // in the world's list of static colliders waiting for a proxy
  int listIndex = -1;     // in the world's list of colliders
  int changedIndex = -1;  // in the world's list of colliders marked since the last step
  // Which contact and trigger calls its object and its body's object take (a bit per hook from
  // kTriggerEnter on), worked out for these component states, hook marks and body.
  uint8_t takesHooks = 0;
  uint32_t takesLiveChanges = ~0u, takesHookMarks = ~0u;
  const Rigidbody* takesBody = nullptr;
  // Last pose given to Bullet: world pose for an own object, pose in the body frame for a child.
  Vec3 syncedPosition{0};
  Quat syncedRotation{1, 0, 0, 0};
  // What the shape was built from, last: compared with the fields when the collider is marked.
  bool builtTrigger = false;
  Vec3 builtCenter{0};
  int builtParamCount = -1;
  Vec3 builtScale{1};
  float builtParams[kMaxShapeParams] = {};
};

}  // namespace dash
