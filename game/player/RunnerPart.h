// What a course element needs of the runner that meets it: the object must be tagged "Player"
// (anything else is ignored), and the component `T` on that same object. A runner without one is
// logged, naming the element, its object and what is missing, and the element does nothing.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"

namespace dash {

template <class T>
T* RunnerPart(const Component& element, GameObject& other, const char* partName) {
  if (!other.CompareTag("Player")) return nullptr;
  T* part = other.GetComponent<T>();
  if (!part) {
    Log::Error(Registry::TypeNameOf(element) + " on " + element.GetGameObject().Name() + ": the runner " +
               other.Name() + " has no " + partName + "; skipped");
  }
  return part;
}

}  // namespace dash
