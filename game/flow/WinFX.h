// The finish volume: shows the win panel and confetti, hides the gameplay panel, and (for the
// classic courses) reports the completion and starts the runner's win. It fires once.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/callback_list.h"

namespace dash {

class WinFX : public Component {
 public:
  Ref<GameObject> winPanel;
  Ref<GameObject> gameplayPanel;
  std::vector<Ref<GameObject>> winConfettiList;
  bool isOldGame = true;
  CallbackList MethodsToInvoke;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace dash
