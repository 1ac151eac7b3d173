// What the four timed-button obstacles share: draining a window's radial timer, the clip's speed
// on the runner, and the praise of a good press.
#pragma once

#include "engine/core/game_object.h"
#include "engine/sched/routine.h"

namespace dash {

class Engine;
class Image;

namespace TimedButtons {

// Lowers the timer by `perSecond` × frame time at every end of frame until it is empty; the fill
// is clamped, so it lands on 0 exactly and the routine ends at the next end of frame. A missing
// timer is empty at once.
Routine DrainTimer(Ref<Image> timer, float perSecond);
// Sets "miniGameAnimSpeed" on the level controller's runner animator.
void SetAnimSpeed(const Engine& engine, float speed);
// Hides the wrong-move graphic and shows the right-move one for Globals::TimeToShowRightMoveVisual.
void ShowRightMove(Engine& engine, GameObject* right, GameObject* wrong);

}  // namespace TimedButtons
}  // namespace dash
