// Ray casts: from the main camera through the middle of the screen, layer masks, triggers, the
// parts of compound bodies, and rays that can hit nothing.
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/physics/physics.h"
#include "tests/physics/physics_fixture.h"

namespace dash::test {
namespace {

// The fixture places a tagged main camera at (0, 1, -10), so a ray through the middle of the
// screen runs along +z at height 1. The tests put boxes on that line, run one step, then compare
// the collider, distance and normal in the hit with values worked out from the box faces. Others
// cast free rays with Physics::Raycast, which needs no camera. A cast returns false on a miss, and
// the hit is then left unread.
class RaycastTest : public PhysicsTest {
 protected:
  RaycastTest() {
    GameObject& camera = Object("Camera", Vec3(0, 1, -10));
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
  }
  Vec2 Centre() const { return engine.ScreenSize() * 0.5f; }
};

TEST_F(RaycastTest, RayThroughTheCentreOfTheScreenHitsWhatIsInFrontAndSkipsMaskedLayers) {
  BoxCollider& near = StaticBox("Near", Vec3(0, 1, 0), Vec3(1));
  near.GetGameObject().SetLayer(5);
  BoxCollider& far = StaticBox("Far", Vec3(0, 1, 10), Vec3(1));
  // The trigger stands in front of both solid boxes, so it is the first thing met whenever
  // triggers count.
  BoxCollider& zone = StaticBox("Zone", Vec3(0, 1, -5), Vec3(2), true);
  Steps(1);
  struct Case {
    const char* what;
    LayerMask mask;
    QueryTriggers triggers;
    Collider* expected;
    float distance;
  };
  // Distances run from the camera at z = -10 to the nearest face: Near at -0.5 gives 9.5, Far at
  // 9.5 gives 19.5 and Zone at -6 gives 4. The mask ~(1u << 5) clears bit 5 and keeps every other
  // layer.
  const Case cases[] = {
      {"every layer", LayerMask::Everything(), QueryTriggers::Ignore, &near, 9.5f},
      {"layer 5 masked", LayerMask{~(1u << 5)}, QueryTriggers::Ignore, &far, 19.5f},
      {"only layer 5", LayerMask::Of({5}), QueryTriggers::Ignore, &near, 9.5f},
      {"triggers asked for", LayerMask::Everything(), QueryTriggers::Collide, &zone, 4},
      {"nothing", LayerMask::Nothing(), QueryTriggers::Collide, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    const bool found = Physics::RaycastFromScreen(engine, Centre(), hit, Physics::kInfinity, c.mask, c.triggers);
    EXPECT_EQ(found, c.expected != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.collider, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray travels along +z, so the face it meets looks back along -z.
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    EXPECT_NEAR(hit.point.y, 1, 1e-4f);
    EXPECT_EQ(hit.GetTransform(), &c.expected->GetTransform());
  }
}

TEST_F(RaycastTest, DefaultLayersSkipTheIgnoreRaycastLayerAndMaxDistanceLimits) {
  BoxCollider& near = StaticBox("Near", Vec3(0, 1, 0), Vec3(1));
  near.GetGameObject().SetLayer(LayerMask::kIgnoreRaycastLayer);
  BoxCollider& far = StaticBox("Far", Vec3(0, 1, 10), Vec3(1));
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::RaycastFromScreen(engine, Centre(), hit));
  EXPECT_EQ(hit.collider, &far);
  // Far's face is 19.5 away, beyond the limit of 15. Near is within it at 9.5 but stays skipped
  // because of its layer.
  EXPECT_FALSE(Physics::RaycastFromScreen(engine, Centre(), hit, 15));
  const Ray down{Vec3(0, 5, 10), Vec3(0, -2, 0)};  // not unit length: normalised
  ASSERT_TRUE(Physics::Raycast(down, hit));
  // From y = 5 down to Far's top at 1.5 is 3.5. Measured in lengths of the given direction it
  // would be 1.75.
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast(Ray{Vec3(0), Vec3(0)}, hit)) << "no direction, no hit";
}

TEST_F(RaycastTest, RayTellsWhichColliderOfACompoundBodyItHit) {
  GameObject& cart = Object("Cart", Vec3(0, 1, 0));
  cart.SetActive(false);
  auto& body = cart.AddComponent<Rigidbody>();
  body.SetKinematic(true);
  GameObject& left = Object("Left", Vec3(-2, 1, 0), &cart.GetTransform());
  GameObject& right = Object("Right", Vec3(2, 1, 0), &cart.GetTransform());
  auto& leftBox = left.AddComponent<BoxCollider>();
  auto& rightBox = right.AddComponent<BoxCollider>();
  right.SetLayer(4);
  cart.SetActive(true);
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray{Vec3(2, 1, -5), Vec3(0, 0, 1)}, hit));
  EXPECT_EQ(hit.collider, &rightBox);
  EXPECT_EQ(hit.rigidbody, &body);
  ASSERT_TRUE(Physics::Raycast(Ray{Vec3(-2, 1, -5), Vec3(0, 0, 1)}, hit));
  EXPECT_EQ(hit.collider, &leftBox);
  EXPECT_FALSE(Physics::Raycast(Ray{Vec3(2, 1, -5), Vec3(0, 0, 1)}, hit, Physics::kInfinity, LayerMask{~(1u << 4)}));
}

TEST_F(RaycastTest, WithoutACameraOrAWorldThereIsNoHit) {
  // The camera keeps its tag and component; being inactive is enough for the cast to find no
  // camera.
  engine.FindByName("Camera")->SetActive(false);
  RaycastHit hit;
  EXPECT_FALSE(Physics::RaycastFromScreen(engine, Centre(), hit));
  Engine bare;  // no physics module
  EXPECT_FALSE(Physics::Raycast(Ray{Vec3(0), Vec3(0, 0, 1)}, hit));
}

}  // namespace
}  // namespace dash::test
