/*
 * Hides a panel through its canvas group on every activation and brings it back with a routine.
 * SetShown ties pointer input to full alpha, so input returns with the routine's last step.
 * Deactivation stops the routine and restores the full panel.
 */
#include "game/presentation/DelayedFadeIn.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/ui/canvas_group.h"

namespace dash {

void DelayedFadeIn::SetShown(CanvasGroup& group, float alpha) {
  group.alpha = alpha;
  group.interactable = alpha >= 1;
  group.blocksRaycasts = alpha >= 1;
}

void DelayedFadeIn::OnEnable() {
  CanvasGroup* group = GetComponent<CanvasGroup>();
  if (!group) {
    Log::Error("DelayedFadeIn on " + GetGameObject().Name() + " has no canvas group to fade");
    return;
  }
  SetShown(*group, 0);
  StartRoutine(FadeIn(group));
}

// Off before its fade ended, the panel is left whole for whatever shows it without this component.
void DelayedFadeIn::OnDisable() {
  StopAllRoutines();
  if (CanvasGroup* group = GetComponent<CanvasGroup>()) SetShown(*group, 1);
}

Routine DelayedFadeIn::FadeIn(CanvasGroup* group) {
  if (delay > 0) co_await WaitSeconds{delay};
  // With fadeSeconds 0 the body never runs, so nothing is divided by zero.
  for (float shown = 0; shown < fadeSeconds; shown += GetEngine().GetTime().Delta()) {
    // The cap at 0.99 keeps input off until the final SetShown.
    SetShown(*group, std::min(shown / fadeSeconds, 0.99f));
    co_await NextFrame{};
  }
  SetShown(*group, 1);
}

REGISTER_COMPONENT(DelayedFadeIn) {
  type.Field("delay", &DelayedFadeIn::delay).Field("fadeSeconds", &DelayedFadeIn::fadeSeconds);
}

}  // namespace dash
