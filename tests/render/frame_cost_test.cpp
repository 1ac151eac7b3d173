// The verdict on the cost of frames that chooses multisampling: the median of a sample taken after
// the first frames, given once.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/frame_cost.h"

namespace dash::test {
namespace {

struct CostCase {
  const char* what;
  std::vector<double> frames;  // seconds, in order
  FrameCost::Verdict verdict;
  double median;
};

TEST(FrameCost, JudgesTheMedianOfTheFramesAfterTheSkippedOnes) {
  using V = FrameCost::Verdict;
  const FrameCost::Settings settings{2, 5, 0.025};
  const std::vector<CostCase> cases = {
      {"slow start, fast sample", {1.0, 0.5, 0.016, 0.017, 0.016, 0.018, 0.016}, V::WithinBudget, 0.016},
      {"slow sample", {0.016, 0.016, 0.040, 0.030, 0.045, 0.050, 0.033}, V::OverBudget, 0.040},
      // One frame in five a hitch (a text block drawn, a scene loaded) does not decide.
      {"fast with hitches", {0.016, 0.016, 0.016, 0.300, 0.017, 0.250, 0.016}, V::WithinBudget, 0.017},
      {"exactly the budget", {0, 0, 0.025, 0.025, 0.025, 0.025, 0.025}, V::WithinBudget, 0.025},
      {"sample not complete", {0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, V::Undecided, 0},
  };
  for (const CostCase& c : cases) {
    SCOPED_TRACE(c.what);
    FrameCost cost(settings);
    FrameCost::Verdict verdict = V::Undecided;
    for (const double seconds : c.frames) verdict = cost.Add(seconds);
    EXPECT_EQ(verdict, c.verdict);
    EXPECT_DOUBLE_EQ(cost.MedianSeconds(), c.median);
  }
}

TEST(FrameCost, KeepsItsVerdictUntilRestarted) {
  FrameCost cost(FrameCost::Settings{0, 3, 0.025});
  for (int i = 0; i < 3; ++i) cost.Add(0.050);
  ASSERT_EQ(cost.Current(), FrameCost::Verdict::OverBudget);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(cost.Add(0.010), FrameCost::Verdict::OverBudget);
  cost.Restart();
  EXPECT_EQ(cost.Current(), FrameCost::Verdict::Undecided);
  for (int i = 0; i < 3; ++i) cost.Add(0.010);
  EXPECT_EQ(cost.Current(), FrameCost::Verdict::WithinBudget);
}

}  // namespace
}  // namespace dash::test
