#include "game/flow/LevelLoader.h"

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "game/flow/Globals.h"

namespace dash {

void LevelLoader::RestartCurrentLevel() { GetEngine().LoadScene(GetEngine().ActiveSceneIndex()); }

void LevelLoader::LoadRandomLevel() {
  // A draw equal to the level being played is thrown away; every draw still counts (the shown
  // number may grow by more than one). Only the random phase can draw the same scene, and it has
  // more than one scene to choose from.
  // The bound only matters if the random range ever held the active scene alone.
  int next = Globals::GetRandomLevel();
  for (int draws = 1; next == GetEngine().ActiveSceneIndex() && draws < 1000; ++draws) next = Globals::GetRandomLevel();
  GetEngine().LoadScene(next);
}

void LevelLoader::OnExit() { GetEngine().Quit(); }

REGISTER_COMPONENT(LevelLoader) {
  type.Operation("RestartCurrentLevel", &LevelLoader::RestartCurrentLevel)
      .Operation("LoadRandomLevel", &LevelLoader::LoadRandomLevel)
      .Operation("OnExit", &LevelLoader::OnExit);
}

}  // namespace dash
