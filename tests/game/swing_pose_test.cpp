// The runner's pose on the swing of the game's levels 6 and 8: at the catch it hangs from the ring
// (the hang states of its controller), not in the warm-up of the stop that comes with the catch, and
// after a release the next catch hangs again instead of playing the release's clip.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "game/minigames/HingeJointUnit.h"
#include "game/minigames/SwingGameManager.h"
#include "tests/game/game_world.h"

namespace dash::test {
namespace {

class SwingPoseTest : public GameWorld, public ::testing::WithParamInterface<int> {
 protected:
  bool Hanging() const {
    for (const char* state : {"inPlaceHung", "swingHangIdle", "swing", "swingForward", "swingBack"}) {
      if (animator->IsInState(state)) return true;
    }
    return false;
  }
  // Runs until the runner hangs from a ring (at most `seconds`).
  bool Caught(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) {
      Step();
      const Transform* parent = runner->GetTransform().Parent();
      if (parent && parent->GetGameObject().GetComponent<HingeJointUnit>()) return true;
    }
    return false;
  }
  GameObject* runner = nullptr;
  Animator* animator = nullptr;
};

TEST_P(SwingPoseTest, TheCatchHangsTheRunnerEveryTime) {
  Globals::hasShownSplash = true;
  Open(DASH_LEVELS_DIR, GetParam());
  Tap("BeginPanel");
  Step(5);
  runner = engine.FindByTag("Player");
  animator = runner->GetComponent<Animator>();
  SwingGameManager& swing = *engine.FindObjectOfType<SwingGameManager>();
  runner->GetTransform().SetPosition(swing.RespawnPoint->Position());
  for (int catchNumber = 1; catchNumber <= 2; ++catchNumber) {
    SCOPED_TRACE(catchNumber);
    ASSERT_TRUE(Caught(6));
    RunFor(0.6f);
    EXPECT_TRUE(Hanging()) << "in state " << animator->GetCurrentStateName();
    // Let go into the pit: the reset brings the runner back to the first ring for the next catch.
    swing.OnSwingSliderReleased();
    RunFor(0.1f);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, SwingPoseTest, ::testing::Values(5, 7),
                         [](const auto& info) { return "scene" + std::to_string(info.param); });

}  // namespace
}  // namespace dash::test
