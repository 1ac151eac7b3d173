// The lookups the frame leans on: components by type (through class numbers, bases and interfaces
// included), objects by interned name and tag, and per-frame calls that reach only the classes
// that have them.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "tests/support/test_world.h"

namespace dash::test {
namespace {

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
  EXPECT_EQ(engine.FindByName("Runner"), nullptr);
  b.SetTag("Player");
  a.SetTag("Untagged");
  EXPECT_EQ(engine.FindByTag("Player"), &b);
}

TEST_F(LookupTest, PerFrameCallsReachTheClassesThatHaveThem) {
  EnterEmpty();
  updates = 0;
  for (int i = 0; i < 3; ++i) engine.CreateObject("Quiet").AddComponent<Quiet>();
  engine.CreateObject("Counter").AddComponent<Counter>();
  Step(3);
  EXPECT_EQ(updates, 3);
  // One added later, after the quiet class is known to have no Update, is still called.
  engine.CreateObject("Quiet").AddComponent<Quiet>();
  engine.CreateObject("Counter").AddComponent<Counter>();
  Step(2);
  EXPECT_EQ(updates, 3 + 2 + 2);
}

}  // namespace
}  // namespace dash::test
