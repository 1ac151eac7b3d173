// The salmon ladder's bar: the grab by the runner's hand (refused while the runner is dead), the
// support contacts as they are reported, and the operations that put it back.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "game/minigames/Bar.h"
#include "tests/game/runner_world.h"

namespace dash::test {
namespace {

class BarTest : public RunnerWorld {
 protected:
  // The bar just ahead of the runner's left hand, under a ladder object, with two supports.
  void BuildLadder() {
    Build([this](Scene& scene) {
      GameObject& ladder = scene.CreateObject("Ladder");
      GameObject& object = scene.CreateObject("Bar", &ladder.GetTransform());
      object.GetTransform().SetPosition(kBarAt);
      object.AddComponent<BoxCollider>().SetSize({2, 0.1f, 0.1f});
      bar = &object.AddComponent<Bar>();
      bar->supportNum = 1;
      for (int i = 0; i < 2; ++i) {
        GameObject& support = scene.CreateObject("Support" + std::to_string(i + 1));
        support.SetTag("ladderSupport");
        support.GetTransform().SetPosition({0, 1 + static_cast<float>(i), 3});
        MeshCollider& mesh = support.AddComponent<MeshCollider>();
        mesh.SetMesh("cube");
        mesh.SetConvex(true);
        bar->supportBarCollider.emplace_back(&mesh);
      }
    });
    bar->player = &Runner();
    Body().SetKinematic(true);
  }
  // Carries the runner forward until its hand has passed the bar.
  void ReachThroughTheBar() {
    for (int i = 0; i < 30; ++i) {
      Runner().GetTransform().Translate({0, 0, 0.05f});
      Step();
    }
  }
  Collision SupportReport(int number) {
    Collision c;
    c.gameObject = &bar->supportBarCollider[static_cast<size_t>(number - 1)]->GetGameObject();
    c.collider = bar->supportBarCollider[static_cast<size_t>(number - 1)].Get();
    return c;
  }

  // Where the left hand reaches when the runner stands at the origin.
  const Vec3 kBarAt{-0.82f, 1.37f, 0.6f};
  Bar* bar = nullptr;
};

TEST_F(BarTest, HandGrabsTheBarUnlessTheRunnerIsDead) {
  for (const bool dead : {true, false}) {
    SCOPED_TRACE(dead ? "dead" : "alive");
    BuildLadder();
    Movement().lHand->GetTransform().SetPosition(kBarAt - Vec3(0, 0, 1));
    Movement().rHand->SetActive(false);
    bar->playerDead = dead;
    const Vec3 loadPos = bar->startPos;
    ReachThroughTheBar();
    if (dead) {
      EXPECT_EQ(bar->GetTransform().Parent(), &engine.FindByName("Ladder")->GetTransform());
      EXPECT_FALSE(bar->Hand);
      EXPECT_FALSE(bar->havePlayer);
      ExpectNear(bar->startPos, loadPos);
      EXPECT_TRUE(Body().IsKinematic());
    } else {
      EXPECT_EQ(bar->GetTransform().Parent(), &Runner().GetTransform());
      EXPECT_EQ(bar->Hand.Get(), Movement().lHand.Get());
      EXPECT_TRUE(bar->havePlayer);
      EXPECT_FALSE(Body().IsKinematic());
      // Grabbed where it hung; it then goes with the runner, and positiontoOg brings it back there.
      ExpectNear(bar->startPos, kBarAt, 0.01f);
      Runner().GetTransform().Translate({0, 2, 0});
      bar->positiontoOg();
      ExpectNear(bar->GetTransform().Position(), bar->startPos);
    }
  }
}

TEST_F(BarTest, TheRunnersBodyNeverGrabs) {
  BuildLadder();
  bar->OnTriggerEnter(*Runner().GetComponent<CapsuleCollider>());
  EXPECT_FALSE(bar->havePlayer);
  EXPECT_EQ(bar->GetTransform().Parent(), &engine.FindByName("Ladder")->GetTransform());
}

// Reports as they come: the first support whose contact ends clears the flag although the other
// still touches; that support's next stay report sets it again.
TEST_F(BarTest, FirstEndingSupportContactClearsConnectedToSupport) {
  BuildLadder();
  EXPECT_TRUE(bar->connectedToSupport);  // counted as resting on a support at load
  bar->OnCollisionStay(SupportReport(1));
  bar->OnCollisionStay(SupportReport(2));
  bar->OnCollisionExit(SupportReport(1));
  EXPECT_FALSE(bar->connectedToSupport);
  bar->OnCollisionStay(SupportReport(2));
  EXPECT_TRUE(bar->connectedToSupport);
  Collision other;
  other.gameObject = &Runner();
  bar->OnCollisionExit(other);  // not a support
  EXPECT_TRUE(bar->connectedToSupport);

  // Dropped off its support with a falling runner, the bar is put back on it by the runner's death.
  bar->OnCollisionExit(SupportReport(1));
  bar->removeFromHand();
  EXPECT_FALSE(bar->connectedToSupport);
  bar->positiontoOg();
  EXPECT_TRUE(bar->connectedToSupport);
}

TEST_F(BarTest, PuttingTheBarBack) {
  BuildLadder();
  GameObject& ladder = *engine.FindByName("Ladder");
  bar->supportNum = 3;
  bar->MakeChild(&Runner());
  EXPECT_EQ(bar->GetTransform().Parent(), &Runner().GetTransform());
  EXPECT_EQ(bar->Hand.Get(), &Runner());
  bar->removeFromHand();
  EXPECT_EQ(bar->GetTransform().Parent(), &ladder.GetTransform());
  EXPECT_EQ(bar->supportNum, 1);
  EXPECT_FALSE(bar->havePlayer);

  bar->DisableCollider();
  for (const Ref<MeshCollider>& support : bar->supportBarCollider) {
    EXPECT_FALSE(support->Enabled());
    EXPECT_FALSE(support->IsConvex());
  }
  bar->supportNum = 2;
  bar->EnableCollider();
  RunFor(0.15f);
  EXPECT_FALSE(bar->supportBarCollider[1]->Enabled());
  RunFor(0.1f);
  EXPECT_TRUE(bar->supportBarCollider[1]->Enabled());
  EXPECT_FALSE(bar->supportBarCollider[0]->Enabled());
  bar->supportNum = 5;  // past the ladder: logged, nothing enabled
  bar->EnableCollider();
  RunFor(0.3f);
  EXPECT_EQ(Logged(errors, "Bar on Bar: supportBarCollider entry 4 (support 5) is missing"), 1);

  bar->addRigi();
  Rigidbody* added = bar->GetComponent<Rigidbody>();
  ASSERT_TRUE(added);
  EXPECT_TRUE(added->IsKinematic());
  added->SetKinematic(false);
  bar->addRigi();  // the body it has is reused
  std::vector<Rigidbody*> bodies;
  bar->GetGameObject().GetComponents(bodies);
  EXPECT_EQ(bodies.size(), 1u);
  EXPECT_TRUE(added->IsKinematic());
}

}  // namespace
}  // namespace dash::test
