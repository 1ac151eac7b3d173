// The keys a desktop window answers to, besides the game's own input: Escape quits through the
// level's LevelLoader.OnExit (the same way out as the game's own quit control), R restarts the
// level being played through LevelLoader.RestartCurrentLevel (a plain reload, not the failure
// path). F11 belongs to the window itself (engine/render/platform.h).
//
// An engine module added after Input: at the input stage it reads the keys Input has just
// sampled. A scene without a LevelLoader still quits on Escape; R then does nothing.
#pragma once

#include "engine/core/module.h"

namespace dash {

class WindowKeys : public EngineModule {
 public:
  void SampleInput(Engine& engine) override;
};

}  // namespace dash
