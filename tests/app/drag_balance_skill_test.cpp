// The built-in player in the pipe: it holds a finger down while the pipe's prompt or bars are on
// screen and flicks it towards the middle of the pipe when the runner has drifted off it, judging
// from the camera's picture; a crossing it is to miss it leaves alone.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "engine/core/camera.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/support/test_world.h"

namespace dash {
namespace {

class DragBalanceSkillTest : public test::TestWorld {
 protected:
  void Start(float missChance) {
    input = &engine.AddModule(std::make_unique<Input>(engine));
    ui = &engine.AddModule(std::make_unique<UiSystem>(engine));
    input->AddFeeder(std::make_unique<Autoplayer>(*ui, missChance, 5));
    Enter([this](Scene& s) {
      GameObject& camera = s.CreateObject("MainCamera");
      camera.SetTag("MainCamera");
      camera.GetTransform().SetPosition({0, 3.2f, -3});
      camera.GetTransform().SetEulerAngles({12, 0, 0});
      camera.AddComponent<Camera>();
      runner = &s.CreateObject("Runner");
      runner->SetTag("Player");
      runner->GetTransform().SetPosition({0, 0, 4});
      GameObject& pipe = s.CreateObject("PipeShape");
      pipe.GetTransform().SetPosition({0, -0.5f, 9});
      pipe.GetTransform().SetEulerAngles({90, 0, 0});
      pipe.GetTransform().SetLocalScale({1, 9, 1});
      GameObject& canvas = s.CreateObject("PipeUI");
      canvas.AddComponent<Canvas>();
      prompt = &s.CreateObject("Instruction", &canvas.GetTransform());
      prompt->AddComponent<Text>().text = DragBalanceSkill::kPromptText;
    });
  }
  // "Mouse X" of each of the next frames while the finger is down.
  std::vector<float> Watch(int frames) {
    std::vector<float> moves;
    for (int i = 0; i < frames; ++i) {
      Step();
      if (input->GetMouseButton(0)) moves.push_back(input->GetAxis("Mouse X"));
    }
    return moves;
  }
  static int Flicks(const std::vector<float>& moves, float sign) {
    int count = 0;
    for (float h : moves) count += h * sign > 0.5f;
    return count;
  }

  Input* input = nullptr;
  UiSystem* ui = nullptr;
  GameObject* runner = nullptr;
  GameObject* prompt = nullptr;
};

TEST_F(DragBalanceSkillTest, FlicksTowardsTheMiddleOnlyOnceTheRunnerHasDriftedAndLiftsWhenThePipeIsDone) {
  Start(0);
  Step(static_cast<int>(DragBalanceSkill::kReactionSeconds * 60) - 3);
  EXPECT_FALSE(input->GetMouseButton(0)) << "a moment to read the prompt";
  std::vector<float> moves = Watch(30);
  EXPECT_FALSE(moves.empty()) << "the finger went down";
  EXPECT_EQ(Flicks(moves, 1) + Flicks(moves, -1), 0) << "on the middle line: nothing to correct";

  runner->GetTransform().SetPosition({0.3f, 0, 4});  // right of the middle
  moves = Watch(30);
  EXPECT_EQ(Flicks(moves, -1), 1) << "one flick to the left";
  EXPECT_EQ(Flicks(moves, 1), 0) << "the finger goes back under the threshold";

  runner->GetTransform().SetPosition({-0.3f, 0, 4});
  moves = Watch(30);
  EXPECT_EQ(Flicks(moves, 1), 1);
  EXPECT_EQ(Flicks(moves, -1), 0);

  prompt->SetActive(false);
  Step(2);
  EXPECT_FALSE(input->GetMouseButton(0)) << "lifted when the pipe's interface is gone";
}

TEST_F(DragBalanceSkillTest, ACrossingToMissIsLeftAlone) {
  Start(1);
  runner->GetTransform().SetPosition({0.4f, 0, 4});
  EXPECT_TRUE(Watch(120).empty());
}

}  // namespace
}  // namespace dash
