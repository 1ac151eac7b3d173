// Transforms: the Euler convention (Z, then X, then Y; read back in [0, 360)), world and local pose
// through parents, and re-parenting.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"
#include "tests/support/test_world.h"

namespace dash {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Euler, AppliesZThenXThenYAndReadsBackInRange) {
  // Z first then X: the +X axis rolled 90° about Z points up (+Y), and a 90° pitch about X then
  // leaves it up; a 90° yaw about Y last turns forward (+Z) to +X.
  ExpectNear(QuatFromEuler({0, 0, 90}) * Vec3(1, 0, 0), {0, 1, 0});
  ExpectNear(QuatFromEuler({90, 0, 90}) * Vec3(1, 0, 0), {0, 0, 1});
  ExpectNear(QuatFromEuler({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(QuatFromEuler({90, 0, 0}) * Vec3(0, 0, 1), {0, -1, 0});

  const struct {
    Vec3 in, out;
  } cases[] = {
      {{10, 20, 30}, {10, 20, 30}},  {{-10, 0, 0}, {350, 0, 0}}, {{0, -90, 0}, {0, 270, 0}},
      {{0, 360, 0}, {0, 0, 0}},      {{0, 180, 0}, {0, 180, 0}}, {{30, 200, 350}, {30, 200, 350}},
      {{90, 45, 0}, {90, 45, 0}},
  };
  for (const auto& c : cases) {
    const Vec3 back = EulerFromQuat(QuatFromEuler(c.in));
    ExpectNear(back, c.out);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0);
      EXPECT_LT(back[i], 360);
    }
  }
}

class TransformTest : public test::TestWorld {};

TEST_F(TransformTest, WorldPoseGoesThroughParents) {
  Scene& scene = EnterEmpty();
  GameObject& parent = scene.CreateObject("Parent");
  parent.GetTransform().SetLocalPosition({10, 0, 0});
  parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  GameObject& child = scene.CreateObject("Child", &parent.GetTransform());
  child.GetTransform().SetLocalPosition({0, 0, 1});
  ExpectNear(child.GetTransform().Position(), {12, 0, 0});
  ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
  ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});

  child.GetTransform().SetPosition({10, 4, 0});
  ExpectNear(child.GetTransform().LocalPosition(), {0, 2, 0});
  child.GetTransform().SetEulerAngles({0, 0, 0});
  ExpectNear(child.GetTransform().LocalEulerAngles(), {0, 270, 0});
  ExpectNear(parent.GetTransform().InverseTransformPoint(parent.GetTransform().TransformPoint({1, 2, 3})), {1, 2, 3});
}

// The world pose is remembered between changes: every change of an ancestor's pose or of the
// hierarchy above shows in a descendant's world pose read after it.
TEST_F(TransformTest, ARememberedWorldPoseFollowsEveryChangeAbove) {
  Scene& scene = EnterEmpty();
  Transform& top = scene.CreateObject("Top").GetTransform();
  Transform& middle = scene.CreateObject("Middle", &top).GetTransform();
  Transform& leaf = scene.CreateObject("Leaf", &middle).GetTransform();
  Transform& other = scene.CreateObject("Other").GetTransform();
  leaf.SetLocalPosition({0, 0, 1});
  other.SetLocalPosition({0, 5, 0});
  struct Step {
    const char* what;
    std::function<void()> change;
    Vec3 position, forward;
  };
  const Step steps[] = {
      {"as built", [] {}, {0, 0, 1}, {0, 0, 1}},
      {"the top moves", [&] { top.SetLocalPosition({3, 0, 0}); }, {3, 0, 1}, {0, 0, 1}},
      {"the middle turns", [&] { middle.SetLocalEulerAngles({0, 90, 0}); }, {4, 0, 0}, {1, 0, 0}},
      {"the top grows", [&] { top.SetLocalScale({2, 2, 2}); }, {5, 0, 0}, {1, 0, 0}},
      {"the middle moves to another parent",
       [&] { middle.SetParent(&other, false); }, {1, 5, 0}, {1, 0, 0}},
      {"the new parent turns", [&] { other.SetLocalEulerAngles({0, 90, 0}); }, {0, 5, -1}, {0, 0, -1}},
      {"the leaf moves itself", [&] { leaf.SetLocalPosition({0, 0, 2}); }, {0, 5, -2}, {0, 0, -1}},
      {"the middle goes to the root", [&] { middle.SetParent(nullptr, false); }, {2, 0, 0}, {1, 0, 0}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    ExpectNear(leaf.Position(), step.position);
    ExpectNear(leaf.Forward(), step.forward);
    ExpectNear(leaf.TransformPoint({0, 0, 0}), step.position);
  }
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnlessToldNot) {
  Scene& scene = EnterEmpty();
  GameObject& a = scene.CreateObject("A");
  a.GetTransform().SetLocalPosition({5, 0, 0});
  a.GetTransform().SetLocalEulerAngles({0, 90, 0});
  GameObject& b = scene.CreateObject("B");
  b.GetTransform().SetLocalPosition({1, 1, 1});
  b.GetTransform().SetParent(&a.GetTransform());
  ExpectNear(b.GetTransform().Position(), {1, 1, 1});
  EXPECT_EQ(a.GetTransform().GetChild(0), &b.GetTransform());
  EXPECT_EQ(&b.GetTransform().Root(), &a.GetTransform());
  EXPECT_EQ(a.GetTransform().Find("B"), &b.GetTransform());

  GameObject& c = scene.CreateObject("C");
  c.GetTransform().SetLocalPosition({1, 0, 0});
  c.GetTransform().SetParent(&a.GetTransform(), false);
  ExpectNear(c.GetTransform().LocalPosition(), {1, 0, 0});
  ExpectNear(c.GetTransform().Position(), {5, 0, -1});

  // A transform cannot become its own ancestor.
  a.GetTransform().SetParent(&b.GetTransform());
  EXPECT_EQ(a.GetTransform().Parent(), nullptr);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
  Scene& scene = EnterEmpty();
  GameObject& off = scene.CreateObject("Off");
  off.SetActive(false);
  GameObject& thing = scene.CreateObject("Thing");
  thing.GetTransform().SetParent(&off.GetTransform());
  EXPECT_TRUE(thing.ActiveSelf());
  EXPECT_FALSE(thing.ActiveInHierarchy());
  EXPECT_EQ(engine.FindByName("Thing"), nullptr);
  thing.GetTransform().SetParent(nullptr);
  EXPECT_TRUE(thing.ActiveInHierarchy());
}

}  // namespace
}  // namespace dash
