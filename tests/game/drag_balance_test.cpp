// Drag balance in the pipe: the steering on the runner turns horizontal drags into a drift of 0.8
// units per second, and the drag bars fill towards the side of the latest drag.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "game/minigames/DragBar.h"
#include "game/minigames/SwipeMiniGameScript.h"
#include "game/player/CharacterMovement.h"
#include "tests/support/test_world.h"

namespace dash::test {
namespace {

class DragBalance : public TestWorld {
 protected:
  void SetUp() override {
    input = &engine.AddModule(std::make_unique<Input>(engine));
    engine.AddModule(std::make_unique<UiSystem>(engine));
    Scene& scene = EnterEmpty();
    GameObject& canvas = scene.CreateObject("PipeUI");
    canvas.AddComponent<Canvas>();
    instruction = &scene.CreateObject("Instruction", &canvas.GetTransform());
    panel = &scene.CreateObject("DragBarPanel", &canvas.GetTransform());
    panel->SetActive(false);  // hidden until the first press, as in the pipe
    bars = &panel->AddComponent<DragBar>();
    bars->barFillSpeed = 2;
    bars->barEmptySpeed = 1;
    bars->leftDragBar = &scene.CreateObject("Left", &panel->GetTransform()).AddComponent<Image>();
    bars->rightDragBar = &scene.CreateObject("Right", &panel->GetTransform()).AddComponent<Image>();

    runner = &scene.CreateObject("Runner");
    runner->SetActive(false);  // wired before its components wake
    runner->SetTag("Player");
    movement = &runner->AddComponent<CharacterMovement>();
    movement->canMove = true;
    movement->shear = true;
    movement->moveSpeed = 0;  // only the drift moves it
    movement->SetShearValue(0.5f);
    swipe = &runner->AddComponent<SwipeMiniGameScript>();
    swipe->SetEnabled(false);
    swipe->miniGameUI = instruction;
    swipe->dragBarPanel = panel;
    runner->SetActive(true);
    Step();
  }

  // The runner's sideways speed over the next frames, in units per second.
  float Drift(int frames = 6) {
    const float before = runner->GetTransform().Position().x;
    Step(frames);
    return (runner->GetTransform().Position().x - before) / (static_cast<float>(frames) * kFrame);
  }
  // A finger down at the centre of the screen, moved by `dx` reference pixels in each later frame.
  void Press() {
    input->PointerDown({540, 600});
    Step();
    at = 540;
  }
  void Move(float dx) {
    at += dx;
    input->PointerMove({at, 600});
    Step();
  }
  float Left() const { return bars->leftDragBar->FillAmount(); }
  float Right() const { return bars->rightDragBar->FillAmount(); }

  Input* input = nullptr;
  GameObject* instruction = nullptr;
  GameObject* panel = nullptr;
  DragBar* bars = nullptr;
  GameObject* runner = nullptr;
  CharacterMovement* movement = nullptr;
  SwipeMiniGameScript* swipe = nullptr;
  float at = 540;
};

TEST_F(DragBalance, OnlyAMoveOfMoreThanFiveReferencePixelsInAFrameSteers) {
  struct Case {
    std::vector<float> moves;  // reference pixels per frame
    float drift;               // units per second afterwards
  } cases[] = {
      {{}, 0.5f},              // a press alone leaves the pipe's own drift
      {{5}, 0.5f},             // exactly 0.5 on the axis does not steer
      {{-5}, 0.5f},
      {{3, 3, 3, 3}, 0.5f},    // slow movement never counts, however far it goes
      {{6}, 0.8f},
      {{-6}, -0.8f},
      {{-6, -12, -30}, -0.8f}, // no accumulation
      {{-6, 6}, 0.8f},         // the latest qualifying drag wins
      {{6, 1, -1}, 0.8f},      // and holds while the finger rests or trembles
  };
  for (const Case& c : cases) {
    movement->SetShearValue(0.5f);
    swipe->SetEnabled(true);
    Press();
    for (float dx : c.moves) Move(dx);
    EXPECT_NEAR(Drift(), c.drift, 1e-3f) << "moves: " << c.moves.size();
    input->PointerUp({at, 600});
    Step();
    swipe->SetEnabled(false);
    Step();
  }
}

TEST_F(DragBalance, APressHidesTheInstructionAndShowsTheBarsWhichFillRightBeforeAnyDrag) {
  swipe->SetEnabled(true);
  Step();
  EXPECT_TRUE(bars->checkDrag) << "armed on enabling";
  EXPECT_TRUE(instruction->ActiveSelf());
  EXPECT_FALSE(panel->ActiveSelf()) << "the panel waits for the first press";

  Press();
  EXPECT_FALSE(instruction->ActiveSelf());
  EXPECT_TRUE(panel->ActiveSelf());
  // Shown at 0.2 each; from the next frame the right bar fills (isleft starts false) and the left
  // one stays at its floor.
  Step(6);
  EXPECT_NEAR(Right(), 0.2f + 2 * 6 * kFrame, 1e-4f);
  EXPECT_FLOAT_EQ(Left(), 0.2f);

  Move(-8);  // the bars (earlier in the scene) took their step of this frame before the drag
  const float right = Right();
  Step();
  EXPECT_NEAR(Left(), 0.2f + 2 * kFrame, 1e-4f);
  EXPECT_NEAR(Right(), right - 1 * kFrame, 1e-4f);
  Step(58);  // a second after the drag: left filled at 2/s and capped, right emptied at 1/s
  EXPECT_FLOAT_EQ(Left(), 1.0f) << "a bar never exceeds 1";
  EXPECT_FLOAT_EQ(Right(), 0.2f) << "a bar never drops below 0.2";

  // Releasing hides nothing.
  input->PointerUp({at, 600});
  Step(3);
  EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(DragBalance, DisablingHidesBothPanelsAndAReentryShowsTheBarsAfresh) {
  swipe->SetEnabled(true);
  Press();
  Move(-8);
  Step(30);
  swipe->SetEnabled(false);
  Step();
  EXPECT_FALSE(bars->checkDrag);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FALSE(instruction->ActiveSelf());

  // Disabled: pressing and dragging change neither the drift nor the bars.
  movement->SetShearValue(-0.5f);
  Move(20);
  EXPECT_NEAR(Drift(), -0.5f, 1e-3f);
  EXPECT_FALSE(panel->ActiveSelf());

  swipe->SetEnabled(true);
  Move(0);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_FLOAT_EQ(Left(), 0.2f) << "the panel's activation set both bars to 0.2";
}

TEST_F(DragBalance, WithoutItsPanelsTheSteeringStillSteersAndSaysWhatIsMissing) {
  std::vector<std::string> errors;
  Log::SetObserver([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) errors.emplace_back(text);
  });
  swipe->miniGameUI = nullptr;
  swipe->dragBarPanel = nullptr;
  swipe->SetEnabled(true);
  Press();
  Move(-8);
  EXPECT_NEAR(Drift(), -0.8f, 1e-3f);
  swipe->SetEnabled(false);
  Step();
  Log::SetObserver(nullptr);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("SwipeMiniGameScript on Runner: miniGameUI is missing"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("dragBarPanel is missing"), std::string::npos) << errors[1];
}

}  // namespace
}  // namespace dash::test
