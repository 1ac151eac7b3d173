// The finish of the game's own first course, as its level data binds it: the completion is
// reported once (by the level controller, not by the finish too), the runner turns to the camera
// and dances, and the arch stays in the end view while the spent trigger switches itself off. The
// built-in player plays the course (it holds an obstacle).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/program.h"
#include "engine/anim/animator.h"
#include "engine/services/analytics_outbox.h"
#include "engine/services/attribution_client.h"
#include "game/player/CharacterMovement.h"
#include "tests/game/game_world.h"

namespace dash::test {
namespace {

class CourseFinishTest : public GameWorld {
 protected:
  int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(CourseFinishTest, ReportsOnceTurnsTheRunnerAndDancesUnderTheArch) {
  Open(DASH_LEVELS_DIR, 0);
  InstallAutoplay(engine, 0, 1);
  for (int frame = 0; frame < 60 * 60 && !Active("UI/WinPanel"); ++frame) Step();
  ASSERT_TRUE(Active("UI/WinPanel")) << "the runner never reached the finish";
  RunFor(0.4f);  // before the player's moment for the win panel's NEXT has passed
  ASSERT_TRUE(Active("UI/WinPanel"));

  engine.GetModule<AttributionClient>()->Outbox()->Flush();  // the outbox writes on a thread of its own
  std::ifstream in(TempDir() / "data" / "analytics-outbox.jsonl");
  const std::string outbox(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(Count(outbox, "\"status\":\"complete\""), 1) << outbox;
  EXPECT_EQ(Count(outbox, "\"LevelComplete\""), 1) << outbox;

  GameObject* runner = Find("Runner");
  ASSERT_TRUE(runner);
  EXPECT_NEAR(runner->GetTransform().EulerAngles().y, 180, 0.01f);
  EXPECT_FALSE(runner->GetComponent<CharacterMovement>()->canMove);
  EXPECT_EQ(runner->GetComponent<Animator>()->GetCurrentStateName(), "Dance");

  EXPECT_FALSE(Active("Finish/FinishLine"));
  EXPECT_TRUE(Active("Finish/Banner"));
  EXPECT_TRUE(Active("Finish/LeftPost"));
}

}  // namespace
}  // namespace dash::test
