/*
 * Registers the stair climb as a two-button obstacle; its overrides pass straight on to
 * MiniGameBase and add no steps.
 */
#include "game/minigames/StairClimbGameManager.h"

namespace dash {

void StairClimbGameManager::Initialize(bool showUI) { MiniGameBase::Initialize(showUI); }

void StairClimbGameManager::HideUI() { MiniGameBase::HideUI(); }

void StairClimbGameManager::OnDrawGizmos(DebugDraw& draw) { MiniGameBase::OnDrawGizmos(draw); }

REGISTER_COMPONENT(StairClimbGameManager) { type.Base<TwoButtonMiniGame>(); }

}  // namespace dash
