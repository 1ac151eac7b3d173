// The game's run-long single instances (the analytics controllers): the first one created keeps
// its object across scene loads; a copy placed by a later scene removes its own object.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/tracked.h"

namespace dash {

// Returns whether `self` is the instance after the call.
template <class T>
bool ClaimSingleInstance(Ref<T>& instance, T& self) {
  if (!instance) {
    instance = &self;
    self.GetEngine().DontDestroyOnLoad(self.GetGameObject());
    return true;
  }
  if (instance.Get() != &self) {
    self.GetEngine().Destroy(self.GetGameObject());
    return false;
  }
  return true;
}

}  // namespace dash
