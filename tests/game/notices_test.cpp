// The short notices of the game's levels: the level controller's "PERFECT!" and the runner's own
// praise and miss notices are wired in every designed level, show when asked and hide themselves
// about a second later, so none stays over the try-again or the win panel.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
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

// The try-again panel shows at once but is seen, and RETRY can be pressed, only once the fall has
// played out: invisible for 0.9 s, then fading in over 0.3 s.
TEST_P(NoticesTest, TheTryAgainPanelComesOnceTheFallIsSeen) {
  Globals::hasShownSplash = true;
  Open(DASH_LEVELS_DIR, GetParam());
  Tap("BeginPanel");
  Step(5);
  engine.FindObjectOfType<GameManager>()->RagdollDeath();
  Step();
  ASSERT_TRUE(Active("UI/TryAgainPanel"));
  const CanvasGroup& group = *Find("TryAgainPanel")->GetComponent<CanvasGroup>();
  const Button& retry = *Find("RetryButton")->GetComponent<Button>();
  struct Moment {
    float after;  // seconds since the fall
    bool seen, pressable;
  };
  float now = kFrame;
  for (const Moment m : {Moment{0.5f, false, false}, Moment{0.85f, false, false}, Moment{1.05f, true, false},
                         Moment{1.3f, true, true}}) {
    RunFor(m.after - now);
    now = m.after;
    EXPECT_EQ(group.alpha > 0, m.seen) << m.after;
    EXPECT_EQ(retry.IsInteractable(), m.pressable) << m.after;
  }
}

INSTANTIATE_TEST_SUITE_P(DesignedLevels, NoticesTest, ::testing::Range(0, 10),
                         [](const auto& info) { return "scene" + std::to_string(info.param); });

}  // namespace
}  // namespace dash::test
