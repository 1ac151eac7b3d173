// The designed levels' dressing: each level has a look of its own, and nothing of its dressing
// stands on the course or where the camera looks at the runner from.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "engine/core/camera.h"
#include "engine/core/transform.h"
#include "engine/visual/mesh_renderer.h"
#include "engine/visual/scene_look.h"
#include "game/presentation/AnimatorTest.h"
#include "tests/game/game_world.h"

namespace dash::test {
namespace {

class SceneryTest : public GameWorld, public ::testing::WithParamInterface<int> {};

// Half the extent of each built-in mesh along its own axes.
Vec3 HalfExtent(const std::string& mesh) {
  if (mesh == "capsule" || mesh == "cylinder") return {0.5f, 1, 0.5f};
  if (mesh == "plane") return {0.5f, 0, 0.5f};
  return Vec3(0.5f);
}

// Whether a point (metres, course at height 0, centre line x = 0) is where the course, the
// runner or the camera's views of it are: the course is 6 m wide, the camera swings out to about
// 5.7 m on either side at the finish and rises to 7.5 m over a fall; a light beam may lean over
// the course above 10.5 m.
bool InTheWay(const Vec3& p) {
  if (p.y <= -2.5f) return false;  // the ground plane and the hills, under the course
  const float side = std::fabs(p.x);
  return (side < 6 && p.y < 7.5f) || (side < 4 && p.y < 10.5f);
}

TEST_P(SceneryTest, StaysOffTheCourseAndOutOfTheCamerasWay) {
  Open(DASH_LEVELS_DIR, GetParam());
  GameObject* scenery = Find("Scenery");
  ASSERT_NE(scenery, nullptr) << "the level has no dressing";
  std::vector<MeshRenderer*> renderers;
  engine.FindObjectsOfType<MeshRenderer>(renderers);
  int checked = 0;
  for (MeshRenderer* renderer : renderers) {
    Transform& t = renderer->GetTransform();
    if (!t.IsChildOf(scenery->GetTransform())) continue;
    ++checked;
    const Vec3 half = HalfExtent(renderer->mesh);
    // A grid of points through the mesh's box, corners included.
    for (int i = 0; i <= 4; ++i) {
      for (int j = 0; j <= 4; ++j) {
        for (int k = 0; k <= 4; ++k) {
          const Vec3 local = half * (Vec3(i, j, k) * 0.5f - Vec3(1));
          const Vec3 world = t.TransformPoint(local);
          EXPECT_FALSE(InTheWay(world)) << t.GetGameObject().Name() << " under " << t.Parent()->GetGameObject().Name()
                                        << " reaches (" << world.x << ", " << world.y << ", " << world.z << ")";
          if (InTheWay(world)) return;
        }
      }
    }
  }
  EXPECT_GT(checked, 50);
}

// The keyboard aid for tuning clips moves what it sits on: no designed level holds one.
TEST_P(SceneryTest, HoldsNoAnimationTuningAid) {
  Open(DASH_LEVELS_DIR, GetParam());
  EXPECT_EQ(engine.FindObjectOfType<AnimatorTest>(true), nullptr);
}

INSTANTIATE_TEST_SUITE_P(DesignedLevels, SceneryTest, ::testing::Range(0, 10));

// Every level has a sky of its own, given to the main camera before the first frame.
using SceneryLooks = GameWorld;

TEST_F(SceneryLooks, EveryLevelHasItsOwnSky) {
  std::set<std::tuple<float, float, float>> skies;
  Open(DASH_LEVELS_DIR, 0);
  for (int scene = 0; scene < 10; ++scene) {
    SCOPED_TRACE("scene " + std::to_string(scene));
    if (scene > 0) {
      engine.LoadScene(scene);
      Step();
    }
    ASSERT_EQ(engine.ActiveSceneIndex(), scene);
    const SceneLook* look = engine.FindObjectOfType<SceneLook>();
    ASSERT_NE(look, nullptr);
    const Camera* camera = Camera::Main(engine);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->background, look->sky);
    skies.insert({look->sky.r, look->sky.g, look->sky.b});
  }
  EXPECT_EQ(skies.size(), 10u);
}

}  // namespace
}  // namespace dash::test
