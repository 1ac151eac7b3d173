// Rigid bodies: falling and resting, freezes, the four force modes, the angular velocity cap,
// kinematic switches, teleports, shapes changed at run time, compound bodies and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "tests/physics/physics_fixture.h"

namespace dash::test {
namespace {

TEST_F(PhysicsTest, BoxFallsAndRestsOnTheGround) {
  struct Case {
    const char* ground;
    float restHeight;  // of the box's centre
  };
  const Case cases[] = {{"box", 0.5f}, {"plane mesh", 0.5f}, {"cube mesh (convex)", 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ground);
    EnterEmpty();
    if (std::string(c.ground) == "box") {
      StaticBox("Ground");
    } else {
      GameObject& ground = Object("Ground", Vec3(0, 0, 0));
      ground.SetActive(false);
      auto& mesh = ground.AddComponent<MeshCollider>();
      if (std::string(c.ground) == "plane mesh") {
        mesh.SetMesh("plane");
      } else {
        mesh.SetMesh("cube");
        mesh.SetConvex(true);
        ground.GetTransform().SetLocalScale(Vec3(20, 1, 20));
        ground.GetTransform().SetPosition(Vec3(0, -0.5f, 0));
      }
      ground.SetActive(true);
    }
    // Clear of the plane's diagonal edge, where a triangle mesh is bumpy.
    Rigidbody& box = BoxBody("Box", Vec3(2, 3, -1));
    Steps(150);
    EXPECT_NEAR(box.GetTransform().Position().y, c.restHeight, 0.03f);
    EXPECT_NEAR(box.GetTransform().Position().x, 2, 0.01f);
    EXPECT_LT(glm::length(box.Velocity()), 0.05f);
  }
}

TEST_F(PhysicsTest, FreezesHoldTheirAxes) {
  using RC = RigidbodyConstraints;
  struct Case {
    RC constraints;
    glm::bvec3 positionHeld;
    glm::bvec3 rotationHeld;
  };
  // The flags are per axis, x, y, z. The combined row checks that a position freeze and a rotation
  // freeze on different axes do not disturb each other.
  const Case cases[] = {
      {RC::None, {false, false, false}, {false, false, false}},
      {RC::FreezePositionX, {true, false, false}, {false, false, false}},
      {RC::FreezePositionY, {false, true, false}, {false, false, false}},
      {RC::FreezePositionZ | RC::FreezeRotationY, {false, false, true}, {false, true, false}},
      {RC::FreezePosition, {true, true, true}, {false, false, false}},
      {RC::FreezeRotationX, {false, false, false}, {true, false, false}},
      {RC::FreezeRotation, {false, false, false}, {true, true, true}},
      {RC::FreezeAll, {true, true, true}, {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.constraints));
    EnterEmpty();
    Rigidbody& body = BoxBody("Body", Vec3(1, 2, 3));
    body.SetConstraints(c.constraints);
    // Set after the constraints, and with a part along every axis, so a frozen axis has a velocity
    // to suppress.
    body.SetVelocity(Vec3(1, 2, 3));
    body.SetAngularVelocity(Vec3(1, 1, 1));
    // Force and torque are added again before every step because each acts in one step only.
    // Twenty-five steps make half a second.
    for (int i = 0; i < 25; ++i) {
      body.AddForce(Vec3(2, 1, -3));
      body.AddTorque(Vec3(0.5f, -0.5f, 0.5f));
      Steps(1);
    }
    const Vec3 moved = body.Position() - Vec3(1, 2, 3);
    const Vec3 w = body.AngularVelocity();
    for (int axis = 0; axis < 3; ++axis) {
      SCOPED_TRACE(axis);
      if (c.positionHeld[axis]) {
        EXPECT_NEAR(moved[axis], 0, 1e-5f);
      } else {
        // The sign is dropped because a free axis may end up on either side. Along y the start
        // speed of 2 works against gravity less the upward push: 2 * 0.5 - 0.5 * 8.81 * 0.25 is
        // about -0.1.
        EXPECT_GT(std::abs(moved[axis]), 0.05f);
      }
      if (c.rotationHeld[axis]) {
        EXPECT_NEAR(w[axis], 0, 1e-5f);
      } else {
        // The y torque opposes the starting spin. A 1 kg cube of side 1 has an inertia of 1/6, so
        // -0.5 gives -3 rad/s² and takes the spin from 1 to about -0.5.
        EXPECT_GT(std::abs(w[axis]), 0.1f);
      }
    }
  }
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsTheyShould) {
  constexpr float kMass = 2;
  struct Case {
    ForceMode mode;
    float expected;  // velocity change along x after one step for an input of 10
  };
  // With mass 2 and a step of 0.02 s the expected changes are 0.1, 0.2, 5 and 10. Only Force and
  // Impulse divide by mass, and only Force and Acceleration multiply by the step.
  const Case cases[] = {
      {ForceMode::Force, 10 / kMass * kStep},
      {ForceMode::Acceleration, 10 * kStep},
      {ForceMode::Impulse, 10 / kMass},
      {ForceMode::VelocityChange, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    EnterEmpty();
    Rigidbody& body = BoxBody("Body", Vec3(0), Vec3(1), kMass);
    body.SetUseGravity(false);
    body.AddForce(Vec3(10, 0, 0), c.mode);
    EXPECT_FLOAT_EQ(body.Velocity().x, 0) << "a force waits for the next step";
    Steps(1);
    EXPECT_NEAR(body.Velocity().x, c.expected, 1e-4f);
    // A force that was not cleared would act again here and double the change, for example from
    // 0.1 to 0.2.
    Steps(1);
    EXPECT_NEAR(body.Velocity().x, c.expected, 1e-4f) << "a force acts in one step only";
  }
}

TEST_F(PhysicsTest, TorqueModesIgnoringInertiaChangeAngularVelocityDirectly) {
  struct Case {
    ForceMode mode;
    float expected;
  };
  const Case cases[] = {{ForceMode::VelocityChange, 2}, {ForceMode::Acceleration, 2 * kStep}};
  for (const Case& c : cases) {
    EnterEmpty();
    Rigidbody& body = BoxBody("Body", Vec3(0), Vec3(1, 2, 3), 5);
    body.SetUseGravity(false);
    body.SetAngularDrag(0);
    body.AddTorque(Vec3(0, 2, 0), c.mode);
    Steps(1);
    EXPECT_NEAR(body.AngularVelocity().y, c.expected, 1e-4f);
  }
}

TEST_F(PhysicsTest, AngularVelocityIsCappedAtTheMaximum) {
  struct Case {
    float maximum;
    bool byImpulse;
  };
  const Case cases[] = {{7, false}, {7, true}, {3, false}, {3, true}, {20, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maximum);
    EnterEmpty();
    Rigidbody& body = BoxBody("Spinner", Vec3(0));
    body.SetUseGravity(false);
    body.SetMaxAngularVelocity(c.maximum);
    if (c.byImpulse) {
      body.AddTorque(Vec3(0, 0, 500), ForceMode::Impulse);
    } else {
      body.SetAngularVelocity(Vec3(0, 0, 50));
    }
    for (int i = 0; i < 3; ++i) {
      Steps(1);
      EXPECT_LE(glm::length(body.AngularVelocity()), c.maximum + 1e-3f);
    }
    EXPECT_NEAR(glm::length(body.AngularVelocity()), c.maximum, 0.05f * c.maximum);
  }
}

TEST_F(PhysicsTest, DefaultMaximumAngularVelocityIsSeven) {
  Rigidbody& body = BoxBody("Spinner", Vec3(0));
  EXPECT_FLOAT_EQ(body.MaxAngularVelocity(), 7);
}

TEST_F(PhysicsTest, ABodyFallsAsleepBelowItsSleepingSpeedsOnly) {
  // Gliding at half a metre a second with nothing to touch: awake under the default speeds (0.1),
  // asleep and stopped two seconds after its speeds were raised above that.
  Rigidbody& body = BoxBody("Glider", Vec3(0, 5, 0));
  body.SetUseGravity(false);
  body.SetAngularDrag(0);
  body.SetVelocity(Vec3(0.5f, 0, 0));
  Steps(150);
  EXPECT_FLOAT_EQ(body.SleepVelocity(), 0.1f);
  EXPECT_FLOAT_EQ(body.SleepAngularVelocity(), 0.1f);
  EXPECT_FALSE(body.IsSleeping());
  EXPECT_NEAR(body.Velocity().x, 0.5f, 1e-4f);
  body.SetSleepVelocities(0.8f, 1);
  Steps(90);
  EXPECT_FALSE(body.IsSleeping()) << "not before two seconds";
  Steps(30);
  EXPECT_TRUE(body.IsSleeping());
  const float x = body.GetTransform().Position().x;
  Steps(10);
  EXPECT_FLOAT_EQ(body.GetTransform().Position().x, x);
}

TEST_F(PhysicsTest, SwitchingKinematicToDynamicMakesABodyFall) {
  Rigidbody& body = BoxBody("Held", Vec3(0, 5, 0), Vec3(1), 1, true);
  Steps(30);
  EXPECT_FLOAT_EQ(body.GetTransform().Position().y, 5) << "kinematic bodies ignore gravity";
  EXPECT_EQ(glm::length(body.Velocity()), 0);
  body.SetKinematic(false);
  Steps(25);  // half a second
  EXPECT_NEAR(body.GetTransform().Position().y, 5 - 0.5f * 9.81f * 0.25f, 0.1f);
  // And back: it stops where it is, with no velocity left over.
  body.SetKinematic(true);
  Steps(1);
  const float heldAt = body.GetTransform().Position().y;
  Steps(20);
  EXPECT_FLOAT_EQ(body.GetTransform().Position().y, heldAt);
  body.SetKinematic(false);
  EXPECT_EQ(glm::length(body.Velocity()), 0) << "no stale velocity from before";
}

TEST_F(PhysicsTest, TeleportingDoesNotSnapBack) {
  StaticBox("Ground");
  Rigidbody& body = BoxBody("Box", Vec3(0, 0.5f, 0));
  // Lets the box settle on the ground before it is moved.
  Steps(20);
  struct Case {
    const char* how;
    Vec3 to;
  };
  const Case cases[] = {{"body position", Vec3(5, 0.5f, 0)}, {"transform", Vec3(-4, 0.5f, 2)}};
  // The cases share one box: the second move starts from where the first one left it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    if (std::string(c.how) == "body position") {
      body.SetPosition(c.to);
    } else {
      body.GetTransform().SetPosition(c.to);
    }
    Steps(30);
    EXPECT_NEAR(glm::distance(body.GetTransform().Position(), c.to), 0, 0.02f);
    // The transform and the body's own position must agree. If only one had taken the move, the
    // other could pull it back within the 30 steps.
    EXPECT_NEAR(glm::distance(body.Position(), c.to), 0, 0.02f);
  }
}

TEST_F(PhysicsTest, TransformMovesKeepADynamicBodysVelocity) {
  // The runner's way of moving: its transform is slid every frame while gravity pulls it.
  Rigidbody& body = BoxBody("Runner", Vec3(0, 10, 0));
  for (int i = 0; i < 25; ++i) {
    body.GetTransform().Translate(Vec3(0, 0, 0.1f));
    Steps(1);
  }
  // 25 slides of 0.1 add up to 2.5, with nothing lost or undone by the steps between them.
  EXPECT_NEAR(body.GetTransform().Position().z, 2.5f, 1e-4f);
  // Half a second of gravity gives about -4.9. If each slide cleared the velocity, only one step's
  // share of about -0.2 would be left.
  EXPECT_NEAR(body.Velocity().y, -9.81f * 0.5f, 0.05f);
}

TEST_F(PhysicsTest, KinematicMovePositionPushesDynamicBodies) {
  StaticBox("Ground");
  Rigidbody& pusher = BoxBody("Pusher", Vec3(-2, 0.5f, 0), Vec3(1), 1, true);
  Rigidbody& crate = BoxBody("Crate", Vec3(0, 0.5f, 0));
  Steps(10);
  // Each step moves the pusher 0.05, or 2.5 m/s, starting from its current position. The gap
  // between the two boxes is 1 m, so they meet after about 20 steps.
  for (int i = 0; i < 50; ++i) {
    pusher.MovePosition(pusher.Position() + Vec3(0.05f, 0, 0));
    Steps(1);
  }
  // -2 + 50 * 0.05 = 0.5: the crate's weight does not hold a kinematic body back.
  EXPECT_NEAR(pusher.GetTransform().Position().x, 0.5f, 1e-4f);
  // The pusher's front face ends at x = 1, past the place where the crate's centre started.
  EXPECT_GT(crate.GetTransform().Position().x, 0.9f);
}

TEST_F(PhysicsTest, CollidersOnChildrenJoinTheNearestBody) {
  StaticBox("Ground");
  GameObject& root = Object("Cart", Vec3(0, 3, 0));
  root.SetActive(false);
  root.AddComponent<Rigidbody>();
  GameObject& left = Object("Left", Vec3(-1, 3, 0), &root.GetTransform());
  GameObject& right = Object("Right", Vec3(1, 3, 0), &root.GetTransform());
  left.AddComponent<SphereCollider>().SetRadius(0.5f);
  right.AddComponent<SphereCollider>().SetRadius(0.5f);
  root.SetActive(true);
  Rigidbody& body = *root.GetComponent<Rigidbody>();
  EXPECT_EQ(left.GetComponent<SphereCollider>()->AttachedRigidbody(), &body);
  EXPECT_EQ(right.GetComponent<SphereCollider>()->AttachedRigidbody(), &body);
  EXPECT_EQ(physics->BodyCount(), 1);
  Steps(150);
  // Two wheels of 0.5 m, one body: it rests level on both.
  EXPECT_NEAR(root.GetTransform().Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(left.GetTransform().Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(right.GetTransform().Position().y, 0.5f, 0.03f);

  // A body added later takes its own colliders over; removing it gives them back.
  auto& own = right.AddComponent<Rigidbody>();
  EXPECT_EQ(right.GetComponent<SphereCollider>()->AttachedRigidbody(), &own);
  own.SetEnabled(false);
  EXPECT_EQ(right.GetComponent<SphereCollider>()->AttachedRigidbody(), &body);
}

TEST_F(PhysicsTest, ReparentingMovesAColliderToItsNewBody) {
  Rigidbody& carrier = BoxBody("Carrier", Vec3(0, 5, 0), Vec3(1), 1, true);
  // Without a Rigidbody on it or above it, the bar starts as a static collider with no attached
  // body.
  BoxCollider& bar = StaticBox("Bar", Vec3(0, 6, 0), Vec3(2, 0.1f, 0.1f));
  EXPECT_EQ(bar.AttachedRigidbody(), nullptr);
  bar.GetTransform().SetParent(&carrier.GetTransform());
  // The new parent is followed in a step, so the attachment is checked only after one has run.
  Steps(1);
  EXPECT_EQ(bar.AttachedRigidbody(), &carrier);
  bar.GetTransform().SetParent(nullptr);
  Steps(1);
  EXPECT_EQ(bar.AttachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, ChangingACapsuleAtRunTimeRebuildsItsShape) {
  StaticBox("Ground");
  GameObject& runner = Object("Runner", Vec3(0, 3, 0));
  runner.SetActive(false);
  auto& capsule = runner.AddComponent<CapsuleCollider>();
  auto& body = runner.AddComponent<Rigidbody>();
  body.SetConstraints(RigidbodyConstraints::FreezeRotation);
  runner.SetActive(true);
  struct Case {
    float radius, height;
    CapsuleDirection direction;
    float restHeight;  // of the object's origin
  };
  const Case cases[] = {
      {0.5f, 2, CapsuleDirection::Y, 1},
      {0.3f, 1, CapsuleDirection::Y, 0.5f},
      {0.3f, 1, CapsuleDirection::X, 0.3f},
      {0.25f, 3, CapsuleDirection::Z, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.restHeight);
    capsule.SetRadius(c.radius);
    capsule.SetHeight(c.height);
    capsule.SetDirection(c.direction);
    body.SetPosition(Vec3(0, 3, 0));
    Steps(120);
    EXPECT_NEAR(runner.GetTransform().Position().y, c.restHeight, 0.03f);
  }
}

// What a ray straight down onto the origin hits first, and how high (NaN: nothing solid).
float TopAtOrigin() {
  RaycastHit hit;
  if (!Physics::Raycast(Ray{Vec3(0, 10, 0), Vec3(0, -1, 0)}, hit)) return std::nanf("");
  return hit.point.y;
}

TEST_F(PhysicsTest, ACollidersSettersTakeEffectAtTheNextStep) {
  struct Case {
    const char* what;
    std::function<Collider&(GameObject&)> make;
    std::function<void(Collider&)> change;
    float topBefore, topAfter;  // NaN: the ray passes through
  };
  const auto box = [](GameObject& o) -> Collider& { return o.AddComponent<BoxCollider>(); };
  const auto sphere = [](GameObject& o) -> Collider& { return o.AddComponent<SphereCollider>(); };
  const auto capsule = [](GameObject& o) -> Collider& { return o.AddComponent<CapsuleCollider>(); };
  const auto mesh = [](GameObject& o) -> Collider& {
    auto& m = o.AddComponent<MeshCollider>();
    m.SetMesh("cube");
    return m;
  };
  const float none = std::nanf("");
  const Case cases[] = {
      {"box size", box, [](Collider& c) { static_cast<BoxCollider&>(c).SetSize(Vec3(1, 3, 1)); }, 0.5f, 1.5f},
      {"box centre", box, [](Collider& c) { c.SetCenter(Vec3(0, 1, 0)); }, 0.5f, 1.5f},
      {"box made a trigger", box, [](Collider& c) { c.SetTrigger(true); }, 0.5f, none},
      {"trigger made solid", [](GameObject& o) -> Collider& {
         auto& b = o.AddComponent<BoxCollider>();
         b.SetTrigger(true);
         return b;
       }, [](Collider& c) { c.SetTrigger(false); }, none, 0.5f},
      {"sphere radius", sphere, [](Collider& c) { static_cast<SphereCollider&>(c).SetRadius(2); }, 0.5f, 2},
      {"capsule height", capsule, [](Collider& c) { static_cast<CapsuleCollider&>(c).SetHeight(4); }, 1, 2},
      {"capsule direction", capsule,
       [](Collider& c) { static_cast<CapsuleCollider&>(c).SetDirection(CapsuleDirection::X); }, 1, 0.5f},
      {"mesh vertices", mesh,
       [](Collider& c) {
         auto& m = static_cast<MeshCollider&>(c);
         m.SetMesh("");
         m.SetVertices({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 2, 0}});
         m.SetTriangles({0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0});
       },
       0.5f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& object = Object(c.what, Vec3(0));
    Collider& collider = c.make(object);
    Steps(1);
    const auto near = [](float expected, float actual) {
      return std::isnan(expected) ? std::isnan(actual) : std::abs(expected - actual) < 0.05f;
    };
    EXPECT_TRUE(near(c.topBefore, TopAtOrigin())) << TopAtOrigin();
    c.change(collider);
    Steps(1);
    EXPECT_TRUE(near(c.topAfter, TopAtOrigin())) << TopAtOrigin();
    engine.Destroy(object);
    Steps(1);
  }
}

TEST_F(PhysicsTest, ABodysColliderMovedByItsCentreCarriesTheBodyWithIt) {
  StaticBox("Ground");
  Rigidbody& body = BoxBody("Crate", Vec3(0, 0.5f, 0));
  Steps(100);
  ASSERT_NEAR(body.GetTransform().Position().y, 0.5f, 0.02f);
  body.GetComponent<BoxCollider>()->SetCenter(Vec3(0, 1, 0));
  Steps(100);
  EXPECT_NEAR(body.GetTransform().Position().y, -0.5f, 0.02f) << "the box rests on the ground, its object below";
}

TEST_F(PhysicsTest, ASetterThatChangesNothingLeavesASleepingBodyAsleep) {
  StaticBox("Ground");
  Rigidbody& body = BoxBody("Crate", Vec3(0, 0.5f, 0));
  Steps(200);
  ASSERT_TRUE(body.IsSleeping());
  auto& box = *body.GetComponent<BoxCollider>();
  box.SetSize(Vec3(1));
  box.SetSize(Vec3(2));  // and back before the step
  box.SetSize(Vec3(1));
  box.SetCenter(Vec3(0));
  Steps(1);
  EXPECT_TRUE(body.IsSleeping()) << "nothing was rebuilt";
}

TEST_F(PhysicsTest, AColliderThatLeavesOrGoesAfterASetterIsForgotten) {
  StaticBox("Ground");
  Rigidbody& body = BoxBody("Crate", Vec3(0, 3, 0));
  auto& box = *body.GetComponent<BoxCollider>();
  box.SetSize(Vec3(2));
  box.SetEnabled(false);  // leaves the world with the change pending
  Steps(1);
  box.SetEnabled(true);  // comes back built from its fields
  Steps(150);
  EXPECT_NEAR(body.GetTransform().Position().y, 1, 0.03f);
  box.SetSize(Vec3(1));
  engine.Destroy(body.GetGameObject());
  Steps(2);
  EXPECT_EQ(physics->ColliderCount(), 1);
}

TEST_F(PhysicsTest, ScaleAppliesToShapes) {
  StaticBox("Ground");
  GameObject& ball = Object("Ball", Vec3(0, 4, 0));
  ball.SetActive(false);
  ball.GetTransform().SetLocalScale(Vec3(2));
  ball.AddComponent<SphereCollider>().SetRadius(0.5f);
  ball.AddComponent<Rigidbody>();
  ball.SetActive(true);
  Steps(150);
  EXPECT_NEAR(ball.GetTransform().Position().y, 1, 0.03f);
}

TEST_F(PhysicsTest, UnusableMeshDataIsReportedNotCrashedOn) {
  struct Case {
    const char* what;
    std::string mesh;
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
  };
  const Case cases[] = {
      {"unknown primitive", "teapot", {}, {}},
      {"index out of range", "", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7}},
      {"partial triangle", "", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}},
      {"nothing at all", "", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnterEmpty();
    GameObject& object = Object("Bad", Vec3(0));
    object.SetActive(false);
    auto& mesh = object.AddComponent<MeshCollider>();
    mesh.SetMesh(c.mesh);
    mesh.SetVertices(c.vertices);
    mesh.SetTriangles(c.triangles);
    object.SetActive(true);
    Rigidbody& box = BoxBody("Box", Vec3(0, 1, 0));
    Steps(30);
    EXPECT_LT(box.GetTransform().Position().y, 0) << "nothing to land on";
  }
}

// The same scene stepped in two engines gives bit-identical poses.
TEST(PhysicsDeterminism, TwoRunsGiveIdenticalPositions) {
  auto run = [] {
    Engine engine;
    engine.AddModule(std::make_unique<PhysicsWorld>());
    CodeScenes scenes;
    engine.SetSceneSource(&scenes);
    scenes.Add("pile", [](Scene& scene) {
      GameObject& ground = scene.CreateObject("Ground");
      ground.GetTransform().SetPosition(Vec3(0, -0.5f, 0));
      ground.AddComponent<BoxCollider>().SetSize(Vec3(20, 1, 20));
      for (int i = 0; i < 12; ++i) {
        GameObject& box = scene.CreateObject("Box" + std::to_string(i));
        box.GetTransform().SetPosition(Vec3(0.3f * (i % 3), 1 + 1.1f * i, 0.2f * (i % 2)));
        box.GetTransform().SetEulerAngles(Vec3(10.0f * i, 5.0f * i, 0));
        box.AddComponent<BoxCollider>();
        box.AddComponent<Rigidbody>().SetMass(1 + 0.1f * i);
      }
    });
    std::string error;
    EXPECT_TRUE(engine.LoadSceneNow(0, error)) << error;
    std::vector<Vec3> poses;
    for (int frame = 0; frame < 240; ++frame) {
      if (frame == 30) engine.FindByName("Box3")->GetComponent<Rigidbody>()->AddForce(Vec3(50, 0, 0), ForceMode::Impulse);
      engine.Frame(1.0f / 60);
    }
    for (int i = 0; i < 12; ++i) poses.push_back(engine.FindByName("Box" + std::to_string(i))->GetTransform().Position());
    return poses;
  };
  const std::vector<Vec3> first = run();
  const std::vector<Vec3> second = run();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].x, second[i].x);
    EXPECT_EQ(first[i].y, second[i].y);
    EXPECT_EQ(first[i].z, second[i].z);
  }
}

}  // namespace
}  // namespace dash::test
