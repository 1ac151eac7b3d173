// A scene object's place in the hierarchy: local pose relative to the parent, world pose on demand.
// Re-parenting keeps the world pose unless asked not to. Any change marks the transform and its
// descendants as changed, which physics uses to sync bodies moved by hand, and forgets their world
// pose, which is worked out again (from the parent's) when next asked for: a frame that reads a
// deep bone's position many times multiplies its chain of parents once.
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
  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& world);
  void SetRotation(const Quat& world);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  void SetPositionAndRotation(const Vec3& world, const Quat& rotation);

  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }

  void Translate(const Vec3& world) { SetPosition(Position() + world); }
  // Rotates by Euler angles in degrees about the local axes.
  void Rotate(const Vec3& degrees) { SetLocalRotation(localRotation * QuatFromEuler(degrees)); }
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
  bool IsChildOf(const Transform& ancestor) const;
  // Finds a descendant by a path of child names separated by '/'.
  Transform* Find(std::string_view path) const;

  bool HasChanged() const { return changed; }
  void ClearChanged() { changed = false; }

 private:
  void MarkChanged();
  // Works out the world matrix and rotation from the parent's, when they are not known.
  void KnowWorld() const;

  GameObject* owner;
  Transform* parent = nullptr;
  std::vector<Transform*> children;
  Vec3 localPosition{0};
  Quat localRotation{1, 0, 0, 0};
  Vec3 localScale{1};
  bool changed = true;
  mutable bool worldKnown = false;
  mutable Mat4 world{1};
  mutable Quat worldRotation{1, 0, 0, 0};
};

}  // namespace dash
