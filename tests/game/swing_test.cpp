// The swing and the swing chase: the pumping's beat, the vignette's rules, the release impulse
// (nothing on a backward swing or with no ring held), two pumping routines after a quick re-enable,
// the chase's late controls, its slider reset and a chase ring without its hang point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/minigames/HingeJointUnit.h"
#include "game/minigames/SwingChaseGameManager.h"
#include "game/minigames/SwingGameManager.h"
#include "game/minigames/SwingRing.h"
#include "tests/game/game_world.h"

namespace dash::test {
namespace {

constexpr const char* kHanger = R"({
  "parameters": [
    {"name": "swing", "type": "bool"}, {"name": "swingForward", "type": "bool"}, {"name": "swingBack", "type": "bool"},
    {"name": "swingHangIdle", "type": "bool"}, {"name": "hangIdle", "type": "bool"},
    {"name": "inPlaceHung", "type": "trigger"}, {"name": "barOff", "type": "trigger"}, {"name": "jumpFromHang", "type": "trigger"}
  ],
  "states": [{"name": "Idle"}]
})";

constexpr float kRunnerMass = 60;

template <class Manager>
class SwingWorld : public GameWorld {
 protected:
  void SetUp() override {
    Install();
    Log::SetObserver([this](LogLevel level, std::string_view text) {
      if (level == LogLevel::Error) errors.emplace_back(text);
    });
    EnterEmpty();
    GameObject& runner = engine.CreateObject("Runner");
    runner.SetTag("Player");
    runnerBody = &runner.AddComponent<Rigidbody>();
    runnerBody->SetMass(kRunnerMass);
    runnerBody->SetUseGravity(false);
    runnerBox = &runner.AddComponent<BoxCollider>();
    runnerBox->SetTrigger(true);
    std::string error;
    animator = &runner.AddComponent<Animator>();
    animator->SetController(AnimatorController::FromText(kHanger, "hanger.json", error));

    // A free-turning ring without gravity or hinge: each push changes its spin by the same step.
    ring = &engine.CreateObject("Ring");
    ring->GetTransform().SetPosition({0, 3, 0});
    ringBody = &ring->AddComponent<Rigidbody>();
    ringBody->SetUseGravity(false);
    ringBody->SetAngularDrag(0);
    ring->AddComponent<BoxCollider>().SetTrigger(true);
    unit = &ring->AddComponent<HingeJointUnit>();

    GameObject& slider = engine.CreateObject("SwingSlider");
    this->slider = &slider.AddComponent<Slider>();
    this->slider->minValue = -1;
    GameObject& vignette = engine.CreateObject("GreenVignette");
    this->vignette = &vignette.AddComponent<Image>();
    this->vignette->color = {0.25f, 1, 0.35f, 0};

    manager = &engine.CreateObject("Swing").template AddComponent<Manager>();
    manager->PlayerRef = &runner.GetTransform();
    manager->forceValue = 0.01f;
    manager->SwingJumpForce = 100;
    manager->SwingSliderUIRef = this->slider;
    manager->GreenVignetteImage = this->vignette;
    Step();
  }
  void TearDown() override { Log::SetObserver(nullptr); }

  // Runs in frames of one millisecond and returns the times of each change of the pumping's half
  // ("swingForward" on, then "swingBack" on, ...), from the first forward half.
  std::vector<double> HalfStarts(float seconds) {
    std::vector<double> starts;
    bool forward = animator->GetBool("swingForward");
    bool back = animator->GetBool("swingBack");
    if (forward) starts.push_back(engine.GetTime().time);
    const double end = engine.GetTime().time + seconds;
    while (engine.GetTime().time < end) {
      Step(1, 0.001f);
      const bool f = animator->GetBool("swingForward"), b = animator->GetBool("swingBack");
      if ((f && !forward) || (b && !back)) starts.push_back(engine.GetTime().time);
      forward = f;
      back = b;
    }
    return starts;
  }

  Rigidbody* runnerBody = nullptr;
  BoxCollider* runnerBox = nullptr;
  Animator* animator = nullptr;
  GameObject* ring = nullptr;
  Rigidbody* ringBody = nullptr;
  HingeJointUnit* unit = nullptr;
  Slider* slider = nullptr;
  Image* vignette = nullptr;
  Manager* manager = nullptr;
  std::vector<std::string> errors;
};

using Swings = ::testing::Types<SwingGameManager, SwingChaseGameManager>;
template <class Manager>
using SwingTest = SwingWorld<Manager>;
TYPED_TEST_SUITE(SwingTest, Swings);

