// Liveness of engine objects. Every scene object, transform and component owns a slot in one
// process-wide table; a slot's generation changes when its owner dies, so a Ref<T> taken earlier
// reads as null afterwards instead of dangling.
#pragma once

#include <cstdint>
#include <vector>

namespace dash {

class Tracked {
 public:
  Tracked();
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked();

  uint32_t LifeSlot() const { return slot; }
  uint32_t LifeGeneration() const { return generation; }

  // True while the slot still belongs to the object that had this generation.
  static bool IsAlive(uint32_t slot, uint32_t generation) {
    return slot < generations.size() && generations[slot] == generation;
  }

 private:
  friend class GameObject;
  // The object lives on as a new one: every Ref taken to it before reads null (a pooled copy
  // handed back, object_pool.h).
  void Renew();

  // By slot: the generation of its owner (asked by every Ref read, so the test is inline). Free
  // slots are handed out again.
  static inline std::vector<uint32_t> generations;
  static inline std::vector<uint32_t> freeSlots;
  uint32_t slot;
  uint32_t generation;
};

// A reference that knows when its target is gone. Copyable, no allocation.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) { Reset(other.Get()); }

  void Reset(T* target = nullptr) {
    ptr = target;
    if (target) {
      slot = target->LifeSlot();
      generation = target->LifeGeneration();
    }
  }
  T* Get() const { return ptr && Tracked::IsAlive(slot, generation) ? ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T* ptr = nullptr;
  uint32_t slot = 0;
  uint32_t generation = 0;
};

}  // namespace dash
