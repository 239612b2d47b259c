// Arithmetic of the test load, stability, calibration check and sink rate tools.
#include <gtest/gtest.h>

#include <string>

#include "tools/ToolsPages/CalibrationCheck/calibrationMath.hpp"
#include "tools/ToolsPages/SinkRate/sinkRateMath.hpp"
#include "tools/ToolsPages/StabilityTest/stabilityTestMath.hpp"
#include "tools/ToolsPages/TestLoad/testLoadMath.hpp"
#include "shell/numberText.hpp"

using app::plainNumber;

// Test loads are 110 and 125 percent of the capacity. The weight to hang on is the test load less
// both accessories: 1100 - 30 - 12.5 = 1057.5. It is not held at zero: 110 - 100 - 20 gives -10.
TEST(ExamMath, TestLoadsAndTestWeights) {
  using namespace app::testLoadMath;
  struct Case {
    double c;
    // Expected values are texts because a product such as 1000 * 1.1 is not exact in a double;
    // plainNumber drops the stray last digits.
    const char *t110, *t125;
  } loads[] = {{1000, "1100", "1250"}, {1234.5, "1357.95", "1543.125"}, {0, "0", "0"}};
  for (auto& c : loads) {
    EXPECT_EQ(plainNumber(testLoad110(c.c)), c.t110) << c.c;
    EXPECT_EQ(plainNumber(testLoad125(c.c)), c.t125) << c.c;
  }
  struct Weight {
    double c, a, s;
    const char *w110, *w125;
  } weights[] = {{1000, 30, 12.5, "1057.5", "1207.5"}, {100, 100, 20, "-10", "5"}};
  for (auto& w : weights) {
    EXPECT_EQ(plainNumber(testWeight(testLoad110(w.c), w.a, w.s)), w.w110) << w.c;
    EXPECT_EQ(plainNumber(testWeight(testLoad125(w.c), w.a, w.s)), w.w125) << w.c;
  }
}

// The expected values fit the larger of 1.25 p and 1.2 p + 0.2 g. For 1000 and 500 that is 1250
// against 1300, for 1000 and 100 it is 1250 against 1220, and at 2000 and 500 both give 2500.
TEST(ExamMath, StabilityTakesTheLargerTerm) {
  using app::stabilityTestMath::stabilityTestLoad;
  struct Case {
    double p, g;
    const char* load;
  } cases[] = {{1000, 500, "1300"}, {1000, 100, "1250"}, {2000, 500, "2500"}, {0, 0, "0"}, {0, 10, "2"}};
  for (auto& c : cases) EXPECT_EQ(plainNumber(stabilityTestLoad(c.p, c.g)), c.load) << c.p << " " << c.g;
}

TEST(ExamMath, CalibrationVerdicts) {
  using namespace app::calibrationMath;
  struct Case {
    double c, rmax, r90, r100;
    bool rci, rcl;
  } cases[] = {
      {1000, 10, 8.5, 10, true, true},   // RCL: T on the upper bound counts
      {1000, 10, 10, 10, false, true},   // RCI window 900..975
      {1000, 10, 8.5, 9, true, false},   // RCL window from 1138.9
      {1000, 10, 0, 10, false, true},    // zero radius: infinite load
      {1000, 10, 8.5, 0, true, false},
      {1000, 0, 0, 0, false, false},     // 0 / 0
      {0, 10, 8.5, 10, true, true},      // everything 0, bounds included
  };
  for (auto& c : cases) {
    Verdicts v = verdicts({c.c, c.c * 1.1, c.rmax, c.r90, c.r100});
    EXPECT_EQ(v.rciInCalibration, c.rci) << c.c << " " << c.rmax << " " << c.r90 << " " << c.r100;
    EXPECT_EQ(v.rclInCalibration, c.rcl) << c.c << " " << c.rmax << " " << c.r90 << " " << c.r100;
  }
  // The stored test load is used as it stands, not worked out again from C.
  EXPECT_FALSE(verdicts({1000, 1000, 10, 8.5, 10}).rclInCalibration);
  EXPECT_STREQ(verdictText(true), "= In calibration");
  EXPECT_STREQ(verdictText(false), "= Requires calibration");
}

// Below 12 the sink is 50 per metre of radius, from 12 on it is 20, so it falls from 599.5 at
// 11.99 to 240 at 12. Timber handling takes 200 per metre on both sides, without a step.
TEST(ExamMath, SinkRateRuleChangesAtTwelveMetres) {
  using app::sinkRateMath::permissibleSink;
  struct Case {
    double r;
    bool timber;
    const char* sink;
  } cases[] = {{10, false, "500"}, {12, false, "240"}, {11.99, false, "599.5"}, {10, true, "2000"},
               {12, true, "2400"}, {0, false, "0"},    {0, true, "0"}};
  for (auto& c : cases) EXPECT_EQ(plainNumber(permissibleSink(c.r, c.timber)), c.sink) << c.r << " " << c.timber;
}
