// Worlds far larger than a level: more colliders than the first broadphase holds (and than the
// 16,384 it once held at most), added in bulk and one by one, removed in bulk, stepped and queried.
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "tests/physics/physics_fixture.h"

namespace dash::test {
namespace {

class ScaleTest : public PhysicsTest {
 protected:
  static constexpr int kColumns = 100;
  // A floor of 2 x 2 m tiles, row by row along +Z; tile i has its top at y = 0.
  std::vector<GameObject*> Tiles(int count) {
    std::vector<GameObject*> tiles;
    for (int i = 0; i < count; ++i) {
      tiles.push_back(&StaticBox("Tile" + std::to_string(i), Vec3((i % kColumns) * 2.0f, -0.5f, (i / kColumns) * 2.0f),
                                 Vec3(2, 1, 2))
                           .GetGameObject());
    }
    return tiles;
  }
  static Vec3 TileTop(int i) { return Vec3((i % kColumns) * 2.0f, 0, (i / kColumns) * 2.0f); }

  bool RayDown(const Vec3& at, RaycastHit& hit) {
    return physics->Raycast(Ray{at + Vec3(0, 5, 0), Vec3(0, -1, 0)}, 20, LayerMask::Everything(), hit);
  }
};

TEST_F(ScaleTest, TwentyThousandStaticCollidersLoadStepAndAnswer) {
  constexpr int kTiles = 20000;
  Tiles(kTiles);
  // A crate on the last tile, a kinematic runner crossing a trigger among the tiles.
  Rigidbody& crate = BoxBody("Crate", TileTop(kTiles - 1) + Vec3(0, 1, 0), Vec3(1));
  BoxCollider& gate = StaticBox("Gate", TileTop(5000) + Vec3(0, 1, 0), Vec3(2, 2, 0.5f), true);
  auto& gateCalls = gate.GetGameObject().AddComponent<ContactRecorder>();
  Rigidbody& runner = BoxBody("Runner", TileTop(5000) + Vec3(0, 1, -3), Vec3(0.5f), 1, true);
  EXPECT_EQ(physics->ColliderCount(), kTiles + 3);

  for (int i = 0; i < 100; ++i) {
    runner.GetTransform().Translate(Vec3(0, 0, 0.06f));
    Steps(1);
  }
  EXPECT_NEAR(crate.Position().y, 0.5f, 0.02f);  // rests on its tile
  EXPECT_EQ(gateCalls.triggerEnter, 1);
  EXPECT_EQ(gateCalls.triggerExit, 1);
  RaycastHit hit;
  ASSERT_TRUE(RayDown(TileTop(12345) + Vec3(0.3f, 0, 0.3f), hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Tile12345");
  EXPECT_NEAR(hit.point.y, 0, 1e-3f);
}

TEST_F(ScaleTest, TilesAddedInBulkAndOneByOneMeetBodiesAlike) {
  // The first lot gets its proxies sorted in together at the first step; the last tile comes
  // alone, after a step, and a crate falls on each kind.
  Tiles(3000);
  Steps(1);
  StaticBox("Late", Vec3(-10, -0.5f, 0), Vec3(2, 1, 2));
  Rigidbody& onBulk = BoxBody("OnBulk", TileTop(2999) + Vec3(0, 2, 0));
  Rigidbody& onLate = BoxBody("OnLate", Vec3(-10, 2, 0));
  auto& calls = onLate.GetGameObject().AddComponent<ContactRecorder>();
  Steps(100);
  EXPECT_NEAR(onBulk.Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(onLate.Position().y, 0.5f, 0.02f);
  EXPECT_EQ(calls.collisionEnter, 1);
}

TEST_F(ScaleTest, ManyCollidersLeavingAtOnceLeaveNothingBehind) {
  std::vector<GameObject*> tiles = Tiles(6000);
  Rigidbody& crate = BoxBody("Crate", TileTop(10) + Vec3(0, 1, 0));
  auto& calls = crate.GetGameObject().AddComponent<ContactRecorder>();
  Steps(50);
  ASSERT_EQ(calls.collisionEnter, 1);
  // Every tile but the last goes: the crate's tile with them, so it falls and its contact ends.
  for (size_t i = 0; i + 1 < tiles.size(); ++i) engine.Destroy(*tiles[i]);
  Steps(1);
  EXPECT_EQ(calls.collisionExit, 1);
  EXPECT_EQ(physics->ColliderCount(), 2);
  RaycastHit hit;
  EXPECT_FALSE(RayDown(TileTop(20), hit));
  ASSERT_TRUE(RayDown(TileTop(5999), hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Tile5999");
  Steps(50);
  EXPECT_LT(crate.Position().y, -1.0f);  // nothing left under it
  // The world fills up again after the bulk removal.
  Tiles(2000);
  Steps(1);
  ASSERT_TRUE(RayDown(TileTop(1500), hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Tile1500");
}

}  // namespace
}  // namespace dash::test
