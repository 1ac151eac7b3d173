// The obstacle entry volumes: EnableMiniGameScript names the obstacle, switches the camera rig's
// obstacle work, stops or slows the runner and toggles the obstacle's panel half a second later;
// TriggerAction runs its callback list (with an optional view switch) when the runner enters.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/camera/CameraMovement.h"
#include "game/flow/Globals.h"
#include "game/minigames/EnableMiniGameScript.h"
#include "game/minigames/TriggerAction.h"
#include "game/player/CharacterMovement.h"
#include "tests/game/flow_world.h"

namespace dash::test {
namespace {

// Drives two trigger volumes with a scripted runner and checks what each entry changes. The
// fixture places a kinematic runner, the prefab camera rig, a hidden panel and one volume at the
// origin; a test sets the volume's fields, moves the runner in with Enter, lets time pass with
// RunFor and reads the results. Those results are spread over the global obstacle kind, the rig,
// the runner's components, the panel and the trace file. An entry needs the runner to have been
// outside first, so repeated entries are separated by Leave.
constexpr const char* kRunnerController = R"({
  "parameters": [{"name": "hung", "type": "trigger"}, {"name": "Warmup", "type": "trigger"},
                 {"name": "Run", "type": "bool"}],
  "states": [{"name": "Running"}]
})";

// Shared scene for both kinds of volume. The raw pointers refer to objects owned by the scene, so
// they hold good while that scene is loaded.
class EntryTriggers : public FlowWorld {
 protected:
  void SetUp() override {
    engine.AddModule(std::make_unique<PhysicsWorld>());
    OpenTrace();
    Scene& scene = EnterEmpty();

    runner = &scene.CreateObject("Runner");
    runner->SetTag("Player");
    runner->GetTransform().SetPosition(kOutside);
    Rigidbody& body = runner->AddComponent<Rigidbody>();
    // Kinematic because there is no floor: gravity would otherwise pull the runner out of the
    // positions the tests give it.
    body.SetKinematic(true);
    runner->AddComponent<BoxCollider>();
    std::string error;
    runnerController = AnimatorController::FromText(kRunnerController, "runner.json", error);
    ASSERT_TRUE(runnerController) << error;
    runner->AddComponent<Animator>().SetController(runnerController);
    movement = &runner->AddComponent<CharacterMovement>();
    movement->moveSpeed = 1;
    // Both hands are triggers under the runner with a tag of their own. The camera test reads
    // their colliders to see whether an entry enabled them again.
    for (const char* name : {"lHand", "rHand"}) {
      GameObject& hand = scene.CreateObject(name, &runner->GetTransform());
      hand.SetTag("playerHand");
      hand.AddComponent<SphereCollider>().SetTrigger(true);
      (name[0] == 'l' ? movement->lHand : movement->rHand) = &hand;
    }

    // The game's own camera rig, with its camera, views and eight blend-list entries.
    ASSERT_TRUE(levels.Open(DASH_LEVELS_DIR, error)) << error;
    GameObject* rigObject = levels.InstantiatePrefab(engine, "prefabs/camera_rig.json", nullptr, error);
    ASSERT_TRUE(rigObject) << error;
    rig = rigObject->GetComponent<CameraMovement>();
    rig->Player = &runner->GetTransform();
    cameraRef = &rigObject->GetTransform().GetChild(0)->GetGameObject();  // the view mount
    // A sibling of the view mount, both directly below the rig, so their local positions can be
    // compared with each other.
    view = &scene.CreateObject("View", &rigObject->GetTransform());
    view->GetTransform().SetLocalPosition({0, 4, -2});

    panel = &scene.CreateObject("Panel");
    // Hidden at the start, so the first toggle of a test shows it and the second hides it.
    panel->SetActive(false);

    volumeObject = &scene.CreateObject("Entry");
    volumeObject->AddComponent<BoxCollider>().SetTrigger(true);
    volume = &volumeObject->AddComponent<EnableMiniGameScript>();
    volume->miniGameUI = panel;
    // A first frame with the runner far outside, so that no test begins with a contact under way.
    Step();
  }

  // Puts the runner inside the volume (or back outside); the entry counts at the next physics step.
  void Enter(Vec3 at = {0, 0, 0.2f}) {
    runner->GetTransform().SetPosition(at);
    Step(2);
  }
  // The steps matter as much as the move: physics has to see the runner outside before the next
  // Enter can count as a new entry.
  void Leave() {
    runner->GetTransform().SetPosition(kOutside);
    Step(2);
  }
  // Tells whether the object carrying this blend-list entry is switched on; the index must lie
  // within the rig's eight entries.
  bool Blend(int index) { return rig->obstacle_Blendlists[static_cast<size_t>(index)]->GetGameObject().ActiveSelf(); }
  // The obstacle names traced so far, oldest first. A line without a name gives an empty string,
  // which makes the comparison fail instead of throwing.
  std::vector<std::string> MiniGameTrace() {
    std::vector<std::string> names;
    for (const auto& j : TraceLines("minigame")) names.push_back(j.value("name", ""));
    return names;
  }

