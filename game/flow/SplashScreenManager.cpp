#include "game/flow/SplashScreenManager.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/ui/image.h"
#include "game/flow/Globals.h"

namespace dash {

void SplashScreenManager::Awake() {
  // Read on creation: the respawn start clears the flag before its first frame, and it may come
  // before or after this component's.
  respawnStart = Globals::hasRespawned && GetEngine().ActiveSceneIndex() != 0;
}

void SplashScreenManager::ShowBeginPanel() {
  if (respawnStart) return;  // the run is already under way: no second StartGame from the panel
  if (BeginUIPanel) BeginUIPanel->SetActive(true);
}

void SplashScreenManager::Start() {
  if (Globals::hasShownSplash) {
    GetGameObject().SetActive(false);
    ShowBeginPanel();
    return;
  }
  if (BeginUIPanel) BeginUIPanel->SetActive(false);
  StartRoutine(FillBar());
}

void SplashScreenManager::Reveal() {
  GetGameObject().SetActive(false);  // ends this routine too
  ShowBeginPanel();
  Globals::hasShownSplash = true;
}

Routine SplashScreenManager::FillBar() {
  for (;;) {
    Image* bar = FillImage.Get();
    if (!bar) {
      Reveal();  // nothing to fill: do not hold the player on the splash
      co_return;
    }
    if (std::fabs(bar->FillAmount() - 1.0f) <= 1e-6f) {
      bar->SetFillAmount(1);
      Reveal();
      co_return;
    }
    bar->SetFillAmount(bar->FillAmount() + GetEngine().GetTime().Delta() * lerpSpeed);
    co_await EndOfFrame{};
  }
}

REGISTER_COMPONENT(SplashScreenManager) {
  type.Field("lerpSpeed", &SplashScreenManager::lerpSpeed)
      .Field("FillImage", &SplashScreenManager::FillImage)
      .Field("BeginUIPanel", &SplashScreenManager::BeginUIPanel);
}

}  // namespace dash
