/*
 * Owns the objects of a scene and takes their components through waking, moving and destruction.
 * Objects sit in creation order, and raw component pointers are mirrored in ordered side lists
 * kept by Register and Unregister. Enter makes the scene live and wakes what is active.
 * DestroyTree and DestroyComponent run the hooks and only mark, leaving the freeing to Sweep, so
 * component pointers stay valid until then; Unload does both at once for the whole scene.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace dash {

Scene::Scene(Engine& engine, int buildIndex, std::string name)
    : engine(&engine), buildIndex(buildIndex), name(std::move(name)) {
  objects.reserve(64);
  components.reserve(128);
}

// Runs no deactivation or destruction hooks itself, unlike Unload; the lists of raw pointers are
// emptied before the objects that own the components.
Scene::~Scene() {
  // Children before parents is not needed: transforms unlink themselves both ways.
  components.clear();
  for (auto& list : hookUsers) list.clear();
  unstarted.clear();
  objects.clear();
}

void Scene::Register(Component& c) {
  components.push_back(&c);
  // A class not yet known to lack a hook is listed for it; CompactHookUsers removes such entries
  // once the class is marked.
  for (int h = 0; h < component_type::kHookCount; ++h) {
    if (!component_type::LacksHook(c.typeId, static_cast<component_type::Hook>(h))) hookUsers[h].push_back(&c);
  }
  // A component moved from another scene may have started already and must not be queued again.
  if (!c.started) unstarted.push_back(&c);
}

void Scene::Unregister(Component& c) {
  auto drop = [&](std::vector<Component*>& list) { list.erase(std::remove(list.begin(), list.end(), &c), list.end()); };
  drop(components);
  for (auto& list : hookUsers) drop(list);
  drop(unstarted);
}

void Scene::CompactHookUsers() {
  if (compactedMarks == component_type::HookMarks()) return;
  compactedMarks = component_type::HookMarks();
  for (int h = 0; h < component_type::kHookCount; ++h) {
    const auto hook = static_cast<component_type::Hook>(h);
    std::erase_if(hookUsers[h], [hook](const Component* c) { return component_type::LacksHook(c->typeId, hook); });
  }
}

GameObject& Scene::CreateObject(std::string objectName, Transform* parent) {
  objects.push_back(std::make_unique<GameObject>(*this, std::move(objectName)));
  GameObject& object = *objects.back();
  if (parent) object.GetTransform().SetParent(parent, false);
  return object;
}

// Names and tags compare as interned numbers; a name never interned belongs to no object.
GameObject* Scene::FindByName(std::string_view objectName) const {
  // Find rather than Of: asking for an unknown name must not add it to the table.
  const uint32_t id = interned_name::Find(objectName);
  if (id == 0) return nullptr;
  for (const auto& object : objects) {
    if (object->nameId == id && object->ActiveInHierarchy() && !object->destroyRequested) return object.get();
  }
  return nullptr;
}

GameObject* Scene::FindByTag(std::string_view tag) const {
  const uint32_t id = interned_name::Find(tag);
  if (id == 0) return nullptr;
  for (const auto& object : objects) {
    if (object->tagId == id && object->ActiveInHierarchy() && !object->destroyRequested) return object.get();
  }
  return nullptr;
}

void Scene::FindAllByTag(std::string_view tag, std::vector<GameObject*>& out) const {
  const uint32_t id = interned_name::Find(tag);
  if (id == 0) return;
  for (const auto& object : objects) {
    if (object->tagId == id && object->ActiveInHierarchy() && !object->destroyRequested) out.push_back(object.get());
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
  // Set before the loop, so that Attach and SetActive called from these hooks run hooks too.
  live = true;
  // File order; objects created by these hooks run their own hooks as they are made.
  for (size_t i = 0; i < objects.size(); ++i) AwakeObject(*objects[i]);
}

void Scene::EnterTree(GameObject& root) {
  AwakeObject(root);
  const auto& children = root.GetTransform().Children();
  for (size_t i = 0; i < children.size(); ++i) EnterTree(children[i]->GetGameObject());
}

// Pre-order: a root A with children B and C, where B has a child D, gives A, B, D, C.
static void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Transform* child : root.GetTransform().Children()) CollectTree(child->GetGameObject(), out);
}

void Scene::MoveTree(GameObject& root, Scene& target) {
  ++treeMoves;
  std::vector<GameObject*> tree;
  CollectTree(root, tree);
  for (GameObject* object : tree) {
    auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == object; });
    if (it == objects.end()) continue;
    // Only the owning pointer moves; the object keeps its address, so pointers to it stay valid.
    target.objects.push_back(std::move(*it));
    objects.erase(it);
    object->scene = &target;
    for (const auto& c : object->components) {
      Unregister(*c);
      target.Register(*c);
    }
  }
}

void Scene::DestroyComponent(Component& c) {
  if (c.destroyed) return;
  const bool wasLive = c.live;
  c.destroyed = true;  // SyncLiveState now takes it down
  if (wasLive) {
    c.SetLive(false);
    c.OnDisable();
  }
  // A component that never woke gets no OnDestroy.
  if (c.awoken) c.OnDestroy();
  engine->GetScheduler().StopAll(c);
  engine->GetScheduler().CancelInvokes(c);
  needsSweep = true;
}

void Scene::DestroyTree(GameObject& root) {
  std::vector<GameObject*> tree;
  CollectTree(root, tree);
  // Marked first, so that lookups made by the hooks below no longer find any of the tree.
  for (GameObject* object : tree) object->destroyRequested = true;
  // The whole tree is deactivated before any of it is destroyed.
  for (GameObject* object : tree) {
    for (size_t i = 0; i < object->components.size(); ++i) {
      Component& c = *object->components[i];
      if (c.live) {
        c.SetLive(false);
        c.OnDisable();
      }
    }
  }
  for (GameObject* object : tree) {
    // Components taken down above are no longer live, so DestroyComponent does not repeat their
    // OnDisable.
    for (size_t i = 0; i < object->components.size(); ++i) DestroyComponent(*object->components[i]);
  }
  // Unlinked now, so that walks over the parent's children no longer reach the tree while it waits
  // for Sweep.
  root.GetTransform().SetParent(nullptr, false);
  needsSweep = true;
}

void Scene::Unload() {
  unloading = true;
  for (size_t i = 0; i < components.size(); ++i) {
    Component& c = *components[i];
    if (c.live) {
      c.SetLive(false);
      c.OnDisable();
    }
  }
  for (size_t i = 0; i < components.size(); ++i) {
    Component& c = *components[i];
    // Destroyed earlier but not yet swept: its OnDestroy has had its turn.
    if (c.destroyed) continue;
    c.destroyed = true;
    if (c.awoken) c.OnDestroy();
    engine->GetScheduler().StopAll(c);
    engine->GetScheduler().CancelInvokes(c);
  }
  live = false;
  components.clear();
  for (auto& list : hookUsers) list.clear();
  unstarted.clear();
  objects.clear();
  unloading = false;
}

void Scene::Sweep() {
  if (!needsSweep) return;
  needsSweep = false;
  const auto gone = [](Component* c) { return c->destroyed || c->gameObject->destroyRequested; };
  // The pointer lists are filtered while the components still exist, since gone reads through the
  // pointers; the owners are freed after.
  std::erase_if(components, gone);
  for (auto& list : hookUsers) std::erase_if(list, gone);
  std::erase_if(unstarted, [&](Component* c) { return c->started || gone(c); });
  for (const auto& object : objects) {
    if (object->destroyRequested) continue;
    auto& list = object->components;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& c) { return c->destroyed; }), list.end());
  }
  objects.erase(std::remove_if(objects.begin(), objects.end(), [](const auto& o) { return o->destroyRequested; }),
                objects.end());
}

}  // namespace dash