  static constexpr Vec3 kOutside{0, 0, -20};
  std::shared_ptr<const AnimatorController> runnerController;
  GameObject* runner = nullptr;
  CharacterMovement* movement = nullptr;
  CameraMovement* rig = nullptr;
  GameObject* view = nullptr;
  GameObject* cameraRef = nullptr;  // what the rig's view easing moves
  GameObject* panel = nullptr;
  GameObject* volumeObject = nullptr;
  EnableMiniGameScript* volume = nullptr;
};

// The waits bracket the half second: 0.4 s is still short of it, and 0.4 + 0.15 = 0.55 s is past
// it. Three entries take the panel through shown, hidden and shown.
TEST_F(EntryTriggers, ThePanelTogglesHalfASecondAfterEachEntry) {
  volume->nameOftheGame = Kind::pipe;
  Enter();
  EXPECT_EQ(Globals::CurrentMiniGame, Kind::pipe) << "named at the entry itself";
  RunFor(0.4f);
  EXPECT_FALSE(panel->ActiveSelf()) << "not before half a second";
  RunFor(0.15f);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_TRUE(volumeObject->ActiveSelf()) << "shouldDeactiveSelf is off";

  // A second entry while the panel is up hides it; the one after shows it again.
  Leave();
  Enter();
  RunFor(0.55f);
  EXPECT_FALSE(panel->ActiveSelf());
  Leave();
  // Set just before the third entry, since a volume that had switched itself off earlier could not
  // be entered again.
  volume->shouldDeactiveSelf = true;
  Enter();
  RunFor(0.55f);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_FALSE(volumeObject->ActiveSelf()) << "the volume switches itself off with the toggle";

  EXPECT_EQ(MiniGameTrace(), std::vector<std::string>{"pipe"}) << "one line per change, not per entry";
}

// Switching itself off is part of the panel toggle, so with no panel shouldDeactiveSelf has no
// effect, even after the half second.
TEST_F(EntryTriggers, WithoutAPanelTheVolumeStaysAsItIs) {
  volume->miniGameUI = nullptr;
  volume->shouldDeactiveSelf = true;
  Enter();
  RunFor(0.6f);
  EXPECT_TRUE(volumeObject->ActiveSelf());
}

// An entry swaps blend-list entry 1 for the obstacle's own, 0 for the pipe or 4 for the ladder,
// and the exit swaps them back. On the ladder, entry and exit alike enable the hands and clear the
// hung trigger.
TEST_F(EntryTriggers, CameraWorkAndRunnerPerKindAndFlag) {
  struct Case {
    Kind kind;
    bool shouldDeativate;
    int blendOn;      // the blend-list entry switched on
    int blendOff;     // and the one switched off
    bool handsOn;     // the hand colliders enabled again
  } cases[] = {
      {Kind::pipe, false, 0, 1, false},
      {Kind::none, true, 1, 0, false},
      {Kind::salmon, false, 4, 1, true},
      {Kind::salmon, true, 1, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Globals::MiniGameName(c.kind)) + (c.shouldDeativate ? " exit" : " entry"));
    // Starts from the opposite of the expected result: the entry to be switched off is the one
    // that is on, so both checks need a real change.
    for (int i = 0; i < 8; ++i) rig->obstacle_Blendlists[static_cast<size_t>(i)]->GetGameObject().SetActive(i == c.blendOff);
    movement->DisableHandCollider();
    // The controller has a single state and no transitions to consume the trigger, so it stays set
    // until the volume resets it.
    runner->GetComponent<Animator>()->SetTrigger("hung");
    rig->followPlayer = true;
    volume->nameOftheGame = c.kind;
    volume->shouldDeativate = c.shouldDeativate;
    Enter();
    EXPECT_TRUE(Blend(c.blendOn));
    EXPECT_FALSE(Blend(c.blendOff));
    EXPECT_EQ(movement->lHand->GetComponent<SphereCollider>()->Enabled(), c.handsOn);
    EXPECT_EQ(movement->rHand->GetComponent<SphereCollider>()->Enabled(), c.handsOn);
    EXPECT_EQ(runner->GetComponent<Animator>()->GetBool("hung"), !c.handsOn) << "reset on the ladder only";
    EXPECT_EQ(Globals::CurrentMiniGame, c.kind);
    Leave();
    // Lets the delayed panel toggle of this case run out before the next case changes the volume's
    // fields.
    RunFor(0.6f);
  }
  // Four cases but three names: the ladder's exit keeps the kind salmon, which is no change and so
  // adds no line.
  EXPECT_EQ(MiniGameTrace(), (std::vector<std::string>{"pipe", "none", "salmon"}));
}

