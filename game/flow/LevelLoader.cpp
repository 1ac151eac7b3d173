#include "game/flow/LevelLoader.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "game/flow/Globals.h"

namespace dash {

void LevelLoader::RestartCurrentLevel() { GetEngine().LoadScene(GetEngine().ActiveSceneIndex()); }

namespace {

// The most levels passed over in one choice before the player is left where they are.
constexpr int kMaxPassedOver = 40;

// The level chosen after scene `after`. A draw equal to the level being played is thrown away;
// every draw still counts (the shown number may grow by more than one). Only the random phase can
// draw the same scene. A build whose draws have one scene to choose from plays it again; the
// bound only matters if the random range ever held the active scene alone otherwise.
int ChooseAfter(int after, int active) {
  int next = Globals::GetLevelAfter(after);
  if (Globals::RandomLevelChoices() < 2) return next;
  for (int draws = 1; next == active && draws < 1000; ++draws) next = Globals::GetLevelAfter(after);
  return next;
}

}  // namespace

void LevelLoader::LoadRandomLevel() {
  Engine& engine = GetEngine();
  const int active = engine.ActiveSceneIndex();
  int next = ChooseAfter(active, active);
  // A level whose data cannot be entered would keep the player on the win panel for good: its
  // error is reported, and the choice goes on past it as if it had been played (the next designed
  // level, or the next draw of the random phase). The progress saved is that of the level entered.
  for (int passed = 0; !engine.CheckScene(next); ++passed) {
    if (passed == kMaxPassedOver) {
      Log::Error("LoadRandomLevel: no level after scene " + std::to_string(active) + " can be entered; staying");
      return;
    }
    const int broken = next;
    next = ChooseAfter(broken, active);
    Log::Error("LoadRandomLevel: scene " + std::to_string(broken) + " cannot be entered; going on to scene " +
               std::to_string(next));
  }
  engine.LoadScene(next);
}

void LevelLoader::OnExit() { GetEngine().Quit(); }

REGISTER_COMPONENT(LevelLoader) {
  type.Operation("RestartCurrentLevel", &LevelLoader::RestartCurrentLevel)
      .Operation("LoadRandomLevel", &LevelLoader::LoadRandomLevel)
      .Operation("OnExit", &LevelLoader::OnExit);
}

}  // namespace dash
