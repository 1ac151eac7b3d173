/*
 * Runs a single frame on a bare engine and counts it.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"

TEST(Smoke, EngineRunsAFrame) {
  dash::Engine engine;
  engine.Frame(1.0f / 60);
  EXPECT_EQ(engine.GetTime().frameCount, 1);
}