TEST(SwingRing, TheDelayLowersByOneHundredthUntilItIsBelowPointFiveFour) {
  // After n back halves, in 32-bit floats: the eleventh value lies just above 0.54, so a twelfth
  // step still lowers it; from then on it stays at 0.53.
  float delay = SwingRing::kFirstSwingDelay;
  const std::vector<float> expected = {0.65f, 0.64f, 0.63f, 0.62f, 0.61f, 0.60f, 0.59f,
                                       0.58f, 0.57f, 0.56f, 0.55f, 0.54f, 0.53f, 0.53f, 0.53f};
  for (size_t n = 0; n < expected.size(); ++n) {
    EXPECT_NEAR(delay, expected[n], 1e-5f) << "after " << n << " back halves";
    delay = SwingRing::LowerDelay(delay);
  }
  float eleven = SwingRing::kFirstSwingDelay;
  for (int i = 0; i < 11; ++i) eleven = SwingRing::LowerDelay(eleven);
  EXPECT_GE(eleven, 0.54f);
}

TEST(SwingRing, VignetteRules) {
  struct Case {
    bool held;
    float spin, maxAchieved;
    float swing, chaseForward;
  } cases[] = {
      {true, -1.4f, -1.4f, 0.2f, 0},       // swing: 1.4 forward is enough; the chase wants 1.5
      {true, -1.5f, -1.5f, 0.2f, 0.2f},
      {true, 0, -2, 0.2f, 0},              // not yet swinging back: the swing's rule holds
      {true, 0.1f, -2, 0, 0},              // swinging back
      {true, -2, -1.3f, 0, 0},             // the last forward reading too slow
      {true, -1.0f, -1.6f, 0.2f, 0},       // the chase needs faster than 1 now
      {false, -3, -3, 0, 0},               // no ring held
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(SwingRing::VignetteAlpha(c.held, c.spin, c.maxAchieved), c.swing) << c.spin << " " << c.maxAchieved;
    EXPECT_FLOAT_EQ(SwingChaseGameManager::ForwardVignetteAlpha(c.held, c.spin, c.maxAchieved), c.chaseForward)
        << c.spin << " " << c.maxAchieved;
  }
}

TYPED_TEST(SwingTest, PumpingBeatsAtPointSixFiveThenShorter) {
  this->manager->ToggleSwingBehaviour(true);
  const std::vector<double> starts = this->HalfStarts(5.3f);
  const std::vector<double> waits = {0.65, 0.64, 0.64, 0.63, 0.63, 0.62, 0.62, 0.61};
  ASSERT_GE(starts.size(), waits.size() + 1);
  for (size_t i = 0; i < waits.size(); ++i) EXPECT_NEAR(starts[i + 1] - starts[i], waits[i], 0.0025) << "wait " << i;
  EXPECT_FLOAT_EQ(this->vignette->color.r, 0.25f);  // only the alpha is touched
}

TYPED_TEST(SwingTest, VignetteShowsAtAFastForwardPush) {
  this->manager->CurrentlyGrabbedHingeRef = this->ringBody;
  this->ringBody->SetAngularVelocity({-2.5f, 0, 0});
  this->manager->ToggleSwingBehaviour(true);
  EXPECT_FLOAT_EQ(this->vignette->color.a, SwingRing::kVignetteAlpha);
  this->ringBody->SetAngularVelocity({-1.2f, 0, 0});
  // The back half, the ring still going forward but slower: the swing compares with the forward
  // reading (-2.5), the chase with this moment's (-1.2).
  this->RunFor(0.66f);
  const bool chase = std::is_same_v<TypeParam, SwingChaseGameManager>;
  EXPECT_FLOAT_EQ(this->vignette->color.a, chase ? 0 : SwingRing::kVignetteAlpha);
  this->ringBody->SetAngularVelocity({1.0f, 0, 0});
  this->RunFor(0.65f);  // the next forward half: swinging back
  EXPECT_FLOAT_EQ(this->vignette->color.a, 0);
}

TYPED_TEST(SwingTest, ReleaseThrowsOnlyOnAForwardSwing) {
  struct Case {
    float spin;
    float expectedSpeed;  // forward and upward, metres per second
  } cases[] = {{-3, 3 * 100 / kRunnerMass}, {-1, 1 * 100 / kRunnerMass}, {0, 0}, {2, 0}};
  for (const Case& c : cases) {
    this->runnerBody->SetKinematic(true);
    this->runnerBody->SetVelocity({0, 0, 0});
    this->manager->CurrentlyGrabbedHingeRef = this->ringBody;
    this->manager->CurrentSwingDirection = {-1, 0, 0};
    this->ringBody->SetAngularVelocity({c.spin, 0, 0});
    this->manager->OnSwingSliderReleased();
    this->Step(2);
    EXPECT_NEAR(this->runnerBody->Velocity().z, c.expectedSpeed, 1e-3f) << "spin " << c.spin;
    EXPECT_FALSE(this->runnerBody->IsKinematic());
  }
}

