// The course elements on the runner: the pipe's drift volumes, the launch, the ladder's hanging
// volume, the climb volume, the ramp's reset element and the parent switch.
#include <gtest/gtest.h>

#include "engine/anim/multi_parent_constraint.h"
#include "engine/core/engine.h"
#include "game/player/EnableClimbing.h"
#include "game/player/MovementSheerInducer.h"
#include "game/player/ResetIdlePose.h"
#include "game/player/launchUpwards.h"
#include "game/player/mParent.h"
#include "tests/game/runner_world.h"

namespace dash::test {
namespace {

// Each test builds a small scene through the fixture's Build, then either lets the runner reach an
// element by physics or calls the element's trigger handler directly with a chosen collider.
// Results are read from the runner's fields, its animator and the captured log, so a test that
// counts log lines covers every entry made since its scene was built.
class CourseElementsTest : public RunnerWorld {
 protected:
  // A trigger volume across the course at `z`.
  static GameObject& Volume(Scene& scene, const char* name, float z) {
    GameObject& volume = scene.CreateObject(name);
    volume.GetTransform().SetPosition({0, 1, z});
    BoxCollider& box = volume.AddComponent<BoxCollider>();
    // Centred at height 1, the box spans x from -3 to 3, y from 0 to 2 and 0.25 m of z to either
    // side, so a runner on the course cannot pass beside it.
    box.SetSize({6, 2, 0.5f});
    box.SetTrigger(true);
    return volume;
  }
};

TEST_F(CourseElementsTest, DriftVolumesInARowStartStopAndStartAgain) {
  Build([](Scene& scene) {
    for (const float z : {5.0f, 10.0f, 15.0f}) Volume(scene, "Inducer", z).AddComponent<MovementSheerInducer>();
    // Something else that crosses the first volume is ignored.
    GameObject& crate = scene.CreateObject("Crate");
    crate.GetTransform().SetPosition({0, 1, 5});
    crate.AddComponent<Rigidbody>().SetUseGravity(false);
    crate.AddComponent<BoxCollider>();
  });
  CharacterMovement& runner = Movement();
  runner.moveSpeed = 2;  // 10 metres per second
  runner.Run();
  std::vector<bool> shearAt;
  // Each sample lies 2.5 m past a volume and short of the next, so it reads the state that one
  // volume left behind.
  for (const float z : {7.5f, 12.5f, 17.5f}) {
    while (Position().z < z) Step();
    shearAt.push_back(runner.shear);
  }
  EXPECT_EQ(shearAt, (std::vector<bool>{true, false, true}));
  // The message names the state found on entry, not the new one: the first and third volumes find
  // the drift off, the second finds it on.
  EXPECT_EQ(Logged(infos, "ShearFalse"), 2);
  EXPECT_EQ(Logged(infos, "ShearTrue"), 1);
}

TEST_F(CourseElementsTest, LaunchGivesOneStepOfForce) {
  for (const float force : {0.0f, 600.0f}) {
    SCOPED_TRACE(force);
    Build([force](Scene& scene) { Volume(scene, "Launch", 1).AddComponent<launchUpwards>().upwardForce = force; });
    Movement().moveSpeed = 2;
    Movement().Run();
    RunFor(0.5f);
    // At 10 m/s the runner is well past the volume after half a second, so the speed left is one
    // fixed step's worth: 600 * 0.02 / 60 = 0.2. A force applied on every step inside the volume
    // would give more.
    EXPECT_NEAR(Body().Velocity().y, force * Time::kFixedDelta / 60, 1e-4f);  // 0.2 m/s for 600 N on 60 kg
  }
}

TEST_F(CourseElementsTest, HangingVolumeHangsOnceUntilALadderDeathRearmsIt) {
  Build();
  GameObject& volume = Movement().salmonclimbPos[0]->GetGameObject();
  enableHanging& hanging = *volume.GetComponent<enableHanging>();
  Collider& body = *Runner().GetComponent<CapsuleCollider>();
  Collider& hand = *Movement().lHand->GetComponent<Collider>();
  hanging.OnTriggerEnter(hand);  // not the object tagged "Player"
  EXPECT_FALSE(hanging.entered);
  hanging.OnTriggerEnter(body);
  EXPECT_TRUE(hanging.entered);
  EXPECT_TRUE(Anim().GetBool("hung"));
  // Cleared by hand, so that a second entry setting the trigger again would show.
  Anim().ResetTrigger("hung");
  hanging.OnTriggerEnter(body);
  EXPECT_FALSE(Anim().GetBool("hung"));

  // Set before the death, which rearms the volume as a ladder death.
  Globals::CurrentMiniGame = Kind::salmon;
  Movement().SetDeath();
  EXPECT_FALSE(hanging.entered);
  hanging.OnTriggerEnter(body);
  EXPECT_TRUE(Anim().GetBool("hung"));
}

TEST_F(CourseElementsTest, ClimbVolumeRunsItsCallsOnEveryEntryAndClimbsOnce) {
  GameObject* flag = nullptr;
  Build([&](Scene& scene) {
    flag = &scene.CreateObject("Flag");
    GameObject& top = scene.CreateObject("RampTop");
    EnableClimbing& climbing = top.AddComponent<EnableClimbing>();
    climbing.methodToExecute.Add(*flag, *Registry::Find("GameObject")->FindOperation("SetActive"),
                                 Argument{.kind = ArgumentKind::Bool, .boolValue = false});
  });
  EnableClimbing& climbing = *engine.FindByName("RampTop")->GetComponent<EnableClimbing>();
  Collider& body = *Runner().GetComponent<CapsuleCollider>();
  for (int entry = 0; entry < 2; ++entry) {
    // Switched back on before each entry, so the second pass proves that the stored call ran again
    // and did not just find the flag already off.
    flag->SetActive(true);
    climbing.OnTriggerEnter(body);
    EXPECT_FALSE(flag->ActiveSelf());
  }
  EXPECT_EQ(Logged(infos, "enable climb"), 1);
}

TEST_F(CourseElementsTest, TouchingTheResetElementEndsTheSlideBackWhereTheRunnerIs) {
  Build([](Scene& scene) {
    GameObject& floor = scene.CreateObject("RampFloor");
    // Half the height of 1 below zero, which puts the floor's top at y = 0. The runner starts
    // above it, so the touch comes from landing, after the slide has been set up.
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({4, 1, 4});
    floor.AddComponent<ResetIdlePose>();
  });
  CharacterMovement& runner = Movement();
  Runner().GetTransform().SetPosition({0, 0.5f, 0});
  runner.DecreaseSpeed();
  Anim().Play("Running");
  runner.SetFallAnim();
  Body().SetUseGravity(true);
  RunFor(1);
  EXPECT_TRUE(runner.canTakeFastTap);
  EXPECT_FALSE(Anim().GetBool("slideback"));
  EXPECT_NEAR(Position().z, 0, 0.01f);
}

TEST_F(CourseElementsTest, ParentSwitchWritesTheFirstThreeWeightsOnceAFrame) {
  MultiParentConstraint* constraint = nullptr;
  mParent* switcher = nullptr;
  Build([&](Scene& scene) {
    GameObject& carried = scene.CreateObject("Prop");
    constraint = &carried.AddComponent<MultiParentConstraint>();
    for (const char* name : {"Ground", "Hand", "Back", "Extra"}) {
      // All four start at 0.5, a value the switch does not write, so the untouched fourth source
      // stands out.
      constraint->sources.push_back({&scene.CreateObject(name).GetTransform(), 0.5f});
    }
    switcher = &scene.CreateObject("Switch").AddComponent<mParent>();
    switcher->mParentCon = &carried;
  });
  auto weights = [&] {
    return std::vector<float>{constraint->GetWeight(0), constraint->GetWeight(1), constraint->GetWeight(2),
                              constraint->GetWeight(3)};
  };
  // No request has been made yet: the first frame applies the ground weights by itself.
  Step();
  EXPECT_EQ(weights(), (std::vector<float>{1, 0, 0, 0.5f}));
  EXPECT_EQ(Logged(infos, "ground"), 1);
  switcher->hand();
  switcher->back();  // the last request wins
  // Requests only record a mode; the weights change on the next frame.
  EXPECT_EQ(weights(), (std::vector<float>{1, 0, 0, 0.5f}));
  Step();
  EXPECT_EQ(weights(), (std::vector<float>{0, 0, 1, 0.5f}));
  EXPECT_EQ(switcher->m_Mode, mParent::Mode::Idle);
  // A value no mode would write, so a rewrite in an idle frame would be noticed.
  constraint->SetWeight(0, 0.3f);
  Step();  // nothing pending: left alone
  EXPECT_EQ(weights(), (std::vector<float>{0.3f, 0, 1, 0.5f}));

  switcher->mParentCon = nullptr;
  // A request is needed here, since an idle frame leaves the constraint alone.
  switcher->hand();
  Step();
  EXPECT_EQ(Logged(errors, "mParent on Switch: mParentCon is missing"), 1);
}

}  // namespace
}  // namespace dash::test
