/*
 * Keeps an object's derived state in step with its sources: interned ids follow the name and tag,
 * activeInHierarchy follows activeSelf and the parents. SetActive and OnParentChanged feed
 * PropagateActive, which walks down the tree and runs component hooks only in a live scene.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/data/registry.h"

namespace dash {

// The ids read the members, not the parameter, which has been moved from; name and tag are
// declared before them and so are ready.
GameObject::GameObject(Scene& scene, std::string name)
    : name(std::move(name)), nameId(interned_name::Of(this->name)), tagId(interned_name::Of(tag)), scene(&scene) {}

void GameObject::SetName(std::string value) {
  name = std::move(value);
  nameId = interned_name::Of(name);
}

std::string GameObject::Path() const {
  std::string path = name;
  for (const Transform* t = transform.Parent(); t; t = t->Parent()) path = t->GetGameObject().Name() + "/" + path;
  return path;
}

void GameObject::SetTag(std::string value) {
  tag = std::move(value);
  tagId = interned_name::Of(tag);
  ++tagChanges;
}

GameObject::~GameObject() = default;

void GameObject::RenewTree() {
  Renew();
  transform.Renew();
  for (const auto& c : components) c->Renew();
  for (Transform* child : transform.Children()) child->GetGameObject().RenewTree();
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
  Component& added = *component;
  added.gameObject = this;
  added.transform = &transform;
  // Must precede Register, which sorts the component into hook lists by typeId.
  added.typeId = component_type::IdOf(typeid(added));
  components.push_back(std::move(component));
  scene->Register(added);
  if (scene->IsLive() && activeInHierarchy) {
    added.awoken = true;
    added.Awake();
    added.SyncLiveState();
  }
  return added;
}

void GameObject::SetActive(bool active) {
  if (activeSelf == active) return;
  activeSelf = active;
  const Transform* parent = transform.Parent();
  // A root counts as having an active parent.
  PropagateActive(parent ? parent->GetGameObject().activeInHierarchy : true);
}

void GameObject::OnParentChanged() {
  const Transform* parent = transform.Parent();
  PropagateActive(parent ? parent->GetGameObject().activeInHierarchy : true);
}

void GameObject::PropagateActive(bool parentActive) {
  const bool now = parentActive && activeSelf;
  // An unchanged state ends the walk here: switching on a child of an inactive parent only records
  // activeSelf.
  if (now == activeInHierarchy) return;
  activeInHierarchy = now;
  if (scene->IsLive()) {
    // Index loops: a hook may add components or re-parent children.
    for (size_t i = 0; i < components.size(); ++i) {
      Component& c = *components[i];
      if (c.destroyed) continue;
      if (now) {
        if (!c.awoken) {
          // Set before the call, so that a hook that toggles the object cannot cause a second
          // Awake.
          c.awoken = true;
          c.Awake();
        }
        c.SyncLiveState();
      } else {
        c.SyncLiveState();
        scene->GetEngine().GetScheduler().StopAll(c);
      }
    }
  }
  // Also runs in a scene not yet live, so the flags are right when it is entered.
  for (size_t i = 0; i < transform.Children().size(); ++i) {
    transform.Children()[i]->GetGameObject().PropagateActive(activeInHierarchy);
  }
}

}  // namespace dash
