// The rock wall: reach judged on the squared distance, crumbling and top holds, touches ignored
// while a jump is under way, the jump animation chosen from the sideways direction, and missing
// holds or indicators logged rather than crashed on.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/camera.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/visual/mesh_renderer.h"
#include "game/minigames/ClimbHandleUnit.h"
#include "game/minigames/RockClimbGameManager.h"
#include "game/player/CharacterMovement.h"
#include "tests/game/game_world.h"

namespace dash::test {
namespace {

constexpr const char* kClimber = R"({
  "parameters": [
    {"name": "IdleToGrabRock", "type": "trigger"}, {"name": "RockJumpLeft", "type": "trigger"},
    {"name": "RockJumpRight", "type": "trigger"}, {"name": "RockJumpUp", "type": "trigger"},
    {"name": "RockGameFinish", "type": "trigger"}, {"name": "death", "type": "trigger"},
    {"name": "Run", "type": "bool"}
  ],
  "states": [{"name": "Idle"}]
})";

class RockClimbTest : public GameWorld {
 protected:
  void SetUp() override {
    Install();
    Log::SetObserver([this](LogLevel level, std::string_view text) {
      if (level == LogLevel::Error) errors.emplace_back(text);
    });
    Build();
  }
  void TearDown() override { Log::SetObserver(nullptr); }

