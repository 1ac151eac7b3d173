// The renderer on a real GL context (SDL's offscreen driver without a display): the 3D scene drawn
// smaller and stretched to the window looks like the full-size one, and the counters say what was
// drawn; back faces are culled, mirrored objects keep their front faces, two-sided ones show from
// inside. Skipped without a GL window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/program.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/core/log.h"
#include "engine/data/level_data.h"
#include "engine/render/platform.h"
#include "engine/render/render_module.h"
#include "engine/render/renderer.h"
#include "engine/visual/mesh_renderer.h"
#include "game/flow/Globals.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace dash::test {
namespace {

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();  // the GL driver's allocations, as in the window keys test
#endif
    Globals::ResetToProcessStart();
    Globals::hasShownSplash = true;  // the level itself, not the loading bar over it
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::filesystem::create_directories(dataDir);
    ProgramOptions options;
    options.dataDir = dataDir.string();
    options.seed = 1;
    options.scene = 4;
    ASSERT_EQ(PrepareRun(engine, levels, options), kExitDone);
    std::string error;
    if (!platform.Init(WindowSettings{"renderer test", 540, 960, false, 0}, error)) GTEST_SKIP() << "no window: " << error;
    ASSERT_TRUE(renderer.Init(error)) << error;
    engine.SetScreenSize(Vec2(540, 960));
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);  // no render module: the state only
  }
  void TearDown() override {
    renderer.Shutdown();
    platform.Shutdown();
    std::filesystem::remove_all(dataDir);
    Globals::ResetToProcessStart();
  }
  std::vector<uint8_t> Picture(float scale) {
    renderer.SetSceneScale(scale);
    renderer.Render(engine, Vec2(540, 960));
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(renderer.ReadPixels(540, 960, rgba));
    return rgba;
  }

  // A `mesh` of `color`, `ahead` metres in front of the camera, `scale` large.
  MeshRenderer& Probe(const char* mesh, Color color, float ahead, Vec3 scale) {
    const Transform& eye = Camera::Main(engine)->GetTransform();
    GameObject& object = engine.CreateObject("probe");
    object.GetTransform().SetPosition(eye.Position() + eye.Rotation() * Vec3(0, 0, ahead));
    object.GetTransform().SetRotation(eye.Rotation());
    object.GetTransform().SetLocalScale(scale);
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = mesh;
    renderer.castShadows = false;
    renderer.GetMaterial().SetColor("_BaseColor", color);
    return renderer;
  }
  // Whether the middle of the window shows the magenta cube.
  bool MagentaInTheMiddle() {
    const std::vector<uint8_t> rgba = Picture(1);
    const size_t i = (480 * 540 + 270) * 4;
    return rgba[i] > 150 && rgba[i + 1] < 100 && rgba[i + 2] > 150;
  }

  std::filesystem::path dataDir = std::filesystem::temp_directory_path() / ("dash-renderer-" + std::to_string(::getpid()));
  LevelData levels;  // outlives the engine, whose scenes it built
  Engine engine;
  Platform platform;
  Renderer renderer;
};

TEST_F(RendererTest, ASmallerSceneIsStretchedOverTheWholeWindow) {
  const std::vector<uint8_t> full = Picture(1);
  const DrawCounters fullCounters = renderer.LastFrame();
  EXPECT_EQ(fullCounters.sceneWidth, 540);
  EXPECT_EQ(fullCounters.sceneHeight, 960);
  EXPECT_GT(fullCounters.drawCalls, 50);
  EXPECT_GT(fullCounters.triangles, 5000);

  const std::vector<uint8_t> half = Picture(0.5f);
  EXPECT_EQ(renderer.LastFrame().sceneWidth, 270);
  EXPECT_EQ(renderer.LastFrame().sceneHeight, 480);
  // The same objects, and one more draw: the stretched picture.
  EXPECT_EQ(renderer.LastFrame().drawCalls, fullCounters.drawCalls + 1);
  EXPECT_EQ(renderer.LastFrame().triangles, fullCounters.triangles + 1);

  // The same picture, only softer: the colours agree on average and in each quarter of the window
  // (a scene drawn into a corner, or upside down, would not).
  ASSERT_EQ(full.size(), half.size());
  for (int quarter = 0; quarter < 4; ++quarter) {
    double difference = 0;
    size_t count = 0;
    for (int y = (quarter / 2) * 480; y < (quarter / 2 + 1) * 480; ++y) {
      for (int x = (quarter % 2) * 270; x < (quarter % 2 + 1) * 270; ++x) {
        for (int c = 0; c < 3; ++c) {
          const size_t i = (static_cast<size_t>(y) * 540 + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c);
          difference += std::abs(static_cast<int>(full[i]) - static_cast<int>(half[i]));
          ++count;
        }
      }
    }
    EXPECT_LT(difference / static_cast<double>(count), 8.0) << "quarter " << quarter;
  }
  EXPECT_NE(full, half) << "the half-size scene was not drawn at half size";

  // And back to full size: the window's own framebuffer again, the same picture as before.
  EXPECT_EQ(Picture(1), full);
}

TEST_F(RendererTest, BackFacesAreCulledUnlessTheRendererIsTwoSided) {
  ASSERT_NE(Camera::Main(engine), nullptr);
  ASSERT_FALSE(MagentaInTheMiddle());
  // A magenta cube with a green ball inside: the ball shows only if the cube's near faces are
  // culled and its far ones drawn.
  MeshRenderer& cube = Probe("cube", Color{1, 0, 1, 1}, 3, Vec3(1));
  Probe("sphere", Color{0, 1, 0, 1}, 3, Vec3(0.5f));
  EXPECT_TRUE(MagentaInTheMiddle()) << "the cube's front faces were culled";
  // Mirrored by a negative scale, its windings flip and its front faces must still show.
  cube.GetTransform().SetLocalScale(Vec3(-1, 1, 1));
  EXPECT_TRUE(MagentaInTheMiddle()) << "a mirrored cube lost its front faces";
  cube.GetTransform().SetLocalScale(Vec3(1, -1, -1));
  EXPECT_TRUE(MagentaInTheMiddle());

  // From inside a box every face is a back face: culled (the ball shows beyond it), unless the
  // renderer shows both sides.
  cube.GetTransform().SetPosition(Camera::Main(engine)->GetTransform().Position());
  cube.GetTransform().SetLocalScale(Vec3(4));
  EXPECT_FALSE(MagentaInTheMiddle()) << "the inside of a box was drawn";
  cube.twoSided = true;
  EXPECT_TRUE(MagentaInTheMiddle()) << "a two-sided box does not show from inside";
}

}  // namespace
}  // namespace dash::test
