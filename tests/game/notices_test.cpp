// The short notices of the game's levels: the level controller's "PERFECT!" and the runner's own
// praise and miss notices are wired in every designed level, show when asked and hide themselves
// about a second later, so none stays over the try-again or the win panel.
#include <gtest/gtest.h>

#include <functional>

#include "game/flow/GameManager.h"
#include "game/player/CharacterMovement.h"
#include "tests/game/game_world.h"

namespace dash::test {
namespace {

class NoticesTest : public GameWorld, public ::testing::WithParamInterface<int> {};

TEST_P(NoticesTest, EachNoticeShowsThenHidesItself) {
  Globals::hasShownSplash = true;
  Open(DASH_LEVELS_DIR, GetParam());
  GameManager& level = *engine.FindObjectOfType<GameManager>();
  CharacterMovement& runner = *engine.FindObjectOfType<CharacterMovement>();
  ASSERT_TRUE(runner.perfectUIPanel) << "the runner's praise is wired";
  struct Notice {
    const char* panel;
    std::function<void()> show;
  };
  const Notice notices[] = {
      {"UI/PerfectPanel", [&] { level.ShowPerfectPanel(); }},
      {"UI/PerfectPanel", [&] { runner.ShowPerfectUI(); }},
      {"UI/MissPanel", [&] { runner.ShowMissPanel(); }},
  };
  for (const Notice& notice : notices) {
    SCOPED_TRACE(notice.panel);
    notice.show();
    Step();
    EXPECT_TRUE(Active(notice.panel));
    RunFor(0.5f);
    EXPECT_TRUE(Active(notice.panel)) << "long enough to be read";
    RunFor(1.0f);
    EXPECT_FALSE(Active(notice.panel)) << "it hides itself";
  }
}

INSTANTIATE_TEST_SUITE_P(DesignedLevels, NoticesTest, ::testing::Range(0, 10),
                         [](const auto& info) { return "scene" + std::to_string(info.param); });

}  // namespace
}  // namespace dash::test
