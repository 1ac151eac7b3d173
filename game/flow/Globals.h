// The process-wide game state that outlives scene loads: the mini-game in progress, the respawn
// flag, where the player is in the chain of levels, shared tuning values and once-per-run flags.
// Also the choice of the next level and the failure vibration.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dash {

class Globals {
 public:
  // The obstacle kinds, with the numbers level data uses.
  enum class miniGame : int {
    none = 0,
    pipe = 1,
    salmon = 2,
    ramp = 3,
    swingJump = 4,
    rockClimb = 5,
    boxJump = 6,
    stairClimb = 7,
    spiderWall = 8,
    sideWall = 9,
    broadway = 10,
    swingChase = 11,
  };

  // Globals.CurrentMiniGame reads and is assigned as a miniGame; every assignment that changes it
  // writes a "minigame" trace line with the new kind's stored name.
  class CurrentMiniGameValue {
   public:
    constexpr CurrentMiniGameValue(miniGame initial) : value(initial) {}
    CurrentMiniGameValue(const CurrentMiniGameValue&) = default;  // `auto kind = CurrentMiniGame;`
    CurrentMiniGameValue& operator=(const CurrentMiniGameValue& other) { return *this = other.value; }
    CurrentMiniGameValue& operator=(miniGame next);
    operator miniGame() const { return value; }
    explicit operator int() const { return static_cast<int>(value); }

   private:
    miniGame value;
  };

  Globals() = delete;

  static CurrentMiniGameValue CurrentMiniGame;
  static int ApplicationTargetFrameRate;
  static bool hasRespawned;
  static bool StartLoadingRandomLevels;
  static float SwingRingMaxAngularVelocity;
  static int TotalLevels;
  static int LoadedLevel;
  static int LevelToLoad;
  static int RandomLevelFakeName;
  static float MiniGameAnimSpeedReductionMultiplier;
  static float TimeToShowRightMoveVisual;
  static bool hasShownSplash;
  static bool hasCheckedSavedLevelLogic;

  // The scene index to load next; writes the progression keys of the settings store.
  static int GetRandomLevel();
  // The same choice made as if the level being played were scene `sceneIndex` (a level that
  // cannot be entered is passed over this way).
  static int GetLevelAfter(int sceneIndex);
  // How many scenes a random draw chooses from: 1 to TotalLevels − 1 as designed; a build of fewer
  // scenes draws from those it has after the first (scene 0 when it has no other).
  static int RandomLevelChoices();
  // Plays the failure vibration once, whatever the vibration toggle says.
  static void Vibrate();
  // The level number shown to the player.
  static int DisplayedLevelNumber();
  // The vibration pattern "0, 30,25, 10,10" as off/on milliseconds.
  static std::vector<int64_t> FailVibrationPattern();

  // The stored name of a kind ("none", "pipe", ...), as level data and the trace write it.
  static const char* MiniGameName(miniGame kind);

  // Back to the values of a fresh process (tests, and a new run in the same process).
  static void ResetToProcessStart();
};

}  // namespace dash
