#include "engine/core/engine.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/object_pool.h"
#include "engine/data/registry.h"

namespace dash {
namespace {
// Engines alive, oldest first; the newest is the current one.
std::vector<Engine*>& LiveEngines() {
  static std::vector<Engine*> live;
  return live;
}
}  // namespace

Engine* Engine::Current() { return LiveEngines().empty() ? nullptr : LiveEngines().back(); }

// ModuleSlot keeps the result in a static per module type, so a type draws one number per process.
// An engine without that module finds its slot null or past the end.
size_t Engine::NextModuleSlot() {
  static size_t next = 0;
  return next++;
}

Engine::Engine()
    : activeScene(std::make_unique<Scene>(*this, -1, "")),
      persistentScene(std::make_unique<Scene>(*this, -1, "persistent")) {
  LiveEngines().push_back(this);
  trace.SetClock(&time);
  // EnterScene never enters this scene, so it is made live here. Otherwise Attach would hold back
  // Awake for components added to its objects.
  persistentScene->live = true;
  destroyQueue.reserve(32);
  componentDestroyQueue.reserve(32);
}

Engine::~Engine() {
  // The scenes unload while the scheduler, the modules and the entry in LiveEngines still exist,
  // so code run by the unloading can reach them.
  activeScene->Unload();
  persistentScene->Unload();
  scheduler.Clear();
  modules.clear();
  auto& live = LiveEngines();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// The frame. This function is the one definition of the order; docs/ARCHITECTURE.md repeats it.
void Engine::Frame(float realSeconds) {
  // 1. Time.
  AdvanceTime(realSeconds);
  if (time.paused) {
    // A paused frame: the clock stands and the game does not run. Input is sampled (3), so that a
    // press or the focus coming back can let the game go on from the next frame, and the still
    // picture is drawn (12).
    for (auto& m : modules) m->SampleInput(*this);
    for (auto& m : modules) m->Render(*this);
    return;
  }

  // 2. A scene load requested during the previous frame.
  if (pendingLoad >= 0) {
    const int index = pendingLoad;
    pendingLoad = -1;
    std::string error;
    if (!EnterScene(index, error)) {
      // A broken scene never ends the game once one is running: the player stays where they are.
      lastLoadError = error;
      ReportLoadError(index, error);
    }
  }

  // 3. Input.
  samplingInput = true;
  for (auto& m : modules) m->SampleInput(*this);
  samplingInput = false;

  // 4. Before the first frame.
  CallStart();

  // 5. Physics steps: physics-step calls, one simulation step, then trigger and contact events.
  RunPhysicsSteps();

  // 6. Interface events from the pointer.
  for (auto& m : modules) m->PointerEvents(*this);

  // 7. Every frame.
  ForEachLiveComponent(component_type::kUpdate, [](Component& c) { c.Update(); });

  // 8. Frame routines waiting for the next frame or for seconds; due delayed and continuous calls.
  scheduler.ResumeFrameRoutines(time);

  // 9. Tweens.
  for (auto& m : modules) m->AdvanceTweens(*this);

  // 10. Animation controllers.
  for (auto& m : modules) m->AdvanceAnimation(*this);

  // 11. After every frame.
  ForEachLiveComponent(component_type::kLateUpdate, [](Component& c) { c.LateUpdate(); });

  // 12. Render.
  for (auto& m : modules) m->Render(*this);

  // 13. Frame routines waiting for the end of the frame.
  scheduler.ResumeEndOfFrame(time);

  // 14. Objects destroyed during the frame are removed.
  RemoveDestroyed();
}

void Engine::AdvanceTime(float realSeconds) {
  ++time.frameCount;
  if (time.paused != paused) {
    // Both lines carry the time at which the clock stopped.
    time.paused = paused;
    trace.Write("pause", {{"paused", time.paused}});
  }
  const float real = time.paused ? 0 : std::clamp(realSeconds, 0.0f, Time::kMaximumDelta);
  time.unscaledDeltaTime = real;
  time.deltaTime = real * time.timeScale;
  time.unscaledTime += real;
  time.time += time.deltaTime;
}

template <class Call>
void Engine::ForEachLiveComponent(component_type::Hook which, Call call) {
  // Components added during the pass wait for the next frame (they have not started yet).
  for (Scene* scene : {activeScene.get(), persistentScene.get()}) {
    scene->CompactHookUsers();
    const auto& users = scene->hookUsers[which];
    // n limits the pass to the users present at its start; the second test covers a list that
    // shrinks during a call. Indexing afresh stays valid if the vector reallocates.
    for (size_t i = 0, n = users.size(); i < n && i < users.size(); ++i) {
      Component& c = *users[i];
      if (c.live && c.started && !c.destroyed) call(c);
    }
  }
}

void Engine::CallStart() {
  for (Scene* scene : {activeScene.get(), persistentScene.get()}) {
    // Index loop: a Start may add components, which start in this pass when they are live.
    auto& unstarted = scene->unstarted;
    bool anyStarted = false;
    for (size_t i = 0; i < unstarted.size(); ++i) {
      Component& c = *unstarted[i];
      // A component that is not live yet stays in the list and is tried again next frame.
      if (c.live && !c.started && !c.destroyed) {
        c.started = true;
        anyStarted = true;
        c.Start();
      }
    }
    if (anyStarted) std::erase_if(unstarted, [](const Component* c) { return c->started; });
  }
}

// Turns scaled time into whole steps and carries the rest over. From an empty accumulator, a frame
// worth 2.5 steps runs two and leaves half a step; at time scale 0 nothing accumulates and no step
// runs.
void Engine::RunPhysicsSteps() {
  fixedAccumulator += time.deltaTime;
  // A small tolerance keeps 1/60 s frames from drifting a step late.
  while (fixedAccumulator >= Time::kFixedDelta - 1e-5f) {
    fixedAccumulator -= Time::kFixedDelta;
    time.inFixedStep = true;
    time.fixedTime += Time::kFixedDelta;
    ForEachLiveComponent(component_type::kFixedUpdate, [](Component& c) { c.FixedUpdate(); });
    for (auto& m : modules) m->PhysicsStep(*this, Time::kFixedDelta);
    time.inFixedStep = false;
  }
}

void Engine::LoadScene(int buildIndex) { pendingLoad = buildIndex; }

bool Engine::LoadSceneNow(int buildIndex, std::string& error) {
  // Dropped even if this load fails; left in place, an older request would replace the scene at
  // the next frame.
  pendingLoad = -1;
  return EnterScene(buildIndex, error);
}

std::unique_ptr<Scene> Engine::BuildStaging(int buildIndex, std::string& error) {
  const int count = SceneCount();
  if (buildIndex < 0 || buildIndex >= count) {
    error = "there is no scene with build index " + std::to_string(buildIndex) + " (the build has " +
            std::to_string(count) + (count == 1 ? " scene)" : " scenes)");
    return nullptr;
  }
  auto staging = std::make_unique<Scene>(*this, buildIndex, sceneSource->SceneName(buildIndex));
  if (!sceneSource->BuildScene(buildIndex, *staging, error) || !PrepareScene(*staging, error)) return nullptr;
  return staging;
}

bool Engine::PrepareScene(Scene& scene, std::string& error) {
  for (auto& m : modules) {
    if (!m->PrepareScene(*this, scene, error)) return false;
  }
  return true;
}

bool Engine::CheckScene(int buildIndex) {
  std::string error;
  if (BuildStaging(buildIndex, error)) return true;
  ReportLoadError(buildIndex, error);
  return false;
}

void Engine::ReportLoadError(int buildIndex, const std::string& error) {
  const bool running = activeScene->BuildIndex() >= 0;
  const std::string staying = running ? "staying in scene " + std::to_string(activeScene->BuildIndex()) : std::string();
  std::string& reported = reportedLoadErrors[buildIndex];
  if (reported == error) {
    // A retry of a scene whose level data has not changed: the error above still holds.
    Log::Error("scene " + std::to_string(buildIndex) + " is still not entered (the same error as before)" +
               (running ? "; " + staying : std::string()));
    return;
  }
  reported = error;
  Log::Error(error + (running ? "\n(scene " + std::to_string(buildIndex) + " is not entered; " + staying + ")" : std::string()));
}

bool Engine::EnterScene(int buildIndex, std::string& error) {
  auto staging = BuildStaging(buildIndex, error);
  if (!staging) return false;

  MovePersistentObjects();
  // Objects queued for destruction in the old scene go with it.
  destroyQueue.erase(std::remove_if(destroyQueue.begin(), destroyQueue.end(),
                                    [&](GameObject* o) { return &o->GetScene() == activeScene.get(); }),
                     destroyQueue.end());
  componentDestroyQueue.erase(
      std::remove_if(componentDestroyQueue.begin(), componentDestroyQueue.end(),
                     [&](Component* c) { return &c->GetScene() == activeScene.get(); }),
      componentDestroyQueue.end());
  activeScene->Unload();
  activeScene = std::move(staging);
  trace.Write("scene", {{"index", buildIndex}, {"name", activeScene->Name()}});
  ReportUnsetReferences(*activeScene);
  activeScene->Enter();
  for (auto& m : modules) m->SceneChanged(*this);
  return true;
}

void Engine::ReportUnsetReferences(const Scene& scene) {
  for (const Component* component : scene.ComponentsInOrder()) {
    for (const FieldInfo* field : Registry::UnsetRequiredFields(*component)) {
      // Every respawn enters the scene again: one line per scene and place is enough.
      std::string line = Registry::TypeNameOf(*component) + " on \"" + component->GetGameObject().Path() + "\" (scene " +
                         std::to_string(scene.BuildIndex()) + "): " + field->name +
                         " is not set; the component needs it, and what it does with it is skipped";
      if (reportedUnsetReferences.insert(line).second) Log::Error(line);
    }
  }
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.GetTransform().Root().GetGameObject();
  if (&root.GetScene() == persistentScene.get()) return;
  for (const Ref<GameObject>& queued : persistQueue) {
    if (queued.Get() == &root) return;
  }
  persistQueue.emplace_back(&root);
}

void Engine::MovePersistentObjects() {
  for (const Ref<GameObject>& queued : persistQueue) {
    GameObject* root = queued.Get();
    // Since it was queued, the root may have gone, been marked destroyed or been given a parent.
    if (!root || root->IsDestroyRequested() || root->GetTransform().Parent()) continue;
    if (&root->GetScene() != persistentScene.get()) root->GetScene().MoveTree(*root, *persistentScene);
  }
  persistQueue.clear();
}

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  Scene& scene = parent ? parent->GetGameObject().GetScene() : *activeScene;
  return scene.CreateObject(std::move(name), parent);
}

namespace {

// Translates references while fields are copied: one to something inside the copied tree yields
// its copy, one to something outside stays as it is. The map must be complete first, or a
// reference to a later sibling would still point into the original.
class CloneMap : public CopyContext {
 public:
  std::unordered_map<const Tracked*, Tracked*> map;
  Tracked* Map(Tracked* original) const override {
    if (!original) return nullptr;
    auto it = map.find(original);
    return it == map.end() ? original : it->second;
  }
};

// Copies the structure only; pairs collects the new components with their sources for the field
// pass in Instantiate, once all copies exist.
void CloneTree(GameObject& original, Scene& into, Transform* parent, CloneMap& clones,
               std::vector<std::pair<Component*, const Component*>>& pairs) {
  GameObject& copy = into.CreateObject(original.Name(), parent);
  copy.SetTag(original.Tag());
  copy.SetLayer(original.Layer());
  copy.SetActive(original.ActiveSelf());
  Transform& t = copy.GetTransform();
  t.SetLocalPosition(original.GetTransform().LocalPosition());
  t.SetLocalRotation(original.GetTransform().LocalRotation());
  t.SetLocalScale(original.GetTransform().LocalScale());
  clones.map[&original] = &copy;
  clones.map[&original.GetTransform()] = &t;
  for (const auto& component : original.Components()) {
    const TypeInfo* type = Registry::TypeOf(*component);
    if (!type || !type->create) {
      Log::Error("Instantiate: " + Registry::TypeNameOf(*component) + " on \"" + original.Name() +
                 "\" cannot be copied (not a registered component)");
      // With no entry in the map, references to the skipped component keep pointing at the
      // original one.
      continue;
    }
    Component& added = copy.Attach(type->create());
    added.SetEnabled(component->Enabled());
    clones.map[component.get()] = &added;
    pairs.emplace_back(&added, component.get());
  }
  for (Transform* child : original.GetTransform().Children()) {
    CloneTree(child->GetGameObject(), into, &t, clones, pairs);
  }
}

}  // namespace

GameObject& Engine::Instantiate(GameObject& original, Transform* parent) {
  // Built in a scene that is not live, so that fields are set before any hook runs.
  Scene staging(*this, -1, "instantiate");
  CloneMap clones;
  std::vector<std::pair<Component*, const Component*>> pairs;
  CloneTree(original, staging, nullptr, clones, pairs);
  for (auto& [copy, source] : pairs) {
    for (const TypeInfo* t = Registry::TypeOf(*source); t; t = t->Base()) {
      for (const FieldInfo& field : t->fields) field.copy(copy, source, clones);
    }
  }
  GameObject& root = *staging.objects.front();
  // CloneTree copied local values, which without a parent would lose the effect of the original's
  // ancestors. Local x 1 under an unrotated, unscaled parent at x 5 gives a copy at x 6.
  if (!parent) {
    root.GetTransform().SetPosition(original.GetTransform().Position());
    root.GetTransform().SetRotation(original.GetTransform().Rotation());
    root.GetTransform().SetLocalScale(original.GetTransform().LossyScale());
  }
  return Adopt(staging, root, parent);
}

namespace {

bool SameShape(const GameObject& copy, const GameObject& original) {
  const auto& components = copy.Components();
  const auto& originals = original.Components();
  if (components.size() != originals.size()) return false;
  for (size_t i = 0; i < components.size(); ++i) {
    if (components[i]->TypeId() != originals[i]->TypeId()) return false;
  }
  const auto& children = copy.GetTransform().Children();
  const auto& originalChildren = original.GetTransform().Children();
  if (children.size() != originalChildren.size()) return false;
  for (size_t i = 0; i < children.size(); ++i) {
    if (!SameShape(children[i]->GetGameObject(), originalChildren[i]->GetGameObject())) return false;
  }
  return true;
}

// References into the original tree point to the same places in a copy of the same shape; found by
// walking both (a copy's references are few, and this keeps a reused copy free of allocations).
class TwinTrees : public CopyContext {
 public:
  TwinTrees(GameObject& original, GameObject& copy) : original(original), copy(copy) {}
  Tracked* Map(Tracked* target) const override {
    if (!target) return nullptr;
    Tracked* twin = Find(original, copy, target);
    return twin ? twin : target;
  }