TYPED_TEST(SwingTest, WithNoRingHeldNothingIsPushedOrThrown) {
  this->slider->SetValue(0.8f);
  this->manager->PerformSwing();
  this->manager->ToggleSwingBehaviour(true);
  this->RunFor(1.5f);
  this->manager->OnSwingSliderReleased();
  this->Step(2);
  EXPECT_FLOAT_EQ(this->vignette->color.a, 0);
  EXPECT_NEAR(this->runnerBody->Velocity().z, 0, 1e-6f);
  EXPECT_NEAR(this->ringBody->AngularVelocity().x, 0, 1e-6f);
}

TYPED_TEST(SwingTest, AQuickReEnableLeavesTwoRoutinesPumping) {
  this->manager->CurrentlyGrabbedHingeRef = this->ringBody;
  this->manager->ToggleSwingBehaviour(true);
  this->RunFor(0.1f);
  const float push = -this->ringBody->AngularVelocity().x;  // one forward push
  ASSERT_GT(push, 0);
  this->manager->ToggleSwingBehaviour(false);
  this->manager->ToggleSwingBehaviour(true);  // the first routine has not reached its check yet
  this->RunFor(0.1f);
  EXPECT_NEAR(this->ringBody->AngularVelocity().x, -2 * push, 1e-4f);
  this->RunFor(0.55f);  // the first routine's back half
  EXPECT_NEAR(this->ringBody->AngularVelocity().x, -push, 1e-4f);
  this->RunFor(0.1f);  // the second's
  EXPECT_NEAR(this->ringBody->AngularVelocity().x, 0, 1e-4f);
  this->RunFor(0.6f);  // both forward again
  EXPECT_NEAR(this->ringBody->AngularVelocity().x, -2 * push, 1e-4f);
}

TYPED_TEST(SwingTest, CatchingARingHangsTheRunnerAndSwitchesTheRingOff) {
  this->unit->PlayerPosition = &this->engine.CreateObject("HangPoint", &this->ring->GetTransform()).GetTransform();
  this->unit->PlayerPosition->SetLocalPosition(SwingGameManager::kHangingOffset);
  Globals::CurrentMiniGame = std::is_same_v<TypeParam, SwingGameManager> ? Globals::miniGame::swingJump : Globals::miniGame::swingChase;
  this->slider->GetGameObject().SetActive(false);
  this->unit->Behaviour(*this->runnerBox);
  EXPECT_EQ(this->runnerBody->GetTransform().Parent(), &this->ring->GetTransform());
  EXPECT_TRUE(this->runnerBody->IsKinematic());
  EXPECT_TRUE(this->slider->GetGameObject().ActiveSelf());
  EXPECT_FALSE(this->ring->template GetComponent<BoxCollider>()->Enabled());
  EXPECT_EQ(this->manager->CurrentlyGrabbedHingeRef.Get(), this->ringBody);
  this->RunFor(1);
  const Vec3 at = this->runnerBody->GetTransform().LocalPosition();
  EXPECT_NEAR(glm::length(at - SwingGameManager::kHangingOffset), 0, 0.02f);
  this->manager->ToggleHingeJointsCollider(true);  // not listed: nothing re-armed
  EXPECT_FALSE(this->ring->template GetComponent<BoxCollider>()->Enabled());
  this->manager->AllHingeJoints = {this->unit};
  this->manager->ToggleHingeJointsCollider(true);
  EXPECT_TRUE(this->ring->template GetComponent<BoxCollider>()->Enabled());
}

// A release a frame or a few after the catch, while the runner still blends into its hanging pose:
// the blend ends with the hold, and the runner falls from where it let go instead of being pulled
// across the course to the hang offset taken as a world position.
TYPED_TEST(SwingTest, ALetGoDuringTheHangingBlendLeavesTheRunnerWhereItLetGo) {
  this->unit->PlayerPosition = &this->engine.CreateObject("HangPoint", &this->ring->GetTransform()).GetTransform();
  this->unit->PlayerPosition->SetLocalPosition(SwingGameManager::kHangingOffset);
  Globals::CurrentMiniGame = std::is_same_v<TypeParam, SwingGameManager> ? Globals::miniGame::swingJump : Globals::miniGame::swingChase;
  for (const int framesHeld : {1, 2, 5, 13}) {
    this->runnerBody->GetTransform().SetParent(nullptr, true);
    this->runnerBody->GetTransform().SetPosition({0, 1, 4});
    this->runnerBody->SetKinematic(true);
    this->ring->template GetComponent<BoxCollider>()->SetEnabled(true);
    this->unit->Behaviour(*this->runnerBox);
    ASSERT_EQ(this->runnerBody->GetTransform().Parent(), &this->ring->GetTransform());
    this->Step(framesHeld);
    this->manager->OnSwingSliderReleased();
    const Vec3 letGo = this->runnerBody->GetTransform().Position();
    ASSERT_EQ(this->runnerBody->GetTransform().Parent(), nullptr);
    this->RunFor(0.5f);
    const Vec3 at = this->runnerBody->GetTransform().Position();
    EXPECT_NEAR(at.z, letGo.z, 0.01f) << framesHeld << " frames held";
  }
}

