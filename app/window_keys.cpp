/*
 * Turns Escape and R into calls on the LevelLoader, which is looked up afresh on each sample, so
 * no pointer to it is kept across scene changes.
 */
#include "app/window_keys.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/flow/LevelLoader.h"

namespace dash {

void WindowKeys::SampleInput(Engine& engine) {
  const Input* input = engine.GetModule<Input>();
  if (!input) return;
  LevelLoader* loader = engine.FindObjectOfType<LevelLoader>();
  // Escape is tested first: if both keys report down in the same sample, R is ignored.
  if (input->GetKeyDown("escape")) {
    Log::Info("escape: quitting");
    if (loader) {
      loader->OnExit();
    } else {
      engine.Quit();
    }
  } else if (input->GetKeyDown("r") && loader) {
    Log::Info("r: restarting the level");
    loader->RestartCurrentLevel();
  }
}

}  // namespace dash
