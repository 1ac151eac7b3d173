// The obstacle sections as the game's own prefabs build them: the salmon ladder hangs the runner
// from its bar and opens the view of the bar's support; the pipe's volumes, panels and water are
// wired as its course needs.
#include <gtest/gtest.h>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/flow/RespawnPlayer.h"
#include "game/minigames/Bar.h"
#include "game/minigames/DragBar.h"
#include "game/minigames/EnableMiniGameScript.h"
#include "game/minigames/TriggerAction.h"
#include "game/minigames/barSupport.h"
#include "game/player/MovementSheerInducer.h"
#include "game/player/enableHanging.h"
#include "tests/game/flow_world.h"

namespace dash::test {
namespace {

class CourseSections : public FlowWorld {
 protected:
  void SetUp() override {
    // The physics module goes in before the scene is entered and any prefab is placed, as the
    // tests rely on its triggers.
    engine.AddModule(std::make_unique<PhysicsWorld>());
    std::string error;
    ASSERT_TRUE(levels.Open(DASH_LEVELS_DIR, error)) << error;
    EnterEmpty();
  }
  GameObject& Place(const std::string& prefab) {
    std::string error;
    GameObject* placed = levels.InstantiatePrefab(engine, prefab, nullptr, error);
    EXPECT_TRUE(placed) << error;
    return *placed;
  }
  // The path is relative to the given root, with slashes leading down through nested children.
  GameObject& Child(GameObject& root, const std::string& path) {
    Transform* found = root.GetTransform().Find(path);
    EXPECT_TRUE(found) << path;
    return found->GetGameObject();
  }
  // Setting the position only moves the transform. The two frames afterwards let the physics find
  // the overlap and the volumes react to it before the caller checks anything.
  void Teleport(GameObject& runner, Vec3 at) {
    runner.GetTransform().SetPosition(at);
    Step(2);
  }
};

TEST_F(CourseSections, TheLadderHangsTheRunnerFromItsBarAndOpensTheViewOfItsSupport) {
  GameObject& runner = Place("prefabs/runner.json");
  Place("prefabs/camera_rig.json").GetComponent<CameraMovement>()->Player = &runner.GetTransform();
  GameObject& ladder = Place("prefabs/salmon_ladder.json");
  ladder.GetTransform().SetPosition({0, 0, 20});
  CharacterMovement& movement = *runner.GetComponent<CharacterMovement>();
  movement.salmonclimbPos = {&Child(ladder, "HangPoint").GetTransform()};
  for (int i = 0; i <= 5; ++i) movement.winPanelList.emplace_back(&Child(ladder, "RungViews/Rung" + std::to_string(i)));
  Bar& bar = *Child(ladder, "Bar").GetComponent<Bar>();
  bar.player = &runner;
  runner.GetComponent<Rigidbody>()->SetUseGravity(false);  // no floor here
  Step();

  // The supports in ladder order, each numbered and listed by the bar.
  ASSERT_EQ(bar.supportBarCollider.size(), 5u);
  for (int n = 1; n <= 5; ++n) {
    GameObject& support = Child(ladder, "Support" + std::to_string(n));
    EXPECT_TRUE(support.CompareTag("ladderSupport"));
    EXPECT_EQ(support.GetComponent<barSupport>()->supportNumber, n);
    EXPECT_EQ(bar.supportBarCollider[static_cast<size_t>(n - 1)].Get(), support.GetComponent<MeshCollider>());
  }
  EXPECT_EQ(Bar::instance.Get(), &bar);
  EXPECT_EQ(bar.supportNum, 1);

  // The entry stops the runner in front of the ladder and shows the view of the jump up.
  movement.Run();
  Teleport(runner, Child(ladder, "LadderEntry").GetTransform().Position());
  EXPECT_EQ(Globals::CurrentMiniGame, Kind::salmon);
  EXPECT_FALSE(movement.canMove);
  RunFor(0.55f);
  EXPECT_TRUE(Child(ladder, "RungViews/JumpView").ActiveSelf());

  const Vec3 hang = Child(ladder, "HangPoint").GetTransform().Position();
  Teleport(runner, hang + Vec3(0, -0.3f, 0));
  EXPECT_TRUE(Child(ladder, "HangPoint").GetComponent<enableHanging>()->entered);
  EXPECT_NEAR(glm::length(runner.GetTransform().Position() - hang), 0, 1e-3f) << "snapped to the hanging place";
  EXPECT_TRUE(runner.GetComponent<Rigidbody>()->IsKinematic());
  EXPECT_LT(hang.y + 1.8f, bar.GetTransform().Position().y) << "the bar hangs above the runner's head";
  EXPECT_GT(hang.y + 2.6f, bar.GetTransform().Position().y) << "within reach of its raised hands";

  RunFor(0.85f);
  EXPECT_FALSE(Child(ladder, "RungViews/Rung1").ActiveSelf());
  RunFor(0.1f);
  EXPECT_TRUE(Child(ladder, "RungViews/Rung1").ActiveSelf()) << "the view of support 1, 0.9 s after hanging";
}

// A flight off the last ring that comes down on the floor beyond the pit, short of the landing
// or on it, takes the runner back into running; none of them leaves it standing there.
TEST_F(CourseSections, AFlightOffTheSwingThatReachesTheFloorRunsOn) {
  GameObject& runner = Place("prefabs/runner.json");
  Place("prefabs/camera_rig.json").GetComponent<CameraMovement>()->Player = &runner.GetTransform();
  GameObject& swing = Place("prefabs/swing.json");
  Child(swing, "LandingStrip");
  GameObject& floor = engine.CreateObject("FloorBeyond");  // as the levels lay it: from 9.5 m on
  floor.GetTransform().SetPosition({0, -0.5f, 15});
  floor.AddComponent<BoxCollider>().SetSize({6, 1, 11});
  Step();
  CharacterMovement& movement = *runner.GetComponent<CharacterMovement>();
  Rigidbody& body = *runner.GetComponent<Rigidbody>();
  for (const float z : {9.6f, 10.2f, 10.7f, 11.5f}) {
    Globals::CurrentMiniGame = Kind::swingJump;
    movement.canMove = false;
    body.SetKinematic(false);
    Teleport(runner, {0, 0.6f, z});
    body.SetVelocity({0, -1, 0.5f});
    RunFor(1.5f);
    EXPECT_TRUE(movement.canMove) << "the runner came down at z " << z << " and stands there";
  }
}

// A release that throws the runner down and back from the first ring lands it on the run-up
// floor's end: it runs again, past the first ring (caught once, off now) and into the pit.
TEST_F(CourseSections, AThrowBackOntoTheRunUpFloorEndsInThePit) {
  GameObject& runner = Place("prefabs/runner.json");
  Place("prefabs/camera_rig.json").GetComponent<CameraMovement>()->Player = &runner.GetTransform();
  GameObject& swing = Place("prefabs/swing.json");
  GameObject& floor = engine.CreateObject("RunUpFloor");  // as the levels lay it: up to 3.3 m before the ring
  floor.GetTransform().SetPosition({0, -0.5f, -13.3f});
  floor.AddComponent<BoxCollider>().SetSize({6, 1, 20});
  CharacterMovement& movement = *runner.GetComponent<CharacterMovement>();
  Child(swing, "RunUpEnd").GetComponent<TriggerAction>()->methodToExecute.Add(
      movement, *Registry::Find("CharacterMovement")->FindOperation("Run"));
  Child(swing, "Ring1").GetComponent<BoxCollider>()->SetEnabled(false);  // caught before the throw
  Step();
  for (const float z : {-3.5f, -4.2f, -5.5f}) {
    Globals::CurrentMiniGame = Kind::swingJump;
    movement.canMove = false;
    runner.GetComponent<Rigidbody>()->SetKinematic(false);
    Teleport(runner, {0, 0.5f, z});
    float lowest = 0;
    for (float t = 0; t < 3; t += kFrame) {
      Step();
      lowest = std::min(lowest, runner.GetTransform().Position().y);
    }
    EXPECT_LT(lowest, -2.0f) << "thrown back to z " << z << ", the runner stays on the run-up floor";
  }
}

// Over the top of the rock wall the runner runs on off its back and through the exit volume, which
// ends the climb: at its first speed and at the faster one it runs at after a fall and reset.
TEST_F(CourseSections, TheRunOffTheRockWallEndsTheClimbAtEitherSpeed) {
  GameObject& runner = Place("prefabs/runner.json");
  Place("prefabs/camera_rig.json").GetComponent<CameraMovement>()->Player = &runner.GetTransform();
  GameObject& wall = Place("prefabs/rock_wall.json");
  GameObject& floor = engine.CreateObject("Floor");
  floor.GetTransform().SetPosition({0, -0.5f, 10});
  floor.AddComponent<BoxCollider>().SetSize({6, 1, 30});
  Step();
  CharacterMovement& movement = *runner.GetComponent<CharacterMovement>();
  Rigidbody& body = *runner.GetComponent<Rigidbody>();
  for (const float speed : {1.0f, 1.5f}) {
    Globals::CurrentMiniGame = Kind::rockClimb;
    movement.canMove = false;
    body.SetKinematic(true);
    Teleport(runner, Child(wall, "EndPosition").GetTransform().Position());
    body.SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    body.SetKinematic(false);
    movement.moveSpeed = speed;
    movement.Run();
    RunFor(2.5f);
    EXPECT_EQ(Globals::CurrentMiniGame, Kind::none) << "at speed " << speed << " the runner is at z "
                                                    << runner.GetTransform().Position().z;
  }
}

TEST_F(CourseSections, ThePipeIsWiredAsItsCourseNeeds) {
  GameObject& pipe = Place("prefabs/pipe.json");
  Step();
  EnableMiniGameScript& entry = *Child(pipe, "PipeEntry").GetComponent<EnableMiniGameScript>();
  // Entry and exit carry the same component, and the name of the game tells them apart: pipe
  // begins the section, none ends it.
  EXPECT_EQ(entry.nameOftheGame, Kind::pipe);
  EXPECT_TRUE(entry.cameraFollowsPlayer);
  EXPECT_EQ(entry.miniGameUI.Get(), &Child(pipe, "PipeUI/Instruction"));
  EnableMiniGameScript& exit = *Child(pipe, "PipeExit").GetComponent<EnableMiniGameScript>();
  EXPECT_EQ(exit.nameOftheGame, Kind::none);
  EXPECT_TRUE(exit.shouldDeativate);
  EXPECT_TRUE(Child(pipe, "DriftStart").GetComponent<MovementSheerInducer>());
  EXPECT_TRUE(Child(pipe, "DriftEnd").GetComponent<MovementSheerInducer>());
  EXPECT_TRUE(Child(pipe, "Water").GetComponent<RespawnPlayer>());
  DragBar& bars = *Child(pipe, "PipeUI/DragBarPanel").GetComponent<DragBar>();
  EXPECT_TRUE(bars.leftDragBar && bars.rightDragBar);
  // The bars move by speed times frame time, so a speed of zero would leave them standing still.
  EXPECT_GT(bars.barFillSpeed, 0);
  EXPECT_GT(bars.barEmptySpeed, 0);
  // Both panels must start hidden, since it is the running section that shows them: the
  // instruction first, the drag bars on the first press.
  EXPECT_FALSE(Child(pipe, "PipeUI/Instruction").ActiveSelf());
  EXPECT_FALSE(Child(pipe, "PipeUI/DragBarPanel").ActiveSelf());
  // In course order: entry, drift on, drift off, exit.
  const float zs[] = {Child(pipe, "PipeEntry").GetTransform().Position().z, Child(pipe, "DriftStart").GetTransform().Position().z,
                      Child(pipe, "DriftEnd").GetTransform().Position().z, Child(pipe, "PipeExit").GetTransform().Position().z};
  // Both drift volumes hold the same toggling component, so only their order along z decides which
  // one starts the drift and which one ends it.
  EXPECT_TRUE(std::is_sorted(std::begin(zs), std::end(zs)));
}

}  // namespace
}  // namespace dash::test
