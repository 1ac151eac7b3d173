// A scene object: name, tag, layer, active flag, one transform and its components. Objects are
// owned by their scene; activation runs the components' hooks in the order they were added.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/interned_name.h"
#include "engine/core/tracked.h"
#include "engine/core/transform.h"

namespace dash {

class ObjectPool;
class Scene;

class GameObject : public Tracked {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& Name() const { return name; }
  void SetName(std::string value);
  // The names from the root down, "Course/Ladder/Bar": how messages name an object.
  std::string Path() const;
  const std::string& Tag() const { return tag; }
  void SetTag(std::string value);
  // Counts SetTag calls on every object: lookups that keep an answer by tag check it.
  static uint32_t TagChanges() { return tagChanges; }
  bool CompareTag(std::string_view value) const { return tagId == interned_name::Find(value); }
  // Names and tags as interned numbers (interned_name.h): lookups compare these.
  uint32_t NameId() const { return nameId; }
  uint32_t TagId() const { return tagId; }
  int Layer() const { return layer; }
  void SetLayer(int value) { layer = value; }

  Transform& GetTransform() { return transform; }
  const Transform& GetTransform() const { return transform; }
  Scene& GetScene() const { return *scene; }

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  // Runs activation or deactivation hooks on this object and its descendants whose state changes.
  void SetActive(bool active);
  bool IsDestroyRequested() const { return destroyRequested; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component));
    return added;
  }
  Component& Attach(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components) {
      if (auto* typed = ComponentAs<T>(c.get())) return typed;
    }
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components) {
      if (auto* typed = ComponentAs<T>(c.get())) out.push_back(typed);
    }
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    if (includeInactive || activeInHierarchy) {
      if (T* found = GetComponent<T>()) return found;
    }
    for (Transform* child : transform.Children()) {
      if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() {
    for (Transform* t = &transform; t; t = t->Parent()) {
      if (T* found = t->GetGameObject().GetComponent<T>()) return found;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

 private:
  friend class Scene;
  friend class Engine;
  friend class Transform;
  friend class Component;
  friend class ObjectPool;

  void OnParentChanged();
  void RefreshActiveInHierarchy();
  // Propagates the hierarchy state to this object and its descendants, running hooks if live.
  void PropagateActive(bool parentActive);
  // Renews this object, its transform, its components and its descendants (Tracked::Renew).
  void RenewTree();

  std::string name;
  std::string tag = "Untagged";
  uint32_t nameId;
  uint32_t tagId;
  static inline uint32_t tagChanges = 0;
  int layer = 0;
  bool activeSelf = true;
  bool activeInHierarchy = true;
  bool destroyRequested = false;
  Scene* scene;
  ObjectPool* pool = nullptr;  // the pool that made this copy: destroying it hands it back
  Transform transform{*this};
  std::vector<std::unique_ptr<Component>> components;
};

}  // namespace dash

template <class T>
T* dash::Component::GetComponent() const {
  return gameObject->GetComponent<T>();
}
