#include "game/minigames/FastTappingUI.h"

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "game/minigames/FastTapBar.h"

namespace dash {

void FastTappingUI::OnEnable() {
  if (Image* bar = progressBar.Get()) bar->SetFillAmount(kStartFill);
  if (InstructionsHolderUI) InstructionsHolderUI->SetActive(true);
}

void FastTappingUI::Update() {
  if (Image* bar = progressBar.Get()) {
    FastTapBar::Drain(*bar, decreaseDelta, TapDelayEnded, GetEngine().GetTime().Delta());
  }
}

void FastTappingUI::OnTap() {
  if (!Enabled()) return;
  StopAllRoutines();
  TapDelayEnded = false;
  StartRoutine(TapDelay());
  if (GameObject* copy = FastTapBar::SpawnFeedback(*this, feedbackCopies, touchFeedback.Get(), touchFeedbackParent.Get())) {
    // The copy may have removed itself already (a Fader that finished first, the copy perhaps out
    // again for a later tap): then the reference reads null and nothing is left to do. The action
    // holds no more than the reference, so that it is stored without an allocation.
    Ref<GameObject> feedback = copy;
    GetEngine().GetScheduler().DelayedCall(
        kFeedbackLifetime,
        [feedback] {
          if (GameObject* alive = feedback.Get()) alive->GetScene().GetEngine().Destroy(*alive);
        },
        {.guard = copy});
  }
  if (Image* bar = progressBar.Get()) bar->SetFillAmount(bar->FillAmount() + increaseDelta);
  if (InstructionsHolderUI) InstructionsHolderUI->SetActive(false);
}

Routine FastTappingUI::TapDelay() {
  co_await WaitSeconds{tapDelayEnd};
  TapDelayEnded = true;
}

REGISTER_COMPONENT(FastTappingUI) {
  type.Field("InstructionsHolderUI", &FastTappingUI::InstructionsHolderUI)
      .Field("decreaseDelta", &FastTappingUI::decreaseDelta)
      .Field("increaseDelta", &FastTappingUI::increaseDelta)
      .Field("progressBar", &FastTappingUI::progressBar)
      .Field("tapDelayEnd", &FastTappingUI::tapDelayEnd)
      .Field("TapDelayEnded", &FastTappingUI::TapDelayEnded)
      .Field("touchFeedback", &FastTappingUI::touchFeedback)
      .Field("touchFeedbackParent", &FastTappingUI::touchFeedbackParent)
      .Operation("OnTap", &FastTappingUI::OnTap);
}

}  // namespace dash
