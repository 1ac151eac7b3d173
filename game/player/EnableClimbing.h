// The volume at the top of the ramp: runs its callback list on every entry of the runner and starts
// the climb (which the runner does once per scene load).
#pragma once

#include "engine/core/component.h"
#include "engine/data/callback_list.h"

namespace dash {

class EnableClimbing : public Component {
 public:
  CallbackList methodToExecute;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace dash
