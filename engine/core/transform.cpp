/*
 * Keeps a tree of poses whose local values are the source and whose world values are lazy caches.
 * Setters write the local pose and mark the whole subtree stale; the next read pulls fresh values
 * down from the root, one parent at a time. World setters convert into the parent's space and then
 * go through the local ones. Parent and child links are raw pointers, so destruction and
 * re-parenting must update both sides.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace dash {

Transform::~Transform() {
  if (parent) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  // Children are not destroyed but become roots, so their local pose now reads as their world
  // pose. Only the caches are marked: HasChanged stays as it was.
  for (Transform* child : children) {
    child->parent = nullptr;
    child->MarkWorldStale();
  }
}

void Transform::MarkChanged() {
  changed = true;
  matrixStale = inverseStale = poseStale = true;
  for (Transform* child : children) child->MarkChanged();
}

void Transform::MarkWorldStale() {
  matrixStale = inverseStale = poseStale = true;
  for (Transform* child : children) child->MarkWorldStale();
}

// The same expressions as walking the parent chain at every call, with the parent's values kept.
void Transform::RefreshMatrix() const {
  // Applies scale first, then rotation, then translation: unrotated, with scale 2 and position (5,
  // 0, 0), the local point (1, 0, 0) lands at (7, 0, 0).
  const Mat4 local = glm::translate(Mat4(1), localPosition) * glm::mat4_cast(localRotation) *
                     glm::scale(Mat4(1), localScale);
  world = parent ? parent->World() * local : local;
  matrixStale = false;
}

// Needs a parent; the getters answer for a root before coming here. Scale is multiplied axis by
// axis, so under a rotated parent with uneven scale it can differ from what the matrix does.
void Transform::RefreshPose() const {
  worldPosition = Vec3(parent->World() * Vec4(localPosition, 1));
  worldRotation = parent->Rotation() * localRotation;
  worldScale = parent->LossyScale() * localScale;
  poseStale = false;
}

const Mat4& Transform::InverseWorld() const {
  if (inverseStale) {
    inverseWorld = glm::inverse(World());
    inverseStale = false;
  }
  return inverseWorld;
}

void Transform::SetLocalPosition(const Vec3& value) {
  localPosition = value;
  MarkChanged();
}

void Transform::SetLocalRotation(const Quat& value) {
  // Keeps repeated small turns from drifting away from unit length.
  localRotation = glm::normalize(value);
  MarkChanged();
}

void Transform::SetLocalScale(const Vec3& value) {
  localScale = value;
  MarkChanged();
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(World() * Vec4(local, 1)); }

Vec3 Transform::InverseTransformPoint(const Vec3& point) const {
  return Vec3(InverseWorld() * Vec4(point, 1));
}

void Transform::SetPosition(const Vec3& world) {
  SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const Quat& world) {
  SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * world : world);
}

void Transform::SetPositionAndRotation(const Vec3& world, const Quat& rotation) {
  SetPosition(world);
  SetRotation(rotation);
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 forward = target - Position();
  // Closer than 1e-6 there is no usable direction, so the rotation stays.
  if (glm::dot(forward, forward) < 1e-12f) return;
  forward = glm::normalize(forward);
  Vec3 right = glm::cross(worldUp, forward);
  // Looking along worldUp leaves no sideways axis. With the default up and a target straight
  // above, this gives right (-1, 0, 0) and up (0, 0, 1).
  if (glm::dot(right, right) < 1e-12f) right = glm::cross(Vec3(0, 0, 1), forward);
  right = glm::normalize(right);
  const Vec3 up = glm::cross(forward, right);
  SetRotation(glm::quat_cast(glm::mat3(right, up, forward)));
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
  if (newParent == parent) return;
  for (Transform* t = newParent; t; t = t->parent) {
    if (t == this) return;  // would make a cycle
  }
  // Read before relinking, while the getters still answer through the old parent. These reads also
  // refresh the caches, which is why MarkChanged must come after the new parent is set.
  const Vec3 worldPosition = Position();
  const Quat worldRotation = Rotation();
  const Vec3 worldScale = LossyScale();
  if (parent) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent = newParent;
  if (parent) parent->children.push_back(this);
  if (keepWorldPose) {
    localPosition = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
    localRotation = parent ? glm::normalize(glm::inverse(parent->Rotation()) * worldRotation) : worldRotation;
    const Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1);
    // World scale 6 under a parent scale of -2 gives 6 / 2 * -1 = -3, and -3 * -2 is 6 again. A
    // zero parent axis gives 0 instead of a division by zero.
    localScale = worldScale / glm::max(glm::abs(parentScale), Vec3(1e-6f)) * glm::sign(parentScale);
  }
  MarkChanged();
  owner->OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < ChildCount() ? children[static_cast<size_t>(index)] : nullptr;
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent) t = t->parent;
  return *t;
}

void Transform::SetAsLastSibling() {
  if (!parent) return;
  auto& siblings = parent->children;
  const auto at = std::find(siblings.begin(), siblings.end(), this);
  // Moves one entry and keeps the order of the rest: moving A in [A, B, C] gives [B, C, A].
  std::rotate(at, at + 1, siblings.end());
}

int Transform::SiblingIndex() const {
  if (!parent) return 0;
  auto it = std::find(parent->children.begin(), parent->children.end(), this);
  return static_cast<int>(it - parent->children.begin());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // Starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent) {
    if (t == &ancestor) return true;
  }
  return false;
}

// An empty path gives this transform, and empty or "." parts are skipped, so "A//B/" finds the
// same as "A/B". Among children of the same name the first is taken, with no return to a later one
// if the rest of the path fails.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (name.empty() || name == ".") continue;
    const Transform* next = nullptr;
    for (const Transform* child : current->children) {
      if (child->owner->Name() == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

}  // namespace dash
