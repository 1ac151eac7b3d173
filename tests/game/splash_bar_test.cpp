// The splash's loading bar (first level of a run only) and the level progress bar.
#include <gtest/gtest.h>

#include "game/flow/SetLevelSlider.h"
#include "game/flow/SplashScreenManager.h"
#include "tests/game/flow_world.h"

namespace dash::test {
namespace {

using SplashTest = FlowWorld;

// The first level fills the bar for about 10 s, then shows the begin panel; the next scene of the
// run shows the begin panel before its first frame.
TEST_F(SplashTest, FirstSceneOfTheRunOnly) {
  Open();
  EXPECT_TRUE(Active("UI/Splash"));
  EXPECT_FALSE(Active("UI/BeginPanel"));
  RunFor(9.8f);
  EXPECT_TRUE(Active("UI/Splash"));
  EXPECT_FALSE(Globals::hasShownSplash);
  RunFor(0.5f);
  EXPECT_FALSE(Active("UI/Splash"));
  EXPECT_TRUE(Active("UI/BeginPanel"));
  EXPECT_TRUE(Globals::hasShownSplash);

  engine.LoadScene(1);
  Step();
  EXPECT_FALSE(Active("UI/Splash"));
  EXPECT_TRUE(Active("UI/BeginPanel"));
}

// A bar the level data starts full ends on the first pass, and so does a splash without a bar.
TEST_F(SplashTest, FullOrMissingBarEndsAtOnce) {
  Install();
  for (bool withBar : {true, false}) {
    SCOPED_TRACE(withBar ? "full bar" : "no bar");
    Globals::hasShownSplash = false;
    Image* bar = nullptr;
    GameObject* begin = nullptr;
    GameObject* splash = nullptr;
    Enter([&](Scene& scene) {
      splash = &scene.CreateObject("Splash");
      begin = &scene.CreateObject("Begin");
      SplashScreenManager& manager = splash->AddComponent<SplashScreenManager>();
      manager.BeginUIPanel = begin;
      if (withBar) {
        bar = &scene.CreateObject("Bar", &splash->GetTransform()).AddComponent<Image>();
        bar->SetFillAmount(1);
        manager.FillImage = bar;
      }
    });
    Step();
    EXPECT_FALSE(splash->ActiveSelf());
    EXPECT_TRUE(begin->ActiveSelf());
    EXPECT_TRUE(Globals::hasShownSplash);
    if (bar) {
      EXPECT_EQ(bar->FillAmount(), 1.0f);
    }
  }
}

// A respawn reloads the level with the splash already shown. In the first scene the level waits
// on the begin panel; in any other the respawn start runs the level at once, the begin panel stays
// hidden behind it and a tap where it was starts nothing a second time.
class RespawnBeginPanelTest : public SplashTest, public ::testing::WithParamInterface<int> {};

TEST_P(RespawnBeginPanelTest, ShownInTheFirstSceneOnly) {
  const int scene = GetParam();
  Globals::hasCheckedSavedLevelLogic = true;
  Globals::hasShownSplash = true;
  Globals::hasRespawned = true;
  Globals::CurrentMiniGame = Globals::miniGame::pipe;
  Open(DASH_LEVELS_DIR, scene);
  Step(5);
  EXPECT_EQ(Active("UI/BeginPanel"), scene == 0);
  EXPECT_EQ(Active("UI/GameplayPanel"), scene != 0);
  EXPECT_EQ(Globals::hasRespawned, scene == 0) << "the first scene waits for StartGame";

  // StartGame puts the current mini-game back to none: a second start would show.
  Globals::CurrentMiniGame = Globals::miniGame::pipe;
  Vec2 centre;
  ASSERT_TRUE(engine.GetModule<UiSystem>()->LocateElement(scene == 0 ? "BeginPanel" : "GameplayPanel", centre));
  engine.GetModule<Input>()->PointerDown(centre);
  Step();
  engine.GetModule<Input>()->PointerUp(centre);
  Step(3);
  EXPECT_EQ(Globals::CurrentMiniGame == Globals::miniGame::none, scene == 0) << "StartGame from the begin panel only";
  EXPECT_FALSE(Globals::hasRespawned);
  EXPECT_FALSE(Active("UI/BeginPanel"));
  EXPECT_TRUE(Active("UI/GameplayPanel"));
}

INSTANTIATE_TEST_SUITE_P(Scenes, RespawnBeginPanelTest, ::testing::Values(0, 1, 4));

// The progress bar eases toward the share of the course behind the runner: 0 at the start, 1 at
// the finish, empty behind the start.
TEST_F(SplashTest, ProgressBarFollowsTheRunner) {
  struct Case {
    float runnerZ;
    float fill;
  };
  const Case cases[] = {{0, 0}, {20, 1}, {10, 0.5f}, {-6, 0}, {5, 0.25f}};
  Install();
  Transform* runner = nullptr;
  Image* bar = nullptr;
  SetLevelSlider* slider = nullptr;
  Enter([&](Scene& scene) {
    Transform& start = scene.CreateObject("Start").GetTransform();
    Transform& finish = scene.CreateObject("Finish").GetTransform();
    finish.SetPosition({0, 0, 20});
    runner = &scene.CreateObject("Runner").GetTransform();
    bar = &scene.CreateObject("Bar").AddComponent<Image>();
    bar->SetFillAmount(0.7f);
    slider = &scene.CreateObject("Slider").AddComponent<SetLevelSlider>();
    slider->progressBar = bar;
    slider->initialPos = &start;
    slider->finalPos = &finish;
    slider->playerPos = runner;
  });
  Step();
  EXPECT_FLOAT_EQ(slider->totalDistance, 20);
  for (const Case& c : cases) {
    runner->SetPosition({0, 0, c.runnerZ});
    const float before = bar->FillAmount();
    Step();
    EXPECT_EQ(bar->FillAmount() < before, c.fill < before) << "eases, not jumps";
    EXPECT_FLOAT_EQ(slider->distanceRemaining, 20 - std::abs(20 - c.runnerZ));
    RunFor(5);
    EXPECT_NEAR(bar->FillAmount(), c.fill, 1e-3) << "runner at z " << c.runnerZ;
  }
}

}  // namespace
}  // namespace dash::test
