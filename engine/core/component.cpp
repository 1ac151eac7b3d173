/*
 * Holds the shared behaviour of components: when they count as live, which hooks their types lack,
 * and how routines and delayed calls reach the scheduler. The default hooks record their own
 * absence by type id, and a change of state runs OnEnable or OnDisable through SyncLiveState.
 */
#include "engine/core/component.h"

#include <typeindex>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/sched/scheduler.h"

namespace dash {

namespace component_type {

uint32_t IdOf(const std::type_info& type) {
  // Ids count from 1 in order of first request, leaving 0 to mean no id, which MarkWithoutHook
  // ignores.
  static std::unordered_map<std::type_index, uint32_t> ids;
  auto [it, added] = ids.try_emplace(std::type_index(type), static_cast<uint32_t>(ids.size() + 1));
  return it->second;
}

namespace {
uint32_t marks = 0;
}  // namespace

void MarkWithoutHook(uint32_t id, Hook hook) {
  if (id == 0) return;
  std::vector<uint16_t>& bits = lackingHooks;
  if (bits.size() <= id) bits.resize(id + 1, 0);
  const auto bit = static_cast<uint16_t>(1u << hook);
  // A repeated mark leaves the counter alone, so a changed HookMarks value means that some type
  // gained a new bit.
  if (bits[id] & bit) return;
  bits[id] |= bit;
  ++marks;
}

uint32_t HookMarks() { return marks; }

}  // namespace component_type

Component::~Component() = default;

// This body runs only if a type does not override the hook or its override calls the base, so
// reaching it is what marks the hook as lacking. The defaults below work the same way.
void Component::Update() { component_type::MarkWithoutHook(typeId, component_type::kUpdate); }
void Component::LateUpdate() { component_type::MarkWithoutHook(typeId, component_type::kLateUpdate); }
void Component::FixedUpdate() { component_type::MarkWithoutHook(typeId, component_type::kFixedUpdate); }
void Component::OnTriggerEnter(Collider&) { component_type::MarkWithoutHook(typeId, component_type::kTriggerEnter); }
void Component::OnTriggerStay(Collider&) { component_type::MarkWithoutHook(typeId, component_type::kTriggerStay); }
void Component::OnTriggerExit(Collider&) { component_type::MarkWithoutHook(typeId, component_type::kTriggerExit); }
void Component::OnCollisionEnter(const Collision&) {
  component_type::MarkWithoutHook(typeId, component_type::kCollisionEnter);
}
void Component::OnCollisionStay(const Collision&) {
  component_type::MarkWithoutHook(typeId, component_type::kCollisionStay);
}
void Component::OnCollisionExit(const Collision&) {
  component_type::MarkWithoutHook(typeId, component_type::kCollisionExit);
}

Scene& Component::GetScene() const { return gameObject->GetScene(); }
Engine& Component::GetEngine() const { return gameObject->GetScene().GetEngine(); }

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  SyncLiveState();
}

void Component::SyncLiveState() {
  // Every condition must hold, so enabling a component on an inactive object changes `enabled` but
  // runs no hook.
  const bool shouldBeLive = enabled && awoken && !destroyed && gameObject->ActiveInHierarchy() &&
                            gameObject->GetScene().IsLive();
  if (shouldBeLive == live) return;
  // The state changes before the hook runs, so a hook that calls SetEnabled compares against the
  // new state: disabling inside OnEnable runs OnDisable at once, nested.
  SetLive(shouldBeLive);
  if (live) {
    OnEnable();
  } else {
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // Only the object's activity and destruction are tested, not `enabled`: a disabled component on
  // an active object can still start a routine. A refusal is logged and returns an empty handle.
  if (!gameObject->ActiveInHierarchy() || destroyed) {
    Log::Error("a frame routine cannot start on the inactive object \"" + gameObject->Name() + "\"");
    return {};
  }
  return GetEngine().GetScheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { GetEngine().GetScheduler().Stop(handle); }

void Component::StopAllRoutines() { GetEngine().GetScheduler().StopAll(*this); }

void Component::Invoke(std::string_view operation, float seconds) {
  // Unlike StartRoutine, this makes no check of the object's state before handing the call on.
  GetEngine().GetScheduler().InvokeLater(*this, operation, seconds);
}

void Component::CancelInvoke() { GetEngine().GetScheduler().CancelInvokes(*this); }

}  // namespace dash
