// Copies of one template object, handed out again instead of made anew: the touch feedback left
// at every tap. Destroying a copy of a pool (Engine::Destroy, as a copy that removes itself does)
// hands it back at the end of the frame instead: it is switched off, and every reference taken to
// it reads null from then on, as for a destroyed object. Taken again, it is put back as the
// template is (fields, transform, active flags, last among its siblings) and its components get
// Start before their next frame, as a new copy's would; Awake ran once, when it was made. Copies
// go with their scene like any object; a copy whose objects or components changed is not reused.
#pragma once

#include <vector>

#include "engine/core/game_object.h"

namespace dash {

class Engine;
class Transform;

class ObjectPool {
 public:
  ObjectPool() = default;
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;
  // Copies still out become plain objects: destroying one then destroys it.
  ~ObjectPool();

  // What Engine::Instantiate(original, parent) gives, a handed-back copy when there is one.
  GameObject& Take(Engine& engine, GameObject& original, Transform* parent = nullptr);
  // Copies alive, and those of them handed back and not taken again.
  int Copies() const;
  int FreeCopies() const;

 private:
  friend class Engine;
  struct Entry {
    Ref<GameObject> copy;
    bool free = false;
  };

  // Called at the end of the frame for a copy of this pool that was destroyed.
  void HandBack(GameObject& copy);
  void Forget();

  Ref<GameObject> source;
  std::vector<Entry> entries;
};

}  // namespace dash
