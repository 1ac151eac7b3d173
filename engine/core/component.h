// Base of everything attached to a scene object. The engine calls the hooks below at fixed moments
// of the frame (see Engine::Frame); a component overrides only those it needs.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/component_type.h"
#include "engine/core/tracked.h"

namespace dash {

class Collider;
class DebugDraw;
class Engine;
class GameObject;
class Routine;
class Scene;
class Transform;
struct Collision;
struct RoutineHandle;

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  GameObject& GetGameObject() const { return *gameObject; }
  Transform& GetTransform() const { return *transform; }
  Scene& GetScene() const;
  Engine& GetEngine() const;

  bool Enabled() const { return enabled; }
  // Disabling stops the per-frame calls only; frame routines keep running.
  void SetEnabled(bool value);
  bool IsActiveAndEnabled() const { return live; }
  // Counts every component of the process becoming active and enabled or ceasing to be: what
  // was worked out from components' states still holds while it has not changed.
  static uint32_t LiveChanges() { return liveChanges; }

  template <class T>
  T* GetComponent() const;

  // The number of this component's concrete class (component_type.h); 0 until it is attached.
  uint32_t TypeId() const { return typeId; }

  // Frame routines owned by this component.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  // Runs the operation registered under `operation` on this component after `seconds`.
  void Invoke(std::string_view operation, float seconds);
  void CancelInvoke();

  // Hooks, in the words of the game: on creation, on activation, on deactivation, before the first
  // frame, every frame, after every frame, every physics step, triggers, contacts, on destruction,
  // editor debug drawing.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  // The hooks called over and over: an override does not call these bases (a base tells the
  // engine that the class has no such hook, and the engine stops calling it for the class).
  virtual void Update();
  virtual void LateUpdate();
  virtual void FixedUpdate();
  virtual void OnTriggerEnter(Collider&);
  virtual void OnTriggerStay(Collider&);
  virtual void OnTriggerExit(Collider&);
  virtual void OnCollisionEnter(const Collision&);
  virtual void OnCollisionStay(const Collision&);
  virtual void OnCollisionExit(const Collision&);
  virtual void OnDestroy() {}
  virtual void OnDrawGizmos(DebugDraw&) {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;

  // Runs OnEnable/OnDisable when the component's live state (active object and enabled) changes.
  void SyncLiveState();

  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;  // the object's, kept: asked for all over every frame
  uint32_t typeId = 0;
  bool enabled = true;
  bool awoken = false;
  bool started = false;
  bool live = false;  // OnEnable has run and OnDisable has not since
  static inline uint32_t liveChanges = 0;
  void SetLive(bool value) {
    live = value;
    ++liveChanges;
  }
  bool destroyRequested = false;
  bool destroyed = false;
};

template <class T>
T* ComponentAs(Component* component) {
  if (!component) return nullptr;
  const uint32_t id = component->TypeId();
  if (id == 0) return dynamic_cast<T*>(component);
  std::vector<int8_t>& isA = component_type::Answers<std::remove_cv_t<T>>::isA;
  if (id >= isA.size()) isA.resize(id + 1, -1);  // only when a class is met for the first time
  int8_t& answer = isA[id];
  if (answer < 0) answer = dynamic_cast<T*>(component) ? 1 : 0;
  if (answer == 0) return nullptr;
  if constexpr (std::is_base_of_v<Component, T>) {
    return static_cast<T*>(component);
  } else {
    return dynamic_cast<T*>(component);  // an interface beside Component: a cross cast
  }
}

}  // namespace dash

