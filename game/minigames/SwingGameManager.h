// The swing rings' controller. For now only what the runner's reset needs: where the runner starts
// again when it falls during the swing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"

namespace dash {

class SwingGameManager : public Component {
 public:
  Ref<Transform> RespawnPoint;
};

}  // namespace dash
