// A scene object's place in the hierarchy: local pose relative to the parent, world pose on demand.
// Re-parenting keeps the world pose unless asked not to. Any change marks the transform and its
// descendants as changed, which physics uses to sync bodies moved by hand.
//
// The world pose of a child (position, rotation, lossy scale) and every transform's matrix and its
// inverse are kept once worked out, and worked out again after the transform or one of its
// ancestors changed: every write of the local pose and every change of parent goes through this
// class and marks the transform and its descendants stale. What is fresh was worked out from
// fresh ancestors, so the values are the ones the parent chain gives, computed the same way.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/tracked.h"

namespace dash {

class GameObject;

class Transform : public Tracked {
 public:
  explicit Transform(GameObject& owner) : owner(&owner) {}
  ~Transform() override;

  GameObject& GetGameObject() const { return *owner; }

  // Local pose.
  const Vec3& LocalPosition() const { return localPosition; }
  const Quat& LocalRotation() const { return localRotation; }
  const Vec3& LocalScale() const { return localScale; }
  Vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation); }
  void SetLocalPosition(const Vec3& value);
  void SetLocalRotation(const Quat& value);
  void SetLocalScale(const Vec3& value);
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

  // World pose.
  Vec3 Position() const {
    if (!parent) return localPosition;
    if (poseStale) RefreshPose();
    return worldPosition;
  }
  Quat Rotation() const {
    if (!parent) return localRotation;
    if (poseStale) RefreshPose();
    return worldRotation;
  }
  Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
  Vec3 LossyScale() const {
    if (!parent) return localScale;
    if (poseStale) RefreshPose();
    return worldScale;
  }
  void SetPosition(const Vec3& world);
  void SetRotation(const Quat& world);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  void SetPositionAndRotation(const Vec3& world, const Quat& rotation);

  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

  Mat4 LocalToWorld() const { return World(); }
  Mat4 WorldToLocal() const { return InverseWorld(); }
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }

  void Translate(const Vec3& world) { SetPosition(Position() + world); }
  // Rotates by Euler angles in degrees about the local axes.
  void Rotate(const Vec3& degrees) { Rotate(QuatFromEuler(degrees)); }
  // Rotates by a turn in local space (after the current rotation).
  void Rotate(const Quat& turn) { SetLocalRotation(localRotation * turn); }
  // Turns so that forward (+Z) points at the target, +Y kept as near to worldUp as it can.
  void LookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));

  // Hierarchy.
  Transform* Parent() const { return parent; }
  void SetParent(Transform* newParent, bool keepWorldPose = true);
  int ChildCount() const { return static_cast<int>(children.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children; }
  Transform& Root();
  int SiblingIndex() const;
  // Moves this transform to the end of its parent's children (drawn over its siblings).
  void SetAsLastSibling();
  bool IsChildOf(const Transform& ancestor) const;
  // Finds a descendant by a path of child names separated by '/'.
  Transform* Find(std::string_view path) const;

  bool HasChanged() const { return changed; }
  void ClearChanged() { changed = false; }

 private:
  void MarkChanged();
  // Marks what is kept of the world pose of this transform and its descendants out of date.
  void MarkWorldStale();
  // The kept values, worked out again first if out of date (from the parent's).
  const Mat4& World() const {
    if (matrixStale) RefreshMatrix();
    return world;
  }
  const Mat4& InverseWorld() const;
  void RefreshMatrix() const;
  void RefreshPose() const;

  GameObject* owner;
  Transform* parent = nullptr;
  std::vector<Transform*> children;
  Vec3 localPosition{0};
  Quat localRotation{1, 0, 0, 0};
  Vec3 localScale{1};
  bool changed = true;

  // The world pose, kept while nothing above or here changes (position, rotation and scale for
  // children only: a root's are its local ones).
  mutable Mat4 world{1};
  mutable Mat4 inverseWorld{1};
  mutable Quat worldRotation{1, 0, 0, 0};
  mutable Vec3 worldPosition{0};
  mutable Vec3 worldScale{1};
  mutable bool matrixStale = true;
  mutable bool inverseStale = true;
  mutable bool poseStale = true;
};

}  // namespace dash
