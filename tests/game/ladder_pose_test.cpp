// The runner's pull-ups on the salmon ladder of the game's levels, played by the built-in player:
// each of the three hops plays its whole pull-up (the state "BarUp"), and after the dismount the
// runner does not drop back into the hang.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "engine/anim/animator.h"
#include "tests/game/game_world.h"

namespace dash::test {
namespace {

class LadderPoseTest : public GameWorld, public ::testing::WithParamInterface<int> {};

TEST_P(LadderPoseTest, EveryHopPullsUpAndTheDismountLetsGo) {
  Globals::hasShownSplash = true;
  Open(DASH_LEVELS_DIR, GetParam());
  engine.GetModule<Input>()->SetTouchScreen(false);
  InstallAutoplay(engine, 0, 1);
  const Animator& animator = *engine.FindByTag("Player")->GetComponent<Animator>();
  std::vector<float> pullUps;  // seconds in "BarUp", one entry per pull-up
  bool wasPullingUp = false, letGo = false, backInTheHang = false, onTheLadder = false;
  for (float t = 0; t < 60; t += kFrame) {
    Step();
    if (Globals::CurrentMiniGame == Globals::miniGame::salmon) onTheLadder = true;
    if (onTheLadder && Globals::CurrentMiniGame == Globals::miniGame::none) break;
    const bool pullingUp = animator.IsInState("BarUp");
    if (pullingUp && !wasPullingUp) pullUps.push_back(0);
    if (pullingUp) pullUps.back() += kFrame;
    wasPullingUp = pullingUp;
    if (animator.IsInState("barOff")) letGo = true;
    if (letGo && animator.IsInState("hungClimb")) backInTheHang = true;
  }
  ASSERT_TRUE(onTheLadder);
  ASSERT_EQ(pullUps.size(), 3u);
  for (size_t i = 0; i < pullUps.size(); ++i) EXPECT_GT(pullUps[i], 0.3f) << "pull-up " << i + 1;
  EXPECT_TRUE(letGo);
  EXPECT_FALSE(backInTheHang) << "the dismount flicked the runner back into the hang";
}

INSTANTIATE_TEST_SUITE_P(Levels, LadderPoseTest, ::testing::Values(2, 3, 9),
                         [](const auto& info) { return "scene" + std::to_string(info.param); });

}  // namespace
}  // namespace dash::test
