// A scene: the objects of one level in file order. A scene under construction is not live: adding
// components and activating objects run no hooks until the engine enters it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace dash {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, int buildIndex, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& GetEngine() const { return *engine; }
  int BuildIndex() const { return buildIndex; }
  const std::string& Name() const { return name; }
  bool IsLive() const { return live; }
  // True while Unload runs: its objects are going away and should not be told of anything more.
  bool IsUnloading() const { return unloading; }

  GameObject& CreateObject(std::string name, Transform* parent = nullptr);

  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }
  // Every component in the order it was added (file order after a load).
  const std::vector<Component*>& ComponentsInOrder() const { return components; }
  // Counts moves of object trees between scenes (which change the order lookups see), in any scene.
  static uint32_t TreeMoves() { return treeMoves; }

  // Lookups skip inactive objects and objects being destroyed unless asked otherwise.
  GameObject* FindByName(std::string_view name) const;
  GameObject* FindByTag(std::string_view tag) const;
  void FindAllByTag(std::string_view tag, std::vector<GameObject*>& out) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components) {
      if (c->destroyed || c->gameObject->destroyRequested) continue;
      if (!includeInactive && !c->gameObject->ActiveInHierarchy()) continue;
      if (auto* typed = ComponentAs<T>(c)) return typed;
    }
    return nullptr;
  }
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    for (Component* c : components) {
      if (c->destroyed || c->gameObject->destroyRequested) continue;
      if (!includeInactive && !c->gameObject->ActiveInHierarchy()) continue;
      if (auto* typed = ComponentAs<T>(c)) out.push_back(typed);
    }
  }

 private:
  static inline uint32_t treeMoves = 0;
  friend class Engine;
  friend class GameObject;
  friend class Component;

  // Makes the scene live: "on creation" and "on activation" for every active component in order.
  void Enter();
  static void AwakeObject(GameObject& object);
  // Runs the hooks of a tree that was built while not live (instantiate), pre-order.
  void EnterTree(GameObject& root);
  // Moves `root` and its descendants into `target`, keeping their order.
  void MoveTree(GameObject& root, Scene& target);
  // Deactivation and destruction hooks for every object, then frees them all.
  void Unload();
  // Runs the destruction of one object tree (hooks, then unlinks). Objects are freed by Sweep.
  void DestroyTree(GameObject& root);
  void DestroyComponent(Component& component);
  // Frees objects and components whose destruction ran; keeps the order of the rest.
  void Sweep();

  // Adds a newly attached component to the lists below; moves, sweeps and unloads keep them.
  void Register(Component& component);
  void Unregister(Component& component);
  // Drops from the hook lists the classes found since the last compaction to lack that hook.
  void CompactHookUsers();

  Engine* engine;
  int buildIndex;
  std::string name;
  bool live = false;
  bool unloading = false;
  bool needsSweep = false;
  std::vector<std::unique_ptr<GameObject>> objects;
  std::vector<Component*> components;
  // In component order: those that may have each per-frame hook, and those not started yet. The
  // frame walks these instead of every component (most never need a per-frame call).
  std::vector<Component*> hookUsers[component_type::kHookCount];
  std::vector<Component*> unstarted;
  uint32_t compactedMarks = 0;
};

}  // namespace dash