 private:
  static Tracked* Find(GameObject& original, GameObject& copy, const Tracked* target) {
    if (target == &original) return &copy;
    if (target == &original.GetTransform()) return &copy.GetTransform();
    for (size_t i = 0; i < original.Components().size(); ++i) {
      if (target == original.Components()[i].get()) return copy.Components()[i].get();
    }
    for (size_t i = 0; i < original.GetTransform().Children().size(); ++i) {
      Tracked* twin = Find(original.GetTransform().Children()[i]->GetGameObject(),
                           copy.GetTransform().Children()[i]->GetGameObject(), target);
      if (twin) return twin;
    }
    return nullptr;
  }
  GameObject& original;
  GameObject& copy;
};

// What CloneTree and the field copies of Instantiate set, on a copy that exists.
void ResetTree(GameObject& copy, const GameObject& original, CopyContext& twins, bool isRoot) {
  if (copy.Name() != original.Name()) copy.SetName(original.Name());
  if (copy.Tag() != original.Tag()) copy.SetTag(original.Tag());
  copy.SetLayer(original.Layer());
  if (!isRoot) copy.SetActive(original.ActiveSelf());
  Transform& t = copy.GetTransform();
  t.SetLocalPosition(original.GetTransform().LocalPosition());
  t.SetLocalRotation(original.GetTransform().LocalRotation());
  t.SetLocalScale(original.GetTransform().LocalScale());
  for (size_t i = 0; i < copy.Components().size(); ++i) {
    Component& c = *copy.Components()[i];
    const Component& source = *original.Components()[i];
    c.SetEnabled(source.Enabled());
    for (const TypeInfo* type = Registry::TypeOf(source); type; type = type->Base()) {
      for (const FieldInfo& field : type->fields) field.copy(&c, &source, twins);
    }
  }
  for (size_t i = 0; i < t.Children().size(); ++i) {
    ResetTree(t.Children()[i]->GetGameObject(), original.GetTransform().Children()[i]->GetGameObject(), twins, false);
  }
}

}  // namespace

bool Engine::Recopy(GameObject& copy, GameObject& original, Transform* parent) {
  Scene& target = parent ? parent->GetGameObject().GetScene() : *activeScene;
  if (&copy.GetScene() != &target || copy.IsDestroyRequested() || copy.ActiveSelf() ||
      !SameShape(copy, original)) {
    return false;
  }
  Transform& t = copy.GetTransform();
  if (t.Parent() != parent) t.SetParent(parent, false);
  t.SetAsLastSibling();
  TwinTrees twins(original, copy);
  ResetTree(copy, original, twins, true);
  if (!parent) {
    t.SetPosition(original.GetTransform().Position());
    t.SetRotation(original.GetTransform().Rotation());
    t.SetLocalScale(original.GetTransform().LossyScale());
  }
  // Started again before the next frame, in the order a new copy's components would be.
  const auto restart = [&target](auto& self, GameObject& object) -> void {
    for (const auto& c : object.Components()) {
      if (!c->started) continue;  // handed back before its first frame: still waiting to start
      c->started = false;
      target.unstarted.push_back(c.get());
    }
    for (Transform* child : object.GetTransform().Children()) self(self, child->GetGameObject());
  };
  restart(restart, copy);
  copy.SetActive(original.ActiveSelf());
  return true;
}

GameObject& Engine::Adopt(Scene& staging, GameObject& root, Transform* parent) {
  Scene& target = parent ? parent->GetGameObject().GetScene() : *activeScene;
  staging.MoveTree(root, target);
  // Parented before EnterTree, so creation hooks see the tree in its final place.
  if (parent) root.GetTransform().SetParent(parent, false);
  if (target.IsLive()) target.EnterTree(root);
  return root;
}

void Engine::Destroy(GameObject& object) {
  if (std::find(destroyQueue.begin(), destroyQueue.end(), &object) == destroyQueue.end()) {
    destroyQueue.push_back(&object);
  }
}

void Engine::Destroy(Component& component) {
  if (std::find(componentDestroyQueue.begin(), componentDestroyQueue.end(), &component) ==
      componentDestroyQueue.end()) {
    componentDestroyQueue.push_back(&component);
  }
}

void Engine::RemoveDestroyed() {
  // Index loops: destruction hooks may destroy more.
  for (size_t i = 0; i < componentDestroyQueue.size(); ++i) {
    Component* c = componentDestroyQueue[i];
    c->GetScene().DestroyComponent(*c);
  }
  for (size_t i = 0; i < destroyQueue.size(); ++i) {
    GameObject* object = destroyQueue[i];
    if (object->IsDestroyRequested()) continue;
    if (object->pool) {
      object->pool->HandBack(*object);
    } else {
      object->GetScene().DestroyTree(*object);
    }
  }
  componentDestroyQueue.clear();
  destroyQueue.clear();
  activeScene->Sweep();
  persistentScene->Sweep();
  MovePersistentObjects();
}

GameObject* Engine::FindByName(std::string_view name) const {
  if (GameObject* found = activeScene->FindByName(name)) return found;
  return persistentScene->FindByName(name);
}

GameObject* Engine::FindByTag(std::string_view tag) const {
  if (GameObject* found = activeScene->FindByTag(tag)) return found;
  return persistentScene->FindByTag(tag);
}

}  // namespace dash
