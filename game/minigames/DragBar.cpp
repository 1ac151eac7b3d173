/*
 * Moves two fill bars in opposite directions, one rising while the other falls. leftDrag() and
 * RightDrag() only set the side, and Update() applies it frame by frame while checkDrag is set;
 * otherwise the bars hold their values.
 */
#include "game/minigames/DragBar.h"

#include <algorithm>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"

namespace dash {

namespace {

// The clamp is applied to the new sum, so a bar at 0.99 that gains 0.05 stops at 1, and one at
// 0.21 that loses 0.05 stops at 0.2.
void Fill(const Ref<Image>& bar, float change) {
  if (bar) bar->SetFillAmount(std::clamp(bar->FillAmount() + change, DragBar::kMinimumFill, 1.0f));
}

}  // namespace

void DragBar::OnEnable() {
  for (const auto& [bar, name] : {std::pair{&leftDragBar, "leftDragBar"}, std::pair{&rightDragBar, "rightDragBar"}}) {
    if (!*bar) Log::Error("DragBar on " + GetGameObject().Name() + ": " + name + " is missing; that bar is not drawn");
  }
  if (leftDragBar) leftDragBar->SetFillAmount(kMinimumFill);
  if (rightDragBar) rightDragBar->SetFillAmount(kMinimumFill);
}

void DragBar::Update() {
  if (!checkDrag) return;
  const float dt = GetEngine().GetTime().Delta();
  Fill(leftDragBar, isleft ? barFillSpeed * dt : -barEmptySpeed * dt);
  Fill(rightDragBar, isleft ? -barEmptySpeed * dt : barFillSpeed * dt);
}

REGISTER_COMPONENT(DragBar) {
  type.Field("checkDrag", &DragBar::checkDrag)
      .Field("leftDragBar", &DragBar::leftDragBar)
      .Field("rightDragBar", &DragBar::rightDragBar)
      .Field("barFillSpeed", &DragBar::barFillSpeed)
      .Field("barEmptySpeed", &DragBar::barEmptySpeed)
      .Field("isleft", &DragBar::isleft)
      .Operation("leftDrag", &DragBar::leftDrag)
      .Operation("RightDrag", &DragBar::RightDrag);
}

}  // namespace dash
