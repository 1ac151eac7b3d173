#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace dash {

Scene::Scene(Engine& engine, int buildIndex, std::string name)
    : engine(&engine), buildIndex(buildIndex), name(std::move(name)) {
  objects.reserve(64);
  components.reserve(128);
}

Scene::~Scene() {
  // Children before parents is not needed: transforms unlink themselves both ways.
  components.clear();
  objects.clear();
}

GameObject& Scene::CreateObject(std::string objectName, Transform* parent) {
  objects.push_back(std::make_unique<GameObject>(*this, std::move(objectName)));
  GameObject& object = *objects.back();
  if (parent) object.GetTransform().SetParent(parent, false);
  return object;
}

GameObject* Scene::FindByName(std::string_view objectName) const {
  for (const auto& object : objects) {
    if (object->ActiveInHierarchy() && !object->destroyRequested && object->Name() == objectName) return object.get();
  }
  return nullptr;
}

GameObject* Scene::FindByTag(std::string_view tag) const {
  for (const auto& object : objects) {
    if (object->ActiveInHierarchy() && !object->destroyRequested && object->Tag() == tag) return object.get();
  }
  return nullptr;
}

void Scene::FindAllByTag(std::string_view tag, std::vector<GameObject*>& out) const {
  for (const auto& object : objects) {
    if (object->ActiveInHierarchy() && !object->destroyRequested && object->Tag() == tag) out.push_back(object.get());
  }
}

void Scene::AwakeObject(GameObject& object) {
  if (!object.ActiveInHierarchy() || object.IsDestroyRequested()) return;
  const auto& components = object.Components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component& c = *components[i];
    if (!c.awoken && !c.destroyed) {
      c.awoken = true;
      c.Awake();
    }
    c.SyncLiveState();
  }
}

void Scene::Enter() {
  live = true;
  // File order; objects created by these hooks run their own hooks as they are made.
  for (size_t i = 0; i < objects.size(); ++i) AwakeObject(*objects[i]);
}

void Scene::EnterTree(GameObject& root) {
  AwakeObject(root);
  const auto& children = root.GetTransform().Children();
  for (size_t i = 0; i < children.size(); ++i) EnterTree(children[i]->GetGameObject());
}

static void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Transform* child : root.GetTransform().Children()) CollectTree(child->GetGameObject(), out);
}

void Scene::MoveTree(GameObject& root, Scene& target) {
  std::vector<GameObject*> tree;
  CollectTree(root, tree);
  for (GameObject* object : tree) {
    auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == object; });
    if (it == objects.end()) continue;
    target.objects.push_back(std::move(*it));
    objects.erase(it);
    object->scene = &target;
    for (const auto& c : object->components) {
      components.erase(std::remove(components.begin(), components.end(), c.get()), components.end());
      target.components.push_back(c.get());
    }
  }
}

void Scene::DestroyComponent(Component& c) {
  if (c.destroyed) return;
  const bool wasLive = c.live;
  c.destroyed = true;  // SyncLiveState now takes it down
  if (wasLive) {
    c.live = false;
    c.OnDisable();
  }
  if (c.awoken) c.OnDestroy();
  engine->GetScheduler().StopAll(c);
  engine->GetScheduler().CancelInvokes(c);
  needsSweep = true;
}

void Scene::DestroyTree(GameObject& root) {
  std::vector<GameObject*> tree;
  CollectTree(root, tree);
  for (GameObject* object : tree) object->destroyRequested = true;
  // The whole tree is deactivated before any of it is destroyed.
  for (GameObject* object : tree) {
    for (size_t i = 0; i < object->components.size(); ++i) {
      Component& c = *object->components[i];
      if (c.live) {
        c.live = false;
        c.OnDisable();
      }
    }
  }
  for (GameObject* object : tree) {
    for (size_t i = 0; i < object->components.size(); ++i) DestroyComponent(*object->components[i]);
  }
  root.GetTransform().SetParent(nullptr, false);
  needsSweep = true;
}

void Scene::Unload() {
  unloading = true;
  for (size_t i = 0; i < components.size(); ++i) {
    Component& c = *components[i];
    if (c.live) {
      c.live = false;
      c.OnDisable();
    }
  }
  for (size_t i = 0; i < components.size(); ++i) {
    Component& c = *components[i];
    if (c.destroyed) continue;
    c.destroyed = true;
    if (c.awoken) c.OnDestroy();
    engine->GetScheduler().StopAll(c);
    engine->GetScheduler().CancelInvokes(c);
  }
  live = false;
  components.clear();
  objects.clear();
  unloading = false;
}

void Scene::Sweep() {
  if (!needsSweep) return;
  needsSweep = false;
  components.erase(std::remove_if(components.begin(), components.end(),
                                  [](Component* c) { return c->destroyed || c->gameObject->destroyRequested; }),
                   components.end());
  for (const auto& object : objects) {
    if (object->destroyRequested) continue;
    auto& list = object->components;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& c) { return c->destroyed; }), list.end());
  }
  objects.erase(std::remove_if(objects.begin(), objects.end(), [](const auto& o) { return o->destroyRequested; }),
                objects.end());
}

}  // namespace dash
