/*
 * Tracks copies of one template in entries and reuses the free ones. Take prefers a free entry and
 * falls back to Instantiate; HandBack frees the entry again, and each copy's pool pointer leads
 * back here.
 */
#include "engine/core/object_pool.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace dash {

ObjectPool::~ObjectPool() { Forget(); }

void ObjectPool::Forget() {
  for (Entry& entry : entries) {
    // Copies can outlive the pool, so their pointers to it are cleared.
    if (GameObject* copy = entry.copy.Get()) copy->pool = nullptr;
  }
  entries.clear();
}

GameObject& ObjectPool::Take(Engine& engine, GameObject& original, Transform* parent) {
  // A different template releases the copies of the old one, since entries hold copies of a single
  // source.
  if (source.Get() != &original) {
    Forget();
    source = &original;
  }
  std::erase_if(entries, [](const Entry& entry) { return !entry.copy; });  // gone with their scene
  for (Entry& entry : entries) {
    if (!entry.free) continue;
    GameObject& copy = *entry.copy;
    if (engine.Recopy(copy, original, parent)) {
      entry.free = false;
      return copy;
    }
    copy.pool = nullptr;  // changed since it was made: destroyed, and a new copy made instead
    engine.Destroy(copy);
    // The emptied entry is erased by the next Take.
    entry.copy = nullptr;
  }
  GameObject& copy = engine.Instantiate(original, parent);
  copy.pool = this;
  entries.push_back({&copy, false});
  return copy;
}

void ObjectPool::HandBack(GameObject& copy) {
  auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.copy == &copy; });
  if (it == entries.end() || it->free) return;
  copy.SetActive(false);
  copy.RenewTree();
  // RenewTree voided the entry's own reference too; without a fresh one the next Take would drop
  // the entry as gone.
  it->copy = &copy;
  it->free = true;
}

int ObjectPool::Copies() const {
  return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const Entry& entry) { return entry.copy; }));
}

int ObjectPool::FreeCopies() const {
  return static_cast<int>(
      std::count_if(entries.begin(), entries.end(), [](const Entry& entry) { return entry.copy && entry.free; }));
}

}  // namespace dash
