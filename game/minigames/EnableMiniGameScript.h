// The entry (or, with shouldDeativate, exit) volume of an obstacle: when the runner enters it names
// the obstacle as the current mini-game, switches the camera rig to the obstacle's camera work, may
// stop or slow the runner, and half a second later toggles the obstacle's panel.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"
#include "game/flow/Globals.h"

namespace dash {

class EnableMiniGameScript : public Component {
 public:
  static constexpr float kPanelToggleDelay = 0.5f;  // seconds from the entry to the panel toggle

  Globals::miniGame nameOftheGame = Globals::miniGame::none;
  bool shouldDeativate = false;
  bool shouldStop = false;
  Ref<GameObject> miniGameUI;
  bool slow = false;
  float slowValue = 0.1f;
  bool shouldDeactiveSelf = false;
  bool changeToStartPos = false;
  bool cameraFollowsPlayer = false;
  Ref<Transform> NewCameraViewTransform;
  float lerpSpeed = 5;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;

  // Where changeToStartPos would put the runner, as last worked out while it stayed inside. The
  // runner is not moved there.
  const Vec3& StartPosBlend() const { return startPosBlend; }

 private:
  REGISTRY_FRIEND(EnableMiniGameScript);

  void TogglePanel();

  Vec3 startPosBlend{0};
};

}  // namespace dash
