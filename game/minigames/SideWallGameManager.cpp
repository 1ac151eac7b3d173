/*
 * Gives the two-button obstacle a failure that also takes both timers off the screen, after the
 * base class has done its own part; the other overrides simply forward to MiniGameBase.
 */
#include "game/minigames/SideWallGameManager.h"

#include "engine/ui/image.h"

namespace dash {

void SideWallGameManager::Initialize(bool showUI) { MiniGameBase::Initialize(showUI); }

void SideWallGameManager::HideUI() { MiniGameBase::HideUI(); }

void SideWallGameManager::Failed() {
  TwoButtonMiniGame::Failed();
  if (RightButtonTimerImage) RightButtonTimerImage->GetGameObject().SetActive(false);
  if (LeftButtonTimerImage) LeftButtonTimerImage->GetGameObject().SetActive(false);
}

REGISTER_COMPONENT(SideWallGameManager) { type.Base<TwoButtonMiniGame>(); }

}  // namespace dash