  // A live scene with the main camera and the runner (a kinematic body with the climber's animator).
  void Build() {
    EnterEmpty();
    GameObject& camera = engine.CreateObject("Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0, 1.5f, -6});
    camera.AddComponent<Camera>();

    GameObject& runner = engine.CreateObject("Runner");
    runner.SetTag("Player");
    body = &runner.AddComponent<Rigidbody>();
    body->SetKinematic(true);
    runner.AddComponent<BoxCollider>();
    std::string error;
    animator = &runner.AddComponent<Animator>();
    animator->SetController(AnimatorController::FromText(kClimber, "climber.json", error));
    movement = &runner.AddComponent<CharacterMovement>();
  }

  // A hold on `layer` whose grab point is `grab`, with its indicator and marker, listed in AllRocks.
  GameObject& Hold(const std::string& name, int layer, Vec3 grab, bool withChildren = true) {
    GameObject& hold = engine.CreateObject(name);
    hold.SetLayer(layer);
    hold.GetTransform().SetPosition(grab - RockClimbGameManager::kGrabOffset);
    hold.AddComponent<BoxCollider>();
    if (withChildren) {
      for (const char* part : {"Indicator", "Marker"}) {
        GameObject& child = engine.CreateObject(part, &hold.GetTransform());
        child.AddComponent<MeshRenderer>().SetEnabled(false);
      }
    }
    return hold;
  }
  RockClimbGameManager& Wall(GameObject& first) {
    GameObject& object = engine.CreateObject("RockWall");
    start = &engine.CreateObject("StartTrigger");
    end = &engine.CreateObject("End");
    end->GetTransform().SetPosition({0, 0, 3});
    auto& wall = object.AddComponent<RockClimbGameManager>();
    wall.PlayerRigidBodyRef = body;
    wall.initialClimbTarget = &first;
    wall.gameStartTrigger = start;
    wall.EndPosition = end;
    return wall;
  }
  static bool On(GameObject& hold, int child) {
    return hold.GetTransform().GetChild(child)->GetGameObject().GetComponent<MeshRenderer>()->Enabled();
  }
  Vec3 BodyAt() const { return body->Position(); }

  Rigidbody* body = nullptr;
  Animator* animator = nullptr;
  CharacterMovement* movement = nullptr;
  GameObject* start = nullptr;
  GameObject* end = nullptr;
  std::vector<std::string> errors;
};

// Reach is a squared distance: exactly MaxJumpDistance still arrives; a hair beyond falls short,
// drifting at a quarter of the speed until the fall 0.3 s after the movement starts.
TEST_F(RockClimbTest, ReachIsASquaredDistanceAndExactlyTheLimitArrives) {
  struct Case {
    float squared;
    bool arrives;
  };
  for (const Case& c : {Case{2.0f, true}, Case{2.01f, false}}) {
    SCOPED_TRACE(c.squared);
    Build();
    GameObject& first = Hold("First", 3, {0, 0, 0});
    GameObject& next = Hold("Next", 3, {0, std::sqrt(c.squared), 0});
    RockClimbGameManager& wall = Wall(first);
    Step();
    body->SetPosition({0, 0, 0});
    wall.previousClimbTarget = &first;
    wall.JumpToClimbHandle(&next);
    EXPECT_FALSE(wall.AcceptInputs);
    EXPECT_TRUE(On(next, 1));
    RunFor(5);
    if (c.arrives) {
      EXPECT_EQ(wall.previousClimbTarget.Get(), &next);
      EXPECT_NEAR(glm::distance(BodyAt(), RockClimbGameManager::GrabPoint(next)), 0, 0.02f);
      EXPECT_TRUE(wall.AcceptInputs);
      EXPECT_TRUE(body->IsKinematic()) << "hanging from the hold";
    } else {
      EXPECT_EQ(wall.previousClimbTarget.Get(), &first);
      EXPECT_TRUE(animator->GetBool("death"));
      EXPECT_FALSE(body->IsKinematic());
      EXPECT_FALSE(wall.AcceptInputs);
    }
  }
}

// A crumbling hold is reached, then the jump fails 0.3 s after arrival and the hold drops; once it
// lands on the ground it goes back to its place.
TEST_F(RockClimbTest, ACrumblingHoldIsReachedThenFails) {
  GameObject& first = Hold("First", 3, {0, 0, 0});
  GameObject& crumbling = Hold("Crumbling", 6, {0, 1, 0});
  Rigidbody& holdBody = crumbling.AddComponent<Rigidbody>();
  holdBody.SetKinematic(true);
  holdBody.SetUseGravity(false);
  auto& unit = crumbling.AddComponent<ClimbHandleUnit>();
  RockClimbGameManager& wall = Wall(first);
  Step();
  const Vec3 home = crumbling.GetTransform().LocalPosition();
  body->SetPosition({0, 0, 0});
  wall.previousClimbTarget = &first;
  wall.JumpToClimbHandle(&crumbling);
  RunFor(4);
  EXPECT_EQ(wall.previousClimbTarget.Get(), &crumbling);
  EXPECT_TRUE(animator->GetBool("death"));
  EXPECT_FALSE(holdBody.IsKinematic());
  EXPECT_TRUE(holdBody.UseGravity());
  EXPECT_FALSE(wall.AcceptInputs);

  GameObject& ground = engine.CreateObject("Ground");
  BoxCollider& collider = ground.AddComponent<BoxCollider>();
  collider.SetTrigger(true);
  unit.OnTriggerEnter(collider);
  RunFor(1.4f);
  EXPECT_TRUE(holdBody.IsKinematic());
  EXPECT_FALSE(holdBody.UseGravity());
  EXPECT_EQ(crumbling.GetTransform().LocalPosition(), home);
}

// The top hold ends the climb: the runner goes to the end position and runs on.
TEST_F(RockClimbTest, TheTopHoldEndsTheClimb) {
  GameObject& first = Hold("First", 3, {0, 0, 0});
  GameObject& top = Hold("Top", 8, {0, 1, 0});
  RockClimbGameManager& wall = Wall(first);
  wall.AllRocks = {&first.GetTransform(), &top.GetTransform()};
  Step();
  body->SetPosition({0, 0, 0});
  wall.previousClimbTarget = &first;
  wall.JumpToClimbHandle(&top);
  RunFor(6);
  EXPECT_TRUE(animator->GetBool("RockGameFinish"));
  const Vec3 at = BodyAt(), goal = end->GetTransform().Position();
  EXPECT_NEAR(glm::distance(Vec2(at.x, at.z), Vec2(goal.x, goal.z)), 0, 0.02f);
  EXPECT_FALSE(body->IsKinematic());
  EXPECT_TRUE(movement->canMove);
  EXPECT_FALSE(On(top, 1));
  EXPECT_FALSE(On(first, 0));
}

// The start from the gate: the first hold with "IdleToGrabRock", then indicators on the holds in
// reach (not on the one the runner hangs from, not on one out of reach), and input accepted.
TEST_F(RockClimbTest, TheStartJumpShowsTheIndicatorsInReach) {
  GameObject& first = Hold("First", 3, {0, 0, 0});
  GameObject& near = Hold("Near", 7, {1, 0.5f, 0});
  GameObject& far = Hold("Far", 3, {0, 3, 0});
  RockClimbGameManager& wall = Wall(first);
  wall.AllRocks = {&first.GetTransform(), &near.GetTransform(), &far.GetTransform()};
  Step();
  body->SetPosition({0, -1, 0});
  wall.JumpToClimbHandle(nullptr);
  EXPECT_TRUE(animator->GetBool("IdleToGrabRock"));
  EXPECT_TRUE(On(first, 1));
  RunFor(4);
  EXPECT_EQ(wall.previousClimbTarget.Get(), &first);
  EXPECT_FALSE(On(first, 0));
  EXPECT_TRUE(On(near, 0));
  EXPECT_FALSE(On(far, 0));
  EXPECT_TRUE(wall.AcceptInputs);
  EXPECT_FALSE(animator->GetBool("RockJumpUp"));
}

// The jump animation follows the sideways direction (runner minus hold); exactly ±0.5 plays none.
TEST_F(RockClimbTest, TheJumpAnimationFollowsTheDirection) {
  struct Case {
    float holdX;
    const char* trigger;  // null: none
  };
  const Case cases[] = {{-1, "RockJumpLeft"}, {1, "RockJumpRight"}, {0.2f, "RockJumpUp"}, {-0.5f, nullptr}, {0.5f, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holdX);
    Build();
    GameObject& first = Hold("First", 3, {0, 0, 0});
    GameObject& next = Hold("Next", 3, {c.holdX, 0.5f, 0});
    RockClimbGameManager& wall = Wall(first);
    Step();
    body->SetPosition({0, 0, 0});
    wall.previousClimbTarget = &first;
    wall.JumpToClimbHandle(&next);
    RunFor(0.5f);
    for (const char* name : {"RockJumpLeft", "RockJumpRight", "RockJumpUp"}) {
      EXPECT_EQ(animator->GetBool(name), c.trigger && std::string(c.trigger) == name) << name;
    }
    RunFor(4);
    EXPECT_EQ(wall.previousClimbTarget.Get(), &next) << "the jump proceeds";
  }
}

// Touches: one selection per new touch, only while input is accepted; touching the hold the runner
// is on does nothing.
TEST_F(RockClimbTest, TouchesSelectOnlyWhileInputIsAccepted) {
  GameObject& first = Hold("First", 3, {0, 0, 0});
  GameObject& next = Hold("Next", 3, {0, 0.8f, 0});
  next.GetTransform().SetPosition({0, 1.5f, 0});  // straight ahead of the camera
  RockClimbGameManager& wall = Wall(first);
  Step();
  body->SetPosition({0, 0, 0});
  wall.previousClimbTarget = &first;
  Input& input = *engine.GetModule<Input>();
  const Vec2 centre = engine.ScreenSize() * 0.5f;

  input.PointerDown(centre);  // input not accepted yet
  Step(2);
  input.PointerUp(centre);
  Step();
  EXPECT_EQ(wall.ClimbTarget.Get(), &first);

  wall.AcceptInputs = true;
  input.PointerDown(centre);
  Step();
  EXPECT_EQ(wall.ClimbTarget.Get(), &next);
  EXPECT_FALSE(wall.AcceptInputs);
  input.PointerUp(centre);
  Step();

  wall.previousClimbTarget = &next;
  wall.ClimbTarget = nullptr;
  wall.JumpToClimbHandle(&next);  // the hold it is on
  EXPECT_EQ(wall.ClimbTarget.Get(), nullptr);
}

// Holds without their renderer children, a start without a first hold and a crumbling hold without
// a body are logged and skipped.
TEST_F(RockClimbTest, MissingPiecesAreLoggedNotCrashedOn) {
  GameObject& bare = Hold("Bare", 6, {0, 0.5f, 0}, false);
  RockClimbGameManager& wall = Wall(bare);
  wall.initialClimbTarget = nullptr;
  Step();
  wall.ClimbTarget = nullptr;
  wall.JumpToClimbHandle(nullptr);
  EXPECT_FALSE(errors.empty());
  errors.clear();
  body->SetPosition({0, 0, 0});
  wall.JumpToClimbHandle(&bare);
  RunFor(3);
  EXPECT_FALSE(errors.empty());
  EXPECT_TRUE(animator->GetBool("death"));
}

}  // namespace
}  // namespace dash::test