using SwingJumpTest = SwingWorld<SwingGameManager>;

TEST_F(SwingJumpTest, PutAtRestHangsARingStillWhereItStarted) {
  const Vec3 start = this->ring->GetTransform().Position();
  this->ringBody->SetVelocity({0, 0, 2});
  this->ringBody->SetAngularVelocity({-3, 0, 0});
  this->RunFor(0.5f);
  ASSERT_GT(glm::length(this->ring->GetTransform().Position() - start), 0.5f);
  this->unit->PutAtRest();
  this->RunFor(0.5f);
  EXPECT_NEAR(glm::length(this->ring->GetTransform().Position() - start), 0, 1e-4f);
  EXPECT_NEAR(std::abs(this->ring->GetTransform().Rotation().w), 1, 1e-6f);
  EXPECT_NEAR(glm::length(this->ringBody->AngularVelocity()), 0, 1e-6f);
}

// The chase with its controls reachable from the test.
class ChaseProbe : public SwingChaseGameManager {
 public:
  void SetControls(GameObject* controls) { ControlsUI = controls; }
};
using ChaseTest = SwingWorld<ChaseProbe>;

TEST_F(ChaseTest, ControlsComeUpOnePointEightSecondsAfterInitialize) {
  GameObject& controls = engine.CreateObject("ChaseControls");
  manager->SetControls(&controls);
  for (const bool showUI : {false, true}) {
    manager->Initialize(showUI);
    EXPECT_EQ(controls.ActiveSelf(), showUI);
    controls.SetActive(false);
    RunFor(1.75f);
    EXPECT_FALSE(controls.ActiveSelf());
    RunFor(0.1f);
    EXPECT_TRUE(controls.ActiveSelf());
  }
}

TEST_F(ChaseTest, ReleasePutsTheSliderBackWithoutLosingTheThrow) {
  // Bound as the chase's section binds it: each change of the value pushes the ring.
  const OperationInfo* moved = Registry::Find("SwingChaseGameManager")->FindOperation("OnSwingSliderMoved");
  ASSERT_NE(moved, nullptr);
  slider->onValueChanged.Add(*manager, *moved);
  manager->CurrentlyGrabbedHingeRef = ringBody;
  slider->SetValue(1);
  EXPECT_FLOAT_EQ(manager->CurrentSwingDirection.x, -1);
  manager->PerformSwing();
  ringBody->SetAngularVelocity({-3, 0, 0});
  Step();
  runnerBody->SetKinematic(true);
  manager->OnSwingSliderReleased();
  EXPECT_FLOAT_EQ(slider->Value(), 0);
  EXPECT_FLOAT_EQ(manager->CurrentSwingDirection.x, -1);
  EXPECT_FALSE(slider->GetGameObject().ActiveSelf());
  Step(2);
  EXPECT_GT(runnerBody->Velocity().z, 4);
}

TEST_F(ChaseTest, ARingWithoutItsHangPointIsCaughtWhereTheRunnerIs) {
  GameObject& bare = engine.CreateObject("BareRing");
  bare.GetTransform().SetPosition({0, 3, 4});
  bare.AddComponent<Rigidbody>().SetUseGravity(false);
  HingeJointUnit& bareUnit = bare.AddComponent<HingeJointUnit>();
  Step();
  ASSERT_EQ(errors.size(), 2u);  // this ring and the fixture's, at set-up
  EXPECT_EQ(errors[1], "Player Position not Specified for BareRing");
  runnerBody->GetTransform().SetPosition({0, 1, 4});
  manager->OnNewSwingGrabbed(&bareUnit);
  const Vec3 caughtAt = runnerBody->GetTransform().LocalPosition();
  RunFor(0.5f);
  EXPECT_NEAR(glm::length(runnerBody->GetTransform().LocalPosition() - caughtAt), 0, 1e-4f);
  EXPECT_EQ(runnerBody->GetTransform().Parent(), &bare.GetTransform());
}

}  // namespace
}  // namespace dash::test