// The first entry leaves followPlayer false, so finding it true after the second shows that the
// view switch set it.
TEST_F(EntryTriggers, FollowFlagOrOwnViewStopAndSlow) {
  volume->cameraFollowsPlayer = false;
  rig->followPlayer = true;
  movement->canMove = true;
  Enter();
  EXPECT_FALSE(rig->followPlayer) << "without a view of its own the volume sets the follow flag";
  EXPECT_TRUE(movement->canMove);
  EXPECT_FLOAT_EQ(movement->moveSpeed, 1);
  Leave();

  volume->NewCameraViewTransform = &view->GetTransform();
  volume->cameraFollowsPlayer = true;
  volume->shouldStop = true;
  volume->slow = true;
  Enter();
  EXPECT_TRUE(rig->followPlayer) << "ShowNewCameraView with the volume's follow flag";
  EXPECT_FALSE(movement->canMove) << "stopped";
  EXPECT_FLOAT_EQ(movement->moveSpeed, 0.1f) << "the default slow value";
  RunFor(1.5f);
  EXPECT_NEAR(glm::length(cameraRef->GetTransform().LocalPosition() - view->GetTransform().LocalPosition()), 0, 0.05f)
      << "the camera eased to the volume's view";
}

// The runner's body still passes through the volume, but without the Player tag neither the
// immediate kind change nor the delayed toggle happens.
TEST_F(EntryTriggers, OnlyTheRunnerCounts) {
  runner->SetTag("Untagged");
  volume->nameOftheGame = Kind::pipe;
  Enter();
  RunFor(0.6f);
  EXPECT_EQ(Globals::CurrentMiniGame, Kind::none);
  EXPECT_FALSE(panel->ActiveSelf());
}

// StartPosBlend arrives at the volume's position, (0.5, 0, 0.5), while the runner keeps exactly
// the (0.3, 0, 0.2) it was given.
TEST_F(EntryTriggers, ChangeToStartPosIsWorkedOutButTheRunnerStaysWhereItIs) {
  volumeObject->GetTransform().SetPosition({0.5f, 0, 0.5f});
  volume->changeToStartPos = true;
  runner->GetTransform().SetPosition({0.3f, 0, 0.2f});
  Step(3);
  EXPECT_EQ(runner->GetTransform().Position(), Vec3(0.3f, 0, 0.2f));
  EXPECT_NEAR(glm::length(volume->StartPosBlend() - Vec3(0.5f, 0, 0.5f)), 0, 1e-5f);
}

TEST_F(EntryTriggers, TriggerActionActsAtOnceOrAfterItsDelay) {
  constexpr Vec3 kAction{0, 0, 10};  // clear of the entry volume
  GameObject& actionObject = engine.ActiveScene().CreateObject("Action");
  actionObject.GetTransform().SetPosition(kAction);
  actionObject.AddComponent<BoxCollider>().SetTrigger(true);
  TriggerAction& action = actionObject.AddComponent<TriggerAction>();
  CallProbe& probe = actionObject.AddComponent<CallProbe>();
  probe.AddTo(action.methodToExecute);
  Step();
  // Zero and negative delays behave alike: the callback has already run when Enter returns,
  // without any further wait.
  for (float delay : {0.0f, -1.0f}) {
    action.MethodInvokeDelay = delay;
    Enter(kAction);
    EXPECT_EQ(probe.calls, 1) << "delay " << delay << ": in the step of the entry";
    Leave();
    probe.calls = 0;
  }
  action.MethodInvokeDelay = 0.3f;
  action.NewCameraViewTransform = &view->GetTransform();
  action.cameraFollowsPlayer = false;
  rig->followPlayer = true;
  Enter(kAction);
  // Still short of the 0.3 s delay, together with the frames Enter itself steps. The follow flag
  // is unchanged here, so the view switch waits out the delay along with the callbacks.
  RunFor(0.25f);
  EXPECT_EQ(probe.calls, 0);
  EXPECT_TRUE(rig->followPlayer);
  RunFor(0.1f);
  EXPECT_EQ(probe.calls, 1);
  EXPECT_FALSE(rig->followPlayer) << "the view switch comes first, with its follow flag";

  runner->SetTag("Untagged");
  Leave();
  Enter(kAction);
  // Longer than the 0.3 s delay, so a callback wrongly scheduled by the untagged runner would have
  // shown up in the count.
  RunFor(0.5f);
  EXPECT_EQ(probe.calls, 1) << "only the runner counts";
}

}  // namespace
}  // namespace dash::test
