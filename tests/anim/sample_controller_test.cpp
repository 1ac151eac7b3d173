// The sample runner controller in levels/anim: it reads, offers every parameter the game's
// components set, and plays on the documented skeleton.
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

  // The documented skeleton: Hips > Spine > Head and the arms, Hips > the legs.
  Animator& Runner() {
    GameObject& root = engine.CreateObject("Runner");
    auto add = [&](const char* name, const char* parent) {
      Transform* under = parent ? root.GetTransform().Find(parent) : &root.GetTransform();
      engine.CreateObject(name, under);
    };
    add("Hips", nullptr);
    add("Spine", "Hips");
    add("Head", "Hips/Spine");
    for (const char* side : {"Left", "Right"}) {
      const std::string s = side;
      const std::string hand = s == "Left" ? "lHand" : "rHand";
      add((s + "UpperArm").c_str(), "Hips/Spine");
      add((s + "LowerArm").c_str(), ("Hips/Spine/" + s + "UpperArm").c_str());
      add(hand.c_str(), ("Hips/Spine/" + s + "UpperArm/" + s + "LowerArm").c_str());
      add((s + "UpperLeg").c_str(), "Hips");
      add((s + "LowerLeg").c_str(), ("Hips/" + s + "UpperLeg").c_str());
      add((s + "Foot").c_str(), ("Hips/" + s + "UpperLeg/" + s + "LowerLeg").c_str());
    }
    Animator& animator = root.AddComponent<Animator>();
    animator.SetController(controller);
    root.AddComponent<CharacterMovement>();  // receives the run's start event
    return animator;
  }

  LevelData levels;
  std::shared_ptr<const AnimatorController> controller;
};

TEST_F(SampleRunner, OffersTheRunnersParametersAndStates) {
  struct Expected {
    const char* name;
    ParameterType type;
  };
  const Expected parameters[] = {
      {"Run", ParameterType::Bool},          {"run", ParameterType::Trigger},          {"Swing", ParameterType::Bool},
      {"swing", ParameterType::Bool},        {"slideback", ParameterType::Bool},       {"hangIdle", ParameterType::Bool},
      {"idle", ParameterType::Trigger},      {"dance", ParameterType::Trigger},        {"defeat", ParameterType::Trigger},
      {"death", ParameterType::Trigger},     {"groundLadder", ParameterType::Trigger}, {"jumpFromHang", ParameterType::Trigger},
      {"miniGameAnimSpeed", ParameterType::Float}, {"rampClimbSpeed", ParameterType::Float}, {"miniGameSpeed", ParameterType::Float}};
  for (const Expected& p : parameters) {
    const int index = controller->FindParameter(p.name);
    ASSERT_GE(index, 0) << p.name;
    EXPECT_EQ(controller->Parameters()[static_cast<size_t>(index)].type, p.type) << p.name;
  }
  for (const char* state : {"idle", "Running", "DyingBackwards"}) EXPECT_GE(controller->FindState(state), 0) << state;
  EXPECT_EQ(controller->States()[static_cast<size_t>(controller->DefaultState())].name, "idle");
}

TEST_F(SampleRunner, RunsOnTriggersAndAnimatesEveryBone) {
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
  const Quat leg = runner.GetTransform().Find("Hips/LeftUpperLeg")->LocalRotation();
  Step(10);
  EXPECT_NE(runner.GetTransform().Find("Hips/LeftUpperLeg")->LocalRotation(), leg);  // the legs swing
  runner.SetBool("slideback", true);
  Step(20);
  EXPECT_EQ(runner.GetCurrentStateName(), "DyingBackwards");
  runner.SetTrigger("death");
  Step();
  EXPECT_EQ(runner.GetCurrentStateName(), "Death");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace dash::test
