// Component lookups by type without a dynamic_cast on every test. Each concrete component class
// gets a small number when its first instance is attached to an object; for every looked-up type
// T a table says which of those numbers are a T, filled by one dynamic_cast the first time a class
// is met. A lookup in a steady frame compares numbers and reads one byte: no RTTI walk and no
// comparison of type names.
#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace dash {

class Component;

namespace component_type {

// The number of a concrete class (1, 2, ...); 0 means "not attached yet".
uint32_t IdOf(const std::type_info& type);

// The hooks called over and over. A class that does not override one is called once, in the
// base, which marks the class; from then on the engine leaves it out of that hook's calls.
enum Hook : uint8_t {
  kUpdate,
  kLateUpdate,
  kFixedUpdate,
  kHookCount,  // the per-frame ones, which scenes keep lists for
  kTriggerEnter = kHookCount,
  kTriggerStay,
  kTriggerExit,
  kCollisionEnter,
  kCollisionStay,
  kCollisionExit,
};
void MarkWithoutHook(uint32_t id, Hook hook);
// By class number: a bit per hook that the class leaves to the base. Asked for every contact and
// trigger pair of every step, so the test is inline.
inline std::vector<uint16_t> lackingHooks;
inline bool LacksHook(uint32_t id, Hook hook) {
  return id < lackingHooks.size() && (lackingHooks[id] & (1u << hook));
}
// Changes whenever a class is marked: lists of hook users compact themselves when it moved.
uint32_t HookMarks();

template <class T>
struct Answers {
  static inline std::vector<int8_t> isA;  // by class number: -1 unknown, 0 no, 1 yes
};

}  // namespace component_type

// `component` as a T, or null. Exact: the same answer as dynamic_cast<T*>(component).
template <class T>
T* ComponentAs(Component* component);

}  // namespace dash
