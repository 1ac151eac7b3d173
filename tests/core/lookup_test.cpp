// The lookups the frame leans on: components by type (through class numbers, bases and interfaces
// included), objects by interned name and tag, per-frame calls that reach only the classes that
// have them, and the main camera (kept between changes).
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "tests/support/test_world.h"

namespace dash::test {
namespace {

// Sets up scenes in a test world and asks the engine for components, objects and the main camera,
// comparing each answer with the object made for it. The small classes here give a lookup
// something to tell apart: a base with a subclass, a component that also has a plain interface,
// and two components that differ in whether they override Update. Each test enters an empty scene
// first, so objects of an earlier one cannot answer. Three of the tests then change the scene and
// ask again, because an answer kept from before the change would be wrong after it.
class Shape : public Component {};
class Round : public Shape {};
class Pressable {
 public:
  virtual ~Pressable() = default;
  virtual int Presses() const { return 1; }
};
class Button : public Component, public Pressable {};

int updates = 0;
class Counter : public Component {
 public:
  void Update() override { ++updates; }
};
class Quiet : public Component {};

class LookupTest : public TestWorld {};

TEST_F(LookupTest, ComponentsAreFoundByTheirTypeAndEveryBaseAndInterface) {
  EnterEmpty();
  GameObject& object = engine.CreateObject("Thing");
  Round& round = object.AddComponent<Round>();
  Button& button = object.AddComponent<Button>();
  // Asked twice each: the second answer comes from the class table.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(object.GetComponent<Round>(), &round);
    EXPECT_EQ(object.GetComponent<Shape>(), &round);
    EXPECT_EQ(object.GetComponent<Component>(), &round);
    EXPECT_EQ(object.GetComponent<Button>(), &button);
    // Pressable is Button's second base, so its part normally lies at another address than the
    // Button itself. The lookup has to return the adjusted pointer; the component's own address
    // taken as a Pressable would call through the wrong table.
    EXPECT_EQ(object.GetComponent<Pressable>(), static_cast<Pressable*>(&button));
    EXPECT_EQ(object.GetComponent<Counter>(), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Shape>(), &round);
  }
}

TEST_F(LookupTest, NamesAndTagsAreFoundUnderTheirCurrentValueOnly) {
  EnterEmpty();
  GameObject& a = engine.CreateObject("Runner");
  GameObject& b = engine.CreateObject("Camera");
  a.SetTag("Player");
  EXPECT_EQ(engine.FindByTag("Player"), &a);
  EXPECT_TRUE(a.CompareTag("Player"));
  EXPECT_TRUE(b.CompareTag("Untagged"));
  EXPECT_FALSE(b.CompareTag("Player"));
  EXPECT_EQ(engine.FindByTag("never-used-tag"), nullptr);
  a.SetName("Hero");
  EXPECT_EQ(engine.FindByName("Hero"), &a);
  // The old name must stop matching at once, although the object that had it still exists.
  EXPECT_EQ(engine.FindByName("Runner"), nullptr);
  // For a moment both objects carry "Player"; once `a` gives it up, the lookup must move on to
  // `b`.
  b.SetTag("Player");
  a.SetTag("Untagged");
  EXPECT_EQ(engine.FindByTag("Player"), &b);
}

TEST_F(LookupTest, PerFrameCallsReachTheClassesThatHaveThem) {
  EnterEmpty();
  // The counter is global to the file, so it starts from zero here whatever ran before.
  updates = 0;
  for (int i = 0; i < 3; ++i) engine.CreateObject("Quiet").AddComponent<Quiet>();
  engine.CreateObject("Counter").AddComponent<Counter>();
  Step(3);
  EXPECT_EQ(updates, 3);
  // One added later, after the quiet class is known to have no Update, is still called.
  engine.CreateObject("Quiet").AddComponent<Quiet>();
  engine.CreateObject("Counter").AddComponent<Counter>();
  Step(2);
  // One Counter over three frames gives 3, then two Counters over two frames give 2 + 2, so 7 in
  // all.
  EXPECT_EQ(updates, 3 + 2 + 2);
}

TEST_F(LookupTest, TheMainCameraFollowsEveryChangeItDependsOn) {
  // Asked after each change, and asked twice (the second answer is the kept one).
  EnterEmpty();
  GameObject& first = engine.CreateObject("First");
  Camera& firstCamera = first.AddComponent<Camera>();
  GameObject& tagged = engine.CreateObject("Tagged");
  // Switched off before its camera is added, so the camera arrives on an inactive object and must
  // not count yet.
  tagged.SetActive(false);
  Camera& taggedCamera = tagged.AddComponent<Camera>();
  // As a child of `first`, this object goes inactive with it, which is how one step below can
  // leave no camera at all.
  tagged.GetTransform().SetParent(&first.GetTransform());
  GameObject* survivor = nullptr;
  struct Change {
    const char* what;
    std::function<void()> change;
    const char* expected;  // the main camera's object, or null
  };
  // The steps run in order on one scene, and each expects the state the earlier ones left, so they
  // cannot be reordered or removed singly.
  const Change steps[] = {
      {"one active camera", [] {}, "First"},
      {"the other becomes active", [&] { tagged.SetActive(true); }, "First"},
      {"and is tagged MainCamera", [&] { tagged.SetTag("MainCamera"); }, "Tagged"},
      {"its camera is disabled", [&] { taggedCamera.SetEnabled(false); }, "First"},
      {"and enabled", [&] { taggedCamera.SetEnabled(true); }, "Tagged"},
      {"its parent goes inactive", [&] { first.SetActive(false); }, nullptr},
      {"and active", [&] { first.SetActive(true); }, "Tagged"},
      {"the tag goes", [&] { tagged.SetTag("Untagged"); }, "First"},
      {"the first camera is disabled", [&] { firstCamera.SetEnabled(false); }, "Tagged"},
      {"a new camera comes, tagged", [&] {
         GameObject& added = engine.CreateObject("Added");
         added.SetTag("MainCamera");
         // The camera comes after the tag, so adding a component alone has to refresh the kept
         // answer.
         added.AddComponent<Camera>();
       }, "Added"},
      {"it is destroyed", [&] {
         engine.Destroy(*engine.FindByName("Added"));
         Step(1);
       }, "Tagged"},
      {"a survivor with a camera, moved to the persistent scene", [&] {
         survivor = &engine.CreateObject("Survivor");
         survivor->AddComponent<Camera>();
         // The first camera is already disabled by now; with this one off as well, only the
         // survivor's can be the answer.
         tagged.SetActive(false);
         engine.DontDestroyOnLoad(*survivor);
         Step(1);
       }, "Survivor"},
      {"another scene: the survivor's camera stays", [&] { EnterEmpty(); }, "Survivor"},
      {"and goes", [&] {
         engine.Destroy(*survivor);
         Step(1);
       }, nullptr},
  };
  for (const Change& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    for (int ask = 0; ask < 2; ++ask) {
      Camera* main = Camera::Main(engine);
      if (!step.expected) {
        EXPECT_EQ(main, nullptr);
      } else {
        // Asserted, not just expected, since the next line dereferences the pointer.
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->GetGameObject().Name(), step.expected);
      }
    }
  }
}

}  // namespace
}  // namespace dash::test
