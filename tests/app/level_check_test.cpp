// The level checker's zone arithmetic and the form of its lines; tests/e2e/check_levels.sh runs it
// on whole level folders.
#include <gtest/gtest.h>

#include "app/level_check.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace dash {
namespace {

TEST(LevelCheck, ZonesCoverDownToTheirLowestThreshold) {
  struct Case {
    float startZ;
    std::vector<float> widths;
    float lowest;
    bool covered;
    float lowestThreshold;
  } cases[] = {
      {40, {30, 20, 30}, -40, true, -40},   // thresholds 10, -10, -40
      {40, {30, 20, 30}, -41, false, -40},  // a stop at -41 matches no zone
      {44, {20, 24}, -44, false, 0},        // an arrow resting at -44 with zones down to 0
      {44, {44, 44}, -44, true, -44},
      {44, {60, -30, 58}, -44, true, -44},  // a negative width raises the threshold again
      {44, {}, 44, false, 0},
  };
  for (const Case& c : cases) {
    float lowestThreshold = 0;
    EXPECT_EQ(ZonesCover(c.startZ, c.widths, c.lowest, lowestThreshold), c.covered) << c.startZ << " " << c.lowest;
    if (!c.widths.empty()) {
      EXPECT_FLOAT_EQ(lowestThreshold, c.lowestThreshold);
    }
  }
}

TEST(LevelCheck, LinesNameTheFileTheObjectPathAndTheField) {
  Engine engine;
  Scene scene(engine, 0, "test");
  GameObject& section = scene.CreateObject("Ladder");
  GameObject& bar = scene.CreateObject("Bar", &section.GetTransform());
  LevelReport report("levels/scenes/x.json");
  report.Add(&bar, "Bar.supportNum", "out of range");
  report.Add(nullptr, "", "no finish");
  ASSERT_EQ(report.Lines().size(), 2u);
  EXPECT_EQ(report.Lines()[0], "levels/scenes/x.json: Ladder/Bar: Bar.supportNum: out of range");
  EXPECT_EQ(report.Lines()[1], "levels/scenes/x.json: (scene): no finish");
}

}  // namespace
}  // namespace dash
