// Object pools: a copy destroyed is handed back, and taken again it is a new copy of its template
// in everything a component or a reference can see; copies that changed shape or went with their
// scene are not reused.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/object_pool.h"
#include "engine/data/registry.h"
#include "tests/support/test_world.h"

namespace dash::test {
namespace {

// A template's component: a field that a run changes, a reference into its own tree, and the
// hooks it received, in order.
class PooledPart : public Component {
 public:
  float level = 0;
  Ref<Transform> marker;
  std::string hooks;
  void Awake() override { hooks += "A"; }
  void OnEnable() override { hooks += "E"; }
  void OnDisable() override { hooks += "D"; }
  void Start() override { hooks += "S"; }
};

REGISTER_COMPONENT(PooledPart) {
  type.Field("level", &PooledPart::level).Field("marker", &PooledPart::marker);
}

class ObjectPoolTest : public TestWorld {
 protected:
  ObjectPoolTest() { Log::SetEcho(false); }
  ~ObjectPoolTest() override { Log::SetEcho(true); }

  // An inactive template "Spark" (a part at level 3 whose marker is its child "Tip", switched
  // off) and a layer to copy it into.
  void Build() {
    EnterEmpty();
    layer = &engine.CreateObject("Layer").GetTransform();
    original = &engine.CreateObject("Spark");
    original->SetActive(false);
    original->GetTransform().SetLocalScale(Vec3(2));
    GameObject& tip = engine.CreateObject("Tip", &original->GetTransform());
    tip.SetActive(false);
    PooledPart& part = original->AddComponent<PooledPart>();
    part.level = 3;
    part.marker = &tip.GetTransform();
  }
  // Takes a copy, switches it on, and lets its first frame pass.
  GameObject& TakeAndShow() {
    GameObject& copy = pool.Take(engine, *original, layer);
    copy.SetActive(true);
    Step();
    return copy;
  }
  // What a run does to a copy: every value of the template changed.
  static void Use(GameObject& copy) {
    PooledPart& part = *copy.GetComponent<PooledPart>();
    part.level = 9;
    part.marker = &copy.GetTransform();
    part.hooks.clear();
    copy.GetTransform().SetLocalScale(Vec3(5));
    copy.GetTransform().SetLocalPosition(Vec3(7, 8, 0));
    copy.GetTransform().GetChild(0)->GetGameObject().SetActive(true);
  }

  ObjectPool pool;
  GameObject* original = nullptr;
  Transform* layer = nullptr;
};

TEST_F(ObjectPoolTest, AHandedBackCopyIsTakenAgainAsANewCopy) {
  Build();
  GameObject& first = TakeAndShow();
  EXPECT_EQ(first.GetComponent<PooledPart>()->hooks, "AES");
  Use(first);
  Ref<GameObject> held = &first;
  Ref<PooledPart> heldPart = first.GetComponent<PooledPart>();
  engine.Destroy(first);
  Step();
  EXPECT_FALSE(held) << "a reference to a handed-back copy reads null, as to a destroyed one";
  EXPECT_FALSE(heldPart);
  EXPECT_EQ(pool.Copies(), 1);
  EXPECT_EQ(pool.FreeCopies(), 1);
  EXPECT_FALSE(first.ActiveSelf());
  EXPECT_EQ(first.GetComponent<PooledPart>()->hooks, "D");

  engine.CreateObject("Other", layer);  // a sibling made after it: the new copy goes over it
  GameObject& again = pool.Take(engine, *original, layer);
  ASSERT_EQ(&again, &first) << "the handed-back copy is reused";
  EXPECT_EQ(pool.FreeCopies(), 0);
  EXPECT_FALSE(again.ActiveSelf()) << "inactive, as its template";
  PooledPart& part = *again.GetComponent<PooledPart>();
  EXPECT_EQ(part.level, 3);
  EXPECT_EQ(part.marker.Get(), again.GetTransform().GetChild(0)) << "its reference points into itself";
  EXPECT_FALSE(again.GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
  EXPECT_EQ(again.GetTransform().LocalScale(), Vec3(2));
  EXPECT_EQ(again.GetTransform().LocalPosition(), Vec3(0));
  EXPECT_EQ(again.GetTransform().SiblingIndex(), layer->ChildCount() - 1);

  again.SetActive(true);
  EXPECT_EQ(part.hooks, "DE") << "Start waits for the next frame, as a new copy's does";
  Step();
  EXPECT_EQ(part.hooks, "DES") << "started again, not awoken again";
}

TEST_F(ObjectPoolTest, ManyCopiesOutAndBackAreReusedWithoutNewOnes) {
  Build();
  for (int round = 0; round < 20; ++round) {
    GameObject* out[3];
    for (GameObject*& copy : out) copy = &TakeAndShow();
    for (GameObject* copy : out) engine.Destroy(*copy);
    Step();
  }
  EXPECT_EQ(pool.Copies(), 3) << "never more copies than were out at once";
  EXPECT_EQ(pool.FreeCopies(), 3);
  EXPECT_EQ(layer->ChildCount(), 3);
}

TEST_F(ObjectPoolTest, ACopyThatChangedShapeIsReplacedByANewOne) {
  Build();
  GameObject& first = TakeAndShow();
  first.AddComponent<PooledPart>();
  Ref<GameObject> held = &first;
  engine.Destroy(first);
  Step();
  GameObject& second = pool.Take(engine, *original, layer);
  Step();
  EXPECT_FALSE(held);
  EXPECT_EQ(second.Components().size(), 1u);
  EXPECT_EQ(pool.Copies(), 1);
  EXPECT_EQ(layer->ChildCount(), 1) << "the changed copy was destroyed";
}

TEST_F(ObjectPoolTest, CopiesOutAtASceneChangeGoWithTheScene) {
  Build();
  TakeAndShow();
  engine.Destroy(TakeAndShow());
  Step();
  ASSERT_EQ(pool.Copies(), 2);
  Build();  // a new scene: its own template and layer
  EXPECT_EQ(pool.Copies(), 0);
  GameObject& copy = TakeAndShow();
  EXPECT_EQ(&copy.GetScene(), &engine.ActiveScene());
  EXPECT_EQ(copy.GetComponent<PooledPart>()->hooks, "AES");
  EXPECT_EQ(pool.Copies(), 1);
}

TEST_F(ObjectPoolTest, CopiesOfAPoolThatIsGoneAreDestroyedForReal) {
  Build();
  GameObject* copy = nullptr;
  {
    ObjectPool shortLived;
    copy = &shortLived.Take(engine, *original, layer);
  }
  Ref<GameObject> held = copy;
  engine.Destroy(*copy);
  Step();
  EXPECT_FALSE(held);
  EXPECT_EQ(layer->ChildCount(), 0);
}

}  // namespace
}  // namespace dash::test
