// Level progression on the game's own ten levels: the designed chain, the step into the random
// phase, random draws (a draw equal to the level being played is thrown away but still counts),
// the shown level number, progress kept across a restart of the app, and the failure vibration.
#include <gtest/gtest.h>

#include <memory>

#include "engine/services/vibration.h"
#include "game/presentation/ToggleSwitch.h"
#include "tests/game/flow_world.h"

namespace dash::test {
namespace {

struct ProgressionCase {
  const char* name;
  const char* saved;    // settings left by an earlier run of the app (JSON)
  int opensAt;          // the scene the app is showing once the saved level is restored
  const char* shown;    // its level number
  bool drawn;           // the next level is drawn at random
  bool firstDrawIsOwn;  // the seed makes the first draw equal to the level being played
  int next;             // along the chain: the next scene
  const char* nextShown;
};

class ProgressionTest : public FlowWorld, public ::testing::WithParamInterface<ProgressionCase> {
 protected:
  // The draws LoadRandomLevel makes from a source seeded with `seed`, up to one that differs from
  // `active`.
  static std::vector<int> Draws(uint64_t seed, int active) {
    Random random;
    random.Seed(seed);
    std::vector<int> draws;
    do draws.push_back(random.Range(1, 9));
    while (draws.back() == active);
    return draws;
  }
  // A seed whose draws start with `active` (if `own`) or do not.
  static uint64_t SeedFor(int active, bool own) {
    for (uint64_t seed = 1;; ++seed) {
      if ((Draws(seed, active).size() > 1) == own) return seed;
    }
  }
};

TEST_P(ProgressionTest, NextLevelIsChosenSavedAndShown) {
  const ProgressionCase& c = GetParam();
  SaveBeforeStart(nlohmann::json::parse(c.saved));
  OpenTrace();
  Open();
  Step(2);  // the saved level, if any, is loaded in the frame after the first one
  ASSERT_EQ(engine.ActiveSceneIndex(), c.opensAt);
  EXPECT_EQ(LevelText(), c.shown);
  const int fakeBefore = Globals::RandomLevelFakeName;
  const int fakeWritesBefore = SettingsWrites("lastLevelFakeName");

  const uint64_t seed = SeedFor(c.opensAt, c.firstDrawIsOwn);
  engine.GetRandom().Seed(seed);
  engine.FindObjectOfType<LevelLoader>()->LoadRandomLevel();
  Step();

  if (!c.drawn) {
    EXPECT_EQ(engine.ActiveSceneIndex(), c.next);
    EXPECT_EQ(Saved("lastLevel"), c.next);
    EXPECT_EQ(Globals::LevelToLoad, c.next);
    EXPECT_FALSE(Globals::StartLoadingRandomLevels);
    EXPECT_FALSE(Store().HasKey("StartLoadingRandomLevels"));
    EXPECT_EQ(Globals::RandomLevelFakeName, fakeBefore) << "the chain leaves the shown random number alone";
    EXPECT_EQ(SettingsWrites("lastLevelFakeName"), fakeWritesBefore);
    EXPECT_EQ(LevelText(), c.nextShown);
    return;
  }
  const std::vector<int> draws = Draws(seed, c.opensAt);
  ASSERT_EQ(draws.size() > 1, c.firstDrawIsOwn);
  const int landed = draws.back();
  EXPECT_GE(landed, 1);
  EXPECT_LE(landed, 8);
  EXPECT_EQ(engine.ActiveSceneIndex(), landed);
  EXPECT_EQ(Saved("lastLevel"), landed);
  EXPECT_TRUE(Globals::StartLoadingRandomLevels);
  EXPECT_EQ(Saved("StartLoadingRandomLevels"), 1);
  const int drawCount = static_cast<int>(draws.size());
  EXPECT_EQ(Globals::RandomLevelFakeName, fakeBefore + drawCount) << "every draw, also a discarded one, counts";
  EXPECT_EQ(Saved("lastLevelFakeName"), fakeBefore + drawCount);
  EXPECT_EQ(SettingsWrites("lastLevelFakeName"), fakeWritesBefore + drawCount);
  EXPECT_EQ(LevelText(), std::to_string(fakeBefore + drawCount));
}

INSTANTIATE_TEST_SUITE_P(
    Flow, ProgressionTest,
    ::testing::Values(
        ProgressionCase{"FirstStartStepsToSceneOne", "{}", 0, "1", false, false, 1, "2"},
        ProgressionCase{"SceneEightStepsToNineWithoutRandomPhase", R"({"lastLevel": 8})", 8, "9", false, false, 9, "10"},
        ProgressionCase{"PastSceneNineStartsTheRandomPhase", R"({"lastLevel": 9})", 9, "10", true, false, 0, ""},
        ProgressionCase{"RandomPhaseDraws", R"({"lastLevel": 4, "lastLevelFakeName": 13, "StartLoadingRandomLevels": 1})",
                        4, "13", true, false, 0, ""},
        ProgressionCase{"RandomDrawOfTheActiveSceneIsRedrawn",
                        R"({"lastLevel": 4, "lastLevelFakeName": 13, "StartLoadingRandomLevels": 1})", 4, "13", true, true, 0,
                        ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A level whose data is broken must not keep the player on the win panel: the choice passes over
// it as if it had been played, saves the level entered, and says so in one line.
struct PassOverCase {
  const char* name;
  int active;  // the level being won
  int broken;  // its successor, whose data cannot be built
  bool drawn;  // the choice goes on into the random phase
};

class PassOverTest : public FlowWorld, public ::testing::WithParamInterface<PassOverCase> {};

TEST_P(PassOverTest, ABrokenNextLevelIsPassedOver) {
  const PassOverCase& c = GetParam();
  Install();
  for (int i = 0; i < 10; ++i) {
    if (i == c.broken) {
      codeScenes.AddBroken("broken", "broken.json: line 1, column 2: syntax error");
    } else {
      AddLevel();
    }
  }
  std::string error;
  ASSERT_TRUE(engine.LoadSceneNow(c.active, error)) << error;
  Step();
  engine.FindObjectOfType<LevelLoader>()->LoadRandomLevel();
  Step();

  const int landed = engine.ActiveSceneIndex();
  EXPECT_NE(landed, c.active);
  EXPECT_NE(landed, c.broken);
  EXPECT_EQ(Saved("lastLevel"), landed);
  EXPECT_EQ(Globals::StartLoadingRandomLevels, c.drawn);
  if (c.drawn) {
    EXPECT_GE(landed, 1);
    EXPECT_LE(landed, 8);
  } else {
    EXPECT_EQ(landed, c.broken + 1);
  }
  EXPECT_EQ(Errors("broken.json: line 1, column 2: syntax error"), 1);
  EXPECT_EQ(Errors("LoadRandomLevel: scene " + std::to_string(c.broken) + " cannot be entered; going on to scene " +
                   std::to_string(landed)),
            1);
}

INSTANTIATE_TEST_SUITE_P(Levels, PassOverTest,
                         ::testing::Values(PassOverCase{"NextDesigned", 0, 1, false},
                                           PassOverCase{"LastDesignedIntoTheDraws", 8, 9, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A build of fewer scenes than the designed ten plays its chain to its last scene, then draws
// from the scenes it has: nothing it lacks is chosen, saved or reported, and every win
// costs a draw or a few. Ten or more keep the designed rule (draws from 1 to 8).
TEST_F(FlowWorld, ABuildOfAnySizeIsPlayedThroughItsOwnScenes) {
  struct BuildCase {
    int scenes;
    int lowest, highest;  // of the random draws
  };
  const BuildCase cases[] = {{1, 0, 0}, {2, 1, 1}, {3, 1, 2}, {5, 1, 4}, {9, 1, 8}, {10, 1, 8}, {12, 1, 8}};
  constexpr int kWins = 40;
  Install();
  for (const BuildCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.scenes) + " scenes");
    // A first start of the app on this build.
    Globals::ResetToProcessStart();
    for (const char* key : {"lastLevel", "lastLevelFakeName", "StartLoadingRandomLevels"}) Store().DeleteKey(key);
    codeScenes = CodeScenes();
    for (int i = 0; i < c.scenes; ++i) AddLevel();
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(0, error)) << error;
    Step();
    errors.clear();
    std::vector<int> entered;
    for (int win = 0; win < kWins; ++win) {
      engine.FindObjectOfType<LevelLoader>()->LoadRandomLevel();
      Step();
      entered.push_back(engine.ActiveSceneIndex());
      ASSERT_EQ(Saved("lastLevel"), entered.back());
    }
    const int chain = std::min(c.scenes, 10) - 1;  // wins along the designed chain
    for (int win = 0; win < kWins; ++win) {
      if (win < chain) {
        EXPECT_EQ(entered[static_cast<size_t>(win)], win + 1);
      } else {
        EXPECT_GE(entered[static_cast<size_t>(win)], c.lowest);
        EXPECT_LE(entered[static_cast<size_t>(win)], c.highest);
      }
    }
    EXPECT_EQ(Errors("scene"), 0);  // no "scene N is still not entered", no "not a scene of this build"
    EXPECT_EQ(Errors("LoadRandomLevel"), 0);
    const int draws = Globals::RandomLevelFakeName - 10;
    EXPECT_GE(draws, kWins - chain);
    EXPECT_LE(draws, 4 * (kWins - chain)) << "a draw equal to the level played is thrown away, not more";
  }
}

// Scene 0 shows 1 and scene 9 shows 10 along the chain; the random phase shows the fake name
// whatever scene is active, and so does a saved level number above the fake name.
TEST_F(FlowWorld, DisplayedNumberFollowsChainOrFakeName) {
  struct Case {
    int scene;
    bool random;
    int loaded;
    int fake;
    int shown;
  };
  const Case cases[] = {
      {0, false, 0, 10, 1}, {9, false, 9, 10, 10}, {3, false, 3, 10, 4},
      {3, true, 3, 17, 17}, {0, true, 0, 11, 11},  {5, false, 12, 11, 11},
  };
  StartLevels(10, 0);
  for (const Case& c : cases) {
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(c.scene, error)) << error;
    Globals::StartLoadingRandomLevels = c.random;
    Globals::LoadedLevel = c.loaded;
    Globals::RandomLevelFakeName = c.fake;
    EXPECT_EQ(Globals::DisplayedLevelNumber(), c.shown) << "scene " << c.scene << " random " << c.random;
  }
}

// A second run of the app on the same data dir resumes the random phase at the saved level with
// the saved number, and goes on counting from it.
TEST_F(FlowWorld, RestartInRandomPhaseKeepsPhaseNumberAndLevel) {
  SaveBeforeStart({{"lastLevel", 9}});
  Open();
  Step(2);
  ASSERT_EQ(engine.ActiveSceneIndex(), 9);
  engine.FindObjectOfType<LevelLoader>()->LoadRandomLevel();
  Step();
  const int saved = engine.ActiveSceneIndex();
  ASSERT_EQ(Globals::RandomLevelFakeName, 11);

  // The app closes and opens again: a fresh process state and a new engine on the same data dir.
  Globals::ResetToProcessStart();
  AttributionController::Instance = nullptr;
  ProgressAnalyticsController::Instance = nullptr;
  CameraMovement::instance = nullptr;
  auto next = std::make_unique<Engine>();
  LevelData nextLevels;
  std::string error;
  ASSERT_TRUE(nextLevels.Open(DASH_LEVELS_DIR, error)) << error;
  next->SetSceneSource(&nextLevels);
  ProgramOptions options;
  options.dataDir = (TempDir() / "data").string();
  options.seed = 0x5eed;  // a seed whose first draw is not the saved level
  InstallModules(*next, options);
  next->LoadScene(0);
  for (int i = 0; i < 3; ++i) next->Frame(kFrame);

  EXPECT_EQ(next->ActiveSceneIndex(), saved);
  EXPECT_EQ(Globals::LoadedLevel, saved);
  EXPECT_TRUE(Globals::StartLoadingRandomLevels);
  EXPECT_EQ(Globals::RandomLevelFakeName, 11);
  GameManager* manager = next->FindObjectOfType<GameManager>(true);
  ASSERT_TRUE(manager);
  EXPECT_EQ(manager->CurrentLevelUniqueNameText->text, "11");

  next->FindObjectOfType<LevelLoader>()->LoadRandomLevel();
  next->Frame(kFrame);
  EXPECT_EQ(Globals::RandomLevelFakeName, 12) << "still drawing at random";
  EXPECT_NE(next->ActiveSceneIndex(), saved);
  EXPECT_EQ(next->GetModule<Settings>()->GetInt("lastLevel"), next->ActiveSceneIndex());
}

// The obstacles' failure vibration ignores the vibration toggle; the toggle's own one does not.
TEST_F(FlowWorld, VibrateIgnoresTheToggleSwitch) {
  SaveBeforeStart({{"vibration", 0}});
  OpenTrace();
  Install();
  ToggleSwitch* toggle = nullptr;
  Enter([&](Scene& scene) {
    toggle = &scene.CreateObject("Toggle").AddComponent<ToggleSwitch>();
    toggle->type = ToggleType::Vibration;
  });
  ASSERT_EQ(toggle->status, ToggleStatus::Off);
  toggle->VibrateForFail();
  EXPECT_TRUE(TraceLines("vibrate").empty());

  Globals::Vibrate();
  const auto lines = TraceLines("vibrate");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["pattern"], nlohmann::json::parse("[0, 30, 25, 10, 10]"));
  EXPECT_TRUE(engine.GetModule<Vibration>()->IsInitialized());
  EXPECT_EQ(Globals::FailVibrationPattern(), (std::vector<int64_t>{0, 30, 25, 10, 10}));
}

}  // namespace
}  // namespace dash::test
