// The runner's controller in levels/anim: it reads, offers every parameter and state the game's
// components use, its transitions take the runner where the game waits for it, and every state
// plays on the runner prefab's own skeleton.
#include <gtest/gtest.h>

#include "engine/data/level_data.h"
#include "game/player/CharacterMovement.h"
#include "tests/anim/anim_world.h"

namespace dash::test {
namespace {

class SampleRunner : public AnimWorld {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(levels.Open(DASH_LEVELS_DIR, error)) << error;
    Animation reader(&levels);
    controller = reader.Load(engine, "anim/runner.json", &error);
    ASSERT_TRUE(controller) << error;
  }

  // The runner prefab, playing the controller read above.
  Animator& Runner() {
    std::string error;
    GameObject* runner = levels.InstantiatePrefab(engine, "prefabs/runner.json", nullptr, error);
    EXPECT_TRUE(runner) << error;
    Animator* animator = runner ? runner->GetComponent<Animator>() : nullptr;
    EXPECT_TRUE(animator);
    animator->SetController(controller);
    errors.clear();  // the prefab's own controller path means nothing to a module without level data
    return *animator;
  }

  LevelData levels;
  std::shared_ptr<const AnimatorController> controller;
};

// The states an obstacle, the ladder, the swing or the rock climb hold the runner in; each runs on
// when the bool "Run" comes on or the trigger "run" is fired.
const char* const kObstacleStates[] = {
    "boxJump",      "stairClimb",    "spiderWall",   "sideWall",       "broadway",
    "swingChase",   "rampClimb",     "jumpToHang",   "hungClimb",      "BarUp",
    "barOff",       "fallFromSalmonLadder",          "groundLadder",   "inPlaceHung",
    "swingHangIdle", "swing",        "swingForward", "swingBack",      "hangIdle",
    "jumpFromHang", "IdleToGrabRock", "RockJumpLeft", "RockJumpRight", "RockJumpUp",
    "RockHold",     "RockGameFinish", "boxJumpCourse", "spiderWallCourse", "stairClimbCourse",
    "sideWallCourse"};

TEST_F(SampleRunner, OffersEveryParameterAndState) {
  struct Expected {
    const char* name;
    ParameterType type;
  };
  const Expected parameters[] = {
      {"Run", ParameterType::Bool},           {"slideback", ParameterType::Bool},
      {"climb", ParameterType::Bool},         {"Shear", ParameterType::Bool},
      {"Swing", ParameterType::Bool},         {"swing", ParameterType::Bool},
      {"swingForward", ParameterType::Bool},  {"swingBack", ParameterType::Bool},
      {"swingHangIdle", ParameterType::Bool}, {"hangIdle", ParameterType::Bool},
      {"run", ParameterType::Trigger},        {"idle", ParameterType::Trigger},
      {"dance", ParameterType::Trigger},      {"defeat", ParameterType::Trigger},
      {"Warmup", ParameterType::Trigger},     {"win", ParameterType::Trigger},
      {"death", ParameterType::Trigger},      {"hung", ParameterType::Trigger},
      {"jumpToHang", ParameterType::Trigger}, {"barUp", ParameterType::Trigger},
      {"barOff", ParameterType::Trigger},     {"fallFromSalmonLadder", ParameterType::Trigger},
      {"inPlaceHung", ParameterType::Trigger}, {"jumpFromHang", ParameterType::Trigger},
      {"IdleToGrabRock", ParameterType::Trigger}, {"RockJumpLeft", ParameterType::Trigger},
      {"RockJumpRight", ParameterType::Trigger}, {"RockJumpUp", ParameterType::Trigger},
      {"RockGameFinish", ParameterType::Trigger}, {"groundLadder", ParameterType::Trigger},
      {"boxJump", ParameterType::Trigger},    {"stairClimb", ParameterType::Trigger},
      {"spiderWall", ParameterType::Trigger}, {"sideWall", ParameterType::Trigger},
      {"broadway", ParameterType::Trigger},   {"swingChase", ParameterType::Trigger},
      {"rampClimb", ParameterType::Trigger},  {"miniGameAnimSpeed", ParameterType::Float},
      {"rampClimbSpeed", ParameterType::Float}, {"miniGameSpeed", ParameterType::Float}};
  for (const Expected& p : parameters) {
    const int index = controller->FindParameter(p.name);
    ASSERT_GE(index, 0) << p.name;
    EXPECT_EQ(controller->Parameters()[static_cast<size_t>(index)].type, p.type) << p.name;
  }
  for (const char* state : {"idle", "Running", "Warmup", "Dance", "Win", "Defeat", "Death", "DyingBackwards", "Shear",
                            "Climbing"}) {
    EXPECT_GE(controller->FindState(state), 0) << state;
  }
  for (const char* state : kObstacleStates) EXPECT_GE(controller->FindState(state), 0) << state;
  EXPECT_EQ(controller->States()[static_cast<size_t>(controller->DefaultState())].name, "idle");
}

// Where the game waits for a state by name, the parameter it sets leads there.
TEST_F(SampleRunner, TransitionsTheGameWaitsFor) {
  struct Case {
    const char* from;
    const char* parameter;  // a trigger, or a bool turned on
    const char* to;
  };
  const Case cases[] = {
      {"Running", "slideback", "DyingBackwards"}, {"idle", "slideback", "DyingBackwards"},
      {"Running", "hung", "hungClimb"},           {"jumpToHang", "hung", "hungClimb"},
      {"BarUp", "hung", "hungClimb"},             {"hungClimb", "barUp", "BarUp"},
      {"fallFromSalmonLadder", "hung", "fallFromSalmonLadder"}, {"Death", "hung", "Death"},  // the bar's "hung" after a fall
      {"hungClimb", "barOff", "barOff"},          {"swingForward", "barOff", "barOff"},
      {"Running", "Warmup", "Warmup"},            {"Running", "Shear", "Shear"},
      {"rampClimb", "climb", "Climbing"},         {"Running", "win", "Win"},
      {"Win", "dance", "Dance"},                  {"hangIdle", "jumpFromHang", "jumpFromHang"},
      {"inPlaceHung", "swingForward", "swingForward"}, {"RockHold", "RockJumpLeft", "RockJumpLeft"},
  };
  Animator& runner = Runner();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " + " + c.parameter);
    for (const char* b : {"Run", "slideback", "climb", "Shear", "swingForward"}) runner.SetBool(b, false);
    runner.Play(c.from);
    Step(2);
    ASSERT_EQ(runner.GetCurrentStateName(), c.from);
    runner.SetTrigger(c.parameter);  // on a bool: turns it on
    Step(2);
    EXPECT_EQ(runner.GetCurrentStateName(), c.to);
    runner.ResetTrigger(c.parameter);
  }
  // The slide back holds until the bool goes off, far enough for the wait on 0.8 of it to end.
  runner.SetBool("slideback", true);
  runner.Play("Running");
  RunFor(1.5f);
  EXPECT_EQ(runner.GetCurrentStateName(), "DyingBackwards");
  EXPECT_GE(runner.GetNormalizedTime(), 0.8f);
  runner.SetBool("slideback", false);
  Step(2);
  EXPECT_EQ(runner.GetCurrentStateName(), "idle");
  // A reset after a death runs on.
  runner.SetTrigger("death");
  Step(2);
  EXPECT_EQ(runner.GetCurrentStateName(), "Death");
  runner.SetBool("Run", true);
  Step(2);
  EXPECT_EQ(runner.GetCurrentStateName(), "Running");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SampleRunner, EveryObstacleStateRunsOnOnTheBoolAndOnTheTrigger) {
  Animator& runner = Runner();
  CharacterMovement* movement = runner.GetComponent<CharacterMovement>();
  ASSERT_TRUE(movement);
  for (const char* state : kObstacleStates) {
    SCOPED_TRACE(state);
    for (const bool onTrigger : {false, true}) {
      runner.SetBool("Run", false);
      movement->canMove = false;
      runner.Play(state);
      Step(3);
      ASSERT_EQ(runner.GetCurrentStateName(), state) << "held while the bool is off";
      if (onTrigger) {
        runner.SetTrigger("run");
      } else {
        runner.SetBool("Run", true);
      }
      RunFor(0.5f);
      EXPECT_EQ(runner.GetCurrentStateName(), "Running") << (onTrigger ? "on \"run\"" : "on \"Run\"");
      EXPECT_EQ(movement->canMove, onTrigger) << "the trigger's run start sets the runner moving";
    }
  }
}

TEST_F(SampleRunner, EveryStatePlaysOnThePrefabsSkeleton) {
  Animator& runner = Runner();
  Step(10);
  EXPECT_EQ(runner.GetCurrentStateName(), "idle");
  runner.SetTrigger("run");
  Step(2);
  EXPECT_EQ(runner.GetCurrentStateName(), "RunStart");
  EXPECT_TRUE(runner.GetComponent<CharacterMovement>()->canMove);  // its event starts the runner
  Step(30);
  EXPECT_EQ(runner.GetCurrentStateName(), "Running");
  EXPECT_FALSE(runner.GetBool("run"));
  const Transform* leg = runner.GetTransform().Find("Hips/LeftUpperLeg");
  ASSERT_TRUE(leg);
  const Quat stride = leg->LocalRotation();
  Step(10);
  EXPECT_NE(leg->LocalRotation(), stride);  // the legs swing
  for (const AnimatorState& state : controller->States()) {
    runner.Play(state.name);
    Step(5);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();  // no bone of a clip is missing from the prefab
}

}  // namespace
}  // namespace dash::test
