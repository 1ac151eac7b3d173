#include "game/flow/Globals.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/services/settings.h"
#include "engine/services/vibration.h"

namespace dash {

namespace {

// The kinds with their stored names, in stored order.
const std::pair<const char*, Globals::miniGame> kMiniGameNames[] = {
    {"none", Globals::miniGame::none},           {"pipe", Globals::miniGame::pipe},
    {"salmon", Globals::miniGame::salmon},       {"ramp", Globals::miniGame::ramp},
    {"swingJump", Globals::miniGame::swingJump}, {"rockClimb", Globals::miniGame::rockClimb},
    {"boxJump", Globals::miniGame::boxJump},     {"stairClimb", Globals::miniGame::stairClimb},
    {"spiderWall", Globals::miniGame::spiderWall}, {"sideWall", Globals::miniGame::sideWall},
    {"broadway", Globals::miniGame::broadway},   {"swingChase", Globals::miniGame::swingChase},
};

}  // namespace

Globals::CurrentMiniGameValue Globals::CurrentMiniGame{Globals::miniGame::none};

// Assigning the value already held does nothing, so the trace gets a line for real changes alone.
// The engine may be absent, in which case the value still changes.
Globals::CurrentMiniGameValue& Globals::CurrentMiniGameValue::operator=(miniGame next) {
  if (next == value) return *this;
  value = next;
  if (Engine* engine = Engine::Current(); engine && engine->GetTrace().IsOpen()) {
    engine->GetTrace().Write("minigame", {{"name", MiniGameName(next)}});
  }
  return *this;
}

const char* Globals::MiniGameName(miniGame kind) {
  for (const auto& [name, value] : kMiniGameNames) {
    if (value == kind) return name;
  }
  return "unknown";  // a number that no kind has (level data can store any integer)
}
int Globals::ApplicationTargetFrameRate = 60;
bool Globals::hasRespawned = false;
bool Globals::StartLoadingRandomLevels = false;
float Globals::SwingRingMaxAngularVelocity = 3;
int Globals::TotalLevels = 9;
int Globals::LoadedLevel = 0;
int Globals::LevelToLoad = 0;
int Globals::RandomLevelFakeName = 10;
float Globals::MiniGameAnimSpeedReductionMultiplier = 1;
float Globals::TimeToShowRightMoveVisual = 0.3f;
bool Globals::hasShownSplash = false;
bool Globals::hasCheckedSavedLevelLogic = false;

// Repeats the initial values above; a change to one of them has to be made in both places.
void Globals::ResetToProcessStart() {
  CurrentMiniGame = miniGame::none;
  ApplicationTargetFrameRate = 60;
  hasRespawned = false;
  StartLoadingRandomLevels = false;
  SwingRingMaxAngularVelocity = 3;
  TotalLevels = 9;
  LoadedLevel = 0;
  LevelToLoad = 0;
  RandomLevelFakeName = 10;
  MiniGameAnimSpeedReductionMultiplier = 1;
  TimeToShowRightMoveVisual = 0.3f;
  hasShownSplash = false;
  hasCheckedSavedLevelLogic = false;
}

int Globals::GetRandomLevel() { return GetLevelAfter(Engine::Current()->ActiveSceneIndex()); }

namespace {

// The designed chain and draws need scenes 0 to TotalLevels. A build of fewer scenes (a level
// folder of its own) ends its chain at its last scene and draws from the scenes it has, so that no
// scene it lacks is ever chosen or saved. With no build known, the design holds as it is.
int ScenesInBuild() {
  const int scenes = Engine::Current()->SceneCount();
  return scenes > 0 && scenes <= Globals::TotalLevels ? scenes : 0;
}

}  // namespace

int Globals::RandomLevelChoices() {
  const int scenes = ScenesInBuild();
  if (scenes == 0) return TotalLevels - 1;  // 1 to TotalLevels - 1
  return std::max(1, scenes - 1);           // 1 to the last scene, or scene 0 alone
}

int Globals::GetLevelAfter(int sceneIndex) {
  Engine& engine = *Engine::Current();
  Settings* settings = engine.GetModule<Settings>();
  auto save = [settings](std::string_view key, int value) {
    if (settings) settings->SetInt(key, value);
  };
  const int scenes = ScenesInBuild();
  if (!StartLoadingRandomLevels) {
    LevelToLoad = sceneIndex + 1;
    if (LevelToLoad <= (scenes ? scenes - 1 : TotalLevels)) {
      save("lastLevel", LevelToLoad);
      return LevelToLoad;
    }
    save("StartLoadingRandomLevels", 1);
    StartLoadingRandomLevels = true;
  }
  const int drawn = scenes == 0 ? engine.GetRandom().Range(1, TotalLevels)
                    : scenes == 1 ? 0
                                  : engine.GetRandom().Range(1, scenes);
  ++RandomLevelFakeName;
  save("lastLevelFakeName", RandomLevelFakeName);
  save("lastLevel", drawn);
  return drawn;
}

std::vector<int64_t> Globals::FailVibrationPattern() {
  // Kept as the text it was tuned as: spaces removed, split at commas.
  std::string text = "0, 30,25, 10,10";
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  std::vector<int64_t> pattern;
  size_t start = 0;
  // At the last piece find returns npos, min turns that into the text's length, and start then
  // passes the end. The result is 0, 30, 25, 10, 10. Each piece must hold a number: std::stoll
  // throws on an empty one, such as a trailing comma would leave.
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    pattern.push_back(std::stoll(text.substr(start, comma - start)));
    start = comma + 1;
  }
  return pattern;
}

void Globals::Vibrate() {
  if (Vibration* vibration = Engine::Current()->GetModule<Vibration>()) {
    vibration->Initialize();
    vibration->Vibrate(FailVibrationPattern(), -1);
  }
}

// In scene order, scene 3 is shown as level 4; in random mode the running count is shown whatever
// scene was drawn.
int Globals::DisplayedLevelNumber() {
  if (LoadedLevel > RandomLevelFakeName || StartLoadingRandomLevels) return RandomLevelFakeName;
  return Engine::Current()->ActiveSceneIndex() + 1;
}

// Registers the kinds from the same table MiniGameName searches, so stored names and traced names
// agree.
[[maybe_unused]] static const bool miniGameNamesRegistered = RegisterEnum<Globals::miniGame>(
    "miniGame", {std::begin(kMiniGameNames), std::end(kMiniGameNames)});

}  // namespace dash
