// Transforms: the Euler convention (Z, then X, then Y; read back in [0, 360)), world and local pose
// through parents, re-parenting, and the kept world pose following every change above it.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"
#include "tests/support/test_world.h"

namespace dash {
namespace {

// Checks the conversion between Euler angles and quaternions, then the poses of small transform
// trees after moves, turns, scaling and re-parenting. Expected values are either worked out by
// hand, and compared here axis by axis with a tolerance for rounding, or recomputed from the local
// poses by the recursive Chain functions and compared exactly. A world pose may be kept between
// reads, so the tests for that read it before a change as well as after it; without the first read
// there would be nothing outdated to catch.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Euler, AppliesZThenXThenYAndReadsBackInRange) {
  // Z first then X: the +X axis rolled 90° about Z points up (+Y), and a 90° pitch about X then
  // leaves it up; a 90° yaw about Y last turns forward (+Z) to +X.
  ExpectNear(QuatFromEuler({0, 0, 90}) * Vec3(1, 0, 0), {0, 1, 0});
  // The roll takes +X to +Y and the pitch about X then takes +Y to +Z. In the opposite order the
  // pitch would leave +X alone and the result would be +Y, so this line tells the two orders
  // apart.
  ExpectNear(QuatFromEuler({90, 0, 90}) * Vec3(1, 0, 0), {0, 0, 1});
  ExpectNear(QuatFromEuler({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
  // A positive pitch tips forward downwards: +Z goes to -Y.
  ExpectNear(QuatFromEuler({90, 0, 0}) * Vec3(0, 0, 1), {0, -1, 0});

  // Angles in range come back as they were, -10 becomes 350, and 360 becomes 0 because the upper
  // end is excluded. At a pitch of 90 yaw and roll turn about the same axis, so many pairs
  // describe one rotation; the last case fixes the reading with the whole turn in the yaw and a
  // roll of 0.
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
      // The tolerance above would accept -0.0005 for 0, so the range is checked on its own. A
      // caller may then rely on it without wrapping the angle again.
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
  // The child's offset (0, 0, 1) is doubled to (0, 0, 2), turned by the yaw to (2, 0, 0), and
  // added to the parent's (10, 0, 0).
  ExpectNear(child.GetTransform().Position(), {12, 0, 0});
  ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
  ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});

  child.GetTransform().SetPosition({10, 4, 0});
  // Setting a world position runs the same path backwards: (10, 4, 0) less the parent's position
  // is (0, 4, 0), the yaw leaves that as it is, and the scale of 2 halves it.
  ExpectNear(child.GetTransform().LocalPosition(), {0, 2, 0});
  child.GetTransform().SetEulerAngles({0, 0, 0});
  // To face along the world's axes under a parent yawed by 90, the child needs a yaw of -90, which
  // reads back as 270.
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
  // The leaf sits one unit ahead of its parent, so a turn or a scale above it shows in its
  // position too; at the origin only moves would.
  leaf.SetLocalPosition({0, 0, 1});
  other.SetLocalPosition({0, 5, 0});
  struct Step {
    const char* what;
    std::function<void()> change;
    Vec3 position, forward;
  };
  // Each step adds to the ones before. After the top moves to x 3, the middle's yaw swings the
  // leaf's offset from +Z to +X, giving (4, 0, 0), and the top's scale doubles that offset, giving
  // (5, 0, 0). Under the other parent at height 5 the scale is gone, giving (1, 5, 0); the second
  // yaw makes 180 degrees together and the offset points to -Z. Back at the root only the middle's
  // own yaw is left, and the leaf's new distance of 2 gives (2, 0, 0).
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
    // The leaf's own origin mapped to the world must land on its position, so the point mapping
    // and Position() cannot drift apart.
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
  // By default the local pose is rewritten so that the world pose stays, even under a parent that
  // is moved and turned.
  ExpectNear(b.GetTransform().Position(), {1, 1, 1});
  EXPECT_EQ(a.GetTransform().GetChild(0), &b.GetTransform());
  EXPECT_EQ(&b.GetTransform().Root(), &a.GetTransform());
  EXPECT_EQ(a.GetTransform().Find("B"), &b.GetTransform());

  GameObject& c = scene.CreateObject("C");
  c.GetTransform().SetLocalPosition({1, 0, 0});
  c.GetTransform().SetParent(&a.GetTransform(), false);
  ExpectNear(c.GetTransform().LocalPosition(), {1, 0, 0});
  // With the local pose kept instead, the parent's yaw turns (1, 0, 0) to (0, 0, -1), and its
  // position adds 5 on x.
  ExpectNear(c.GetTransform().Position(), {5, 0, -1});

  // A transform cannot become its own ancestor.
  a.GetTransform().SetParent(&b.GetTransform());
  // `b` is already a child of `a`, so the call is refused and `a` stays a root. A loop here would
  // leave every walk up the parents, such as the Chain functions below, without an end.
  EXPECT_EQ(a.GetTransform().Parent(), nullptr);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
  Scene& scene = EnterEmpty();
  GameObject& off = scene.CreateObject("Off");
  off.SetActive(false);
  GameObject& thing = scene.CreateObject("Thing");
  thing.GetTransform().SetParent(&off.GetTransform());
  // The object's own switch is untouched; only the state worked out through its parents changes.
  // That is why leaving the parent is enough to bring it back.
  EXPECT_TRUE(thing.ActiveSelf());
  EXPECT_FALSE(thing.ActiveInHierarchy());
  // The lookup by name passes over objects that are inactive through a parent.
  EXPECT_EQ(engine.FindByName("Thing"), nullptr);
  thing.GetTransform().SetParent(nullptr);
  EXPECT_TRUE(thing.ActiveInHierarchy());
}

// The world pose as the parent chain gives it, worked out from the local poses at every call.
Mat4 ChainMatrix(const Transform& t) {
  // Read from the right: a point is scaled, then turned, then moved, all in the parent's space.
  const Mat4 local = glm::translate(Mat4(1), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                     glm::scale(Mat4(1), t.LocalScale());
  // The ancestors' product goes on the left as one matrix. Floating-point products depend on their
  // grouping, and the test below compares exactly, so the grouping matters here.
  return t.Parent() ? ChainMatrix(*t.Parent()) * local : local;
}
Quat ChainRotation(const Transform& t) { return t.Parent() ? ChainRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation(); }
// Scales multiply axis by axis with no regard to the rotations between them, so under a turned
// parent with unequal scales this is not the matrix's true scale.
Vec3 ChainScale(const Transform& t) { return t.Parent() ? ChainScale(*t.Parent()) * t.LocalScale() : t.LocalScale(); }
// The position goes through the parent's matrix with a w of 1, so that the matrix's translation
// counts; a root's world position is its local one, unchanged.
Vec3 ChainPosition(const Transform& t) {
  return t.Parent() ? Vec3(ChainMatrix(*t.Parent()) * Vec4(t.LocalPosition(), 1)) : t.LocalPosition();
}

TEST_F(TransformTest, TheKeptWorldPoseFollowsEveryChangeAboveIt) {
  // A tree of four: Root > Arm > Hand, and Other beside Arm. Every world pose is read (and so
  // kept) before the change; afterwards each must be the one the parent chain gives, exactly.
  struct Case {
    const char* what;
    // All four transforms are passed to each change, as the tree is built anew for each case and a
    // lambda could not capture it beforehand.
    std::function<void(Transform& root, Transform& arm, Transform& hand, Transform& other)> change;
  };
  const Case cases[] = {
      {"the root moves", [](Transform& root, Transform&, Transform&, Transform&) { root.SetLocalPosition({3, -1, 2}); }},
      {"the root turns", [](Transform& root, Transform&, Transform&, Transform&) { root.SetRotation(QuatFromEuler({0, 30, 10})); }},
      {"the root grows", [](Transform& root, Transform&, Transform&, Transform&) { root.SetLocalScale({2, 1, 0.5f}); }},
      {"the arm moves in the world", [](Transform&, Transform& arm, Transform&, Transform&) { arm.SetPosition({-4, 0, 7}); }},
      {"the arm turns about itself", [](Transform&, Transform& arm, Transform&, Transform&) { arm.Rotate({0, 0, 45}); }},
      {"the arm looks at a point", [](Transform&, Transform& arm, Transform&, Transform&) { arm.LookAt({1, 5, 9}); }},
      {"the hand moves to the other, keeping its world pose",
       [](Transform&, Transform&, Transform& hand, Transform& other) { hand.SetParent(&other); }},
      {"the hand moves to the other, keeping its local pose",
       [](Transform&, Transform&, Transform& hand, Transform& other) { hand.SetParent(&other, false); }},
      {"the arm leaves the root, and then the root moves",
       [](Transform& root, Transform& arm, Transform&, Transform&) {
         arm.SetParent(nullptr, false);
         // The arm has left by now, so this move must reach the root and the other but no longer
         // the arm or the hand.
         root.SetLocalPosition({0, 9, 0});
       }},
      {"the root joins the other's old place: the other becomes its parent",
       [](Transform& root, Transform&, Transform&, Transform& other) {
         // The other has to leave the root first: while it is still a descendant, making it the
         // root's parent would close a loop and be refused.
         other.SetParent(nullptr);
         root.SetParent(&other, false);
         // Turned after the hierarchy is turned over, so the change has to travel down the new
         // links, through the root to the arm and the hand.
         other.SetLocalEulerAngles({90, 0, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene& scene = EnterEmpty();
    Transform& root = scene.CreateObject("Root").GetTransform();
    Transform& arm = scene.CreateObject("Arm", &root).GetTransform();
    Transform& hand = scene.CreateObject("Hand", &arm).GetTransform();
    Transform& other = scene.CreateObject("Other", &root).GetTransform();
    // The starting pose has a move, a turn and a scale at the root, a pitch at the arm and unequal
    // scales at the other, so leaving out a factor or swapping two of them gives a visibly
    // different matrix.
    root.SetLocalPosition({1, 2, 3});
    root.SetLocalEulerAngles({0, 90, 0});
    root.SetLocalScale({1.5f, 1.5f, 1.5f});
    arm.SetLocalPosition({0, 1, 2});
    arm.SetLocalEulerAngles({20, 0, 0});
    hand.SetLocalPosition({0.5f, 0, 0});
    other.SetLocalPosition({-2, 0, 0});
    other.SetLocalScale({1, 3, 1});
    const Transform* all[] = {&root, &arm, &hand, &other};
    // These reads are there for their effect: they make each transform work out its matrices
    // before the change. The casts to void say that the results are dropped on purpose.
    for (const Transform* t : all) {
      (void)t->Position();
      (void)t->WorldToLocal();
    }
    c.change(root, arm, hand, other);
    for (const Transform* t : all) {
      SCOPED_TRACE(t->GetGameObject().Name());
      // Compared bit for bit, without a tolerance: a kept pose has to be what a fresh computation
      // gives, not just close to it.
      EXPECT_TRUE(t->LocalToWorld() == ChainMatrix(*t));
      EXPECT_TRUE(t->WorldToLocal() == glm::inverse(ChainMatrix(*t)));
      EXPECT_TRUE(t->Position() == ChainPosition(*t));
      EXPECT_TRUE(t->Rotation() == ChainRotation(*t));
      EXPECT_TRUE(t->LossyScale() == ChainScale(*t));
    }
  }
}

}  // namespace
}  // namespace dash
