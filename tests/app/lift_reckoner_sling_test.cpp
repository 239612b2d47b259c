// The ready reckoner and the sling selector driven through their pages.
#include <cmath>

#include "lift_fixture.hpp"

using lift_test::Tool;

namespace {

const char* RR = "ToolsPages.ReadyReckoner.readyReckonerCalc";
const char* L1 = "ToolsPages.SlingerSelector.slingerSelector1";
const char* L2 = "ToolsPages.SlingerSelector.slingerSelector2";
const char* L3 = "ToolsPages.SlingerSelector.slingerSelector3";
const char* L4 = "ToolsPages.SlingerSelector.slingerSelector4";

// Step 3 of the sling selector once its 50 ms fill has run.
void toStep3(Tool& t, const std::string& a, const std::string& b) {
  // The two values go into step 1, and the two presses of Next pass steps 1 and 2. Advancing 60 ms
  // gets past the 50 ms timer, so callers find the length already filled in. A failed ASSERT here
  // returns only from this helper, and the calling test carries on.
  t.go(L1);
  t.fill({a, b});
  t.press("Next");
  t.press("Next");
  t->advance(60);
  ASSERT_EQ(t.scene(), L3);
}

}  // namespace

// The spans sit on both sides of the band edges, where the result jumps: 4.99 gives 58.85 but 5
// gives 60.50, and 6.5 gives 50.25 but 6.51 gives 48.43. The result grows in step with the class,
// so 80 gives eight times the value for 10 (8 x 53.5825 = 428.66). A span of 0 shows a dash even
// for class 0, while class 0 with a real span is a plain 0.00.
TEST(ReadyReckoner, ClassAndSpanAcrossTheBands) {
  struct Case {
    std::string cls, span, line;
  } cases[] = {{"10", "6", "Result: 53.58 kN"},    {"10", "4.99", "Result: 58.85 kN"}, {"10", "5", "Result: 60.50 kN"},
               {"10", "5.5", "Result: 57.52 kN"},  {"10", "6.5", "Result: 50.25 kN"},  {"10", "6.51", "Result: 48.43 kN"},
               {"10", "7", "Result: 45.64 kN"},    {"10", "7.01", "Result: 43.83 kN"}, {"80", "6", "Result: 428.66 kN"},
               {"0", "3", "Result: 0.00 kN"},      {"10", "0", "Result: \u2014 kN"},   {"0", "0", "Result: \u2014 kN"}};
  Tool t(RR);
  // One page serves all the cases, so each Submit must replace the line left by the case before.
  for (auto& c : cases) {
    t.fill({c.cls, c.span});
    t.press("Submit");
    EXPECT_TRUE(t.shows(c.line)) << c.cls << " / " << c.span;
    t.expectNoInfOrNan();
  }
  // The dash expected next was left by the last case, 0 / 0.
  t->type(t.field(1), "");  // editing does not clear the result
  EXPECT_TRUE(t.shows("Result: \u2014 kN"));
  // Only the first field is filled; the span stays empty from the edit above, and that is the
  // non-number.
  t.fill({"10"});
  t.press("Submit");  // a non-number empties the line, with no alert
  EXPECT_TRUE(t->findTexts("Result").empty());
  t->type(t.field(1), ".");
  t.press("Submit");
  EXPECT_TRUE(t->findTexts("Result").empty());
  EXPECT_TRUE(t->alerts().all().empty());
  EXPECT_EQ(t.scene(), RR);
}

TEST(SlingSelector, BaselineNinetyDegreeLengthAndTheFilledStep3) {
  Tool t(L1);
  t.fill({"3"});
  EXPECT_EQ(t.count("5.00"), 0u);  // one field is no number yet
  // An empty string in fill leaves that field alone, so the 3 is still there and the baseline is
  // sqrt(9 + 16) = 5.
  t.fill({"", "4"});
  EXPECT_TRUE(t.shows("5.00"));
  t->type(t.field(1), ".");
  EXPECT_TRUE(t.shows("5.00"));  // keeps what it showed
  t->type(t.field(1), "4");
  t.press("Next");
  ASSERT_EQ(t.scene(), L2);
  EXPECT_EQ(t.var("slingerValue1"), 5);
  // Step 2 shows the baseline twice, and the sling length for 90 degrees is 5 x sqrt(2) = 7.07.
  EXPECT_EQ(t.count("5.00"), 2u);
  EXPECT_TRUE(t.shows("7.07"));
  t.back();
  EXPECT_EQ(t.text(0), "3");
  EXPECT_EQ(t.text(1), "4");
  EXPECT_TRUE(t.shows("5"));  // the stored baseline as plain number text
  t.press("Next");
  t.press("Next");
  ASSERT_EQ(t.scene(), L3);
  EXPECT_EQ(t.var("slingerValue5"), 7.07);
  EXPECT_EQ(t.text(0), "");  // filled 50 ms after the build
  EXPECT_TRUE(t.shows("5.00"));
  EXPECT_TRUE(t.shows("90\u00b0"));
  t->advance(60);
  EXPECT_EQ(t.text(0), "7.07");

  // With baseline 5, a length of 10 gives a hook height of sqrt(100 - 25) = 8.66 and an angle of 2
  // x asin(5 / 10) = 60 degrees. A length of 5 lies flat at 180 degrees, and anything shorter
  // makes no triangle, so dashes show. An empty length brings back 5.00 and 90 degrees, although
  // the case before it left dashes.
  struct Case {
    std::string length, hook, angle;
  } cases[] = {{"10", "8.66", "60\u00b0"}, {"5", "0.00", "180\u00b0"}, {"4", "\u2014", "\u2014"},
               {"0", "\u2014", "\u2014"}, {"", "5.00", "90\u00b0"}};
  for (auto& c : cases) {
    t->type(t.field(0), c.length);
    EXPECT_TRUE(t.shows(c.hook)) << c.length;
    EXPECT_TRUE(t.shows(c.angle)) << c.length;
    t.expectNoInfOrNan();
  }
}

TEST(SlingSelector, Step3NextChecksTheAngleAndStep4IsReachable) {
  Tool t;
  toStep3(t, "3", "4");
  // The baseline is 5, so a length of 4 cannot span it. The empty field is refused too, even
  // though the page shows 90 degrees for it.
  for (const char* refused : {"", "4", "0"}) {
    t->type(t.field(0), refused);
    t.press("Next");
    EXPECT_EQ(t.alert(), "Please input a valid number.") << refused;
    EXPECT_EQ(t.scene(), L3);
  }
  t->type(t.field(0), "7.5");
  t.press("Next");
  ASSERT_EQ(t.scene(), L4);
  EXPECT_EQ(t.var("slingerValue5"), 7.5);
  t.back();
  // Step 3 fills its field by timer on the way back as well, now with the stored 7.5 written to
  // two decimals.
  t->advance(60);
  EXPECT_EQ(t.text(0), "7.50");

  // Baseline and length both 0: no angle, and Next refuses.
  Tool z;
  toStep3(z, "0", "0");
  EXPECT_EQ(z.text(0), "0.00");
  z.press("Next");
  EXPECT_EQ(z.alert(), "Please input a valid number.");
  EXPECT_EQ(z.scene(), L3);
}

TEST(SlingSelector, OneByOneAndTheFieldIgnoresALateFillAfterLeaving) {
  Tool t;
  toStep3(t, "1", "1");
  // Rounding at each step shows here. The baseline sqrt(2) is kept as 1.41, the length becomes
  // 1.41 x sqrt(2) = 1.99, and the hook height sqrt(1.99² - 1.41²) = 1.404 shows as 1.40, not
  // 1.41.
  EXPECT_TRUE(t.shows("1.40"));
  EXPECT_TRUE(t.shows("90\u00b0"));
  EXPECT_EQ(t.text(0), "1.99");

  // Leaving before the 50 ms fill: the timer of the gone page does nothing.
  t.back();
  // This builds step 3 anew and starts a new timer, and the next Back leaves before any time has
  // passed.
  t.press("Next");
  t.back();
  t->advance(60);
  EXPECT_EQ(t.scene(), L2);
}

// The load is divided by 2.1 for the first figure, and the choked figure is 1.25 times that: 10
// gives 4.76 and 5.95.
TEST(SlingSelector, Step4Capacities) {
  struct Case {
    std::string load, perSling, choked;
  } cases[] = {{"10", "4.76", "5.95"}, {"2.1", "1.00", "1.25"}, {"1", "0.48", "0.60"}, {"0", "0.00", "0.00"},
               // Too large for fixed notation: the plain number text, no decimal tail.
               {"1" + std::string(200, '0'), "4.7619047619048e+199", "5.952380952381e+199"}};
  for (auto& c : cases) {
    // A new page for each load, so no figure can be left over from the case before.
    Tool t(L4);
    t.fill({c.load});
    EXPECT_TRUE(t.shows(c.perSling)) << c.load;
    EXPECT_TRUE(t.shows(c.choked)) << c.load;
  }
  Tool t(L4);
  t.fill({"10"});
  t->type(t.field(0), ".");
  EXPECT_TRUE(t.shows("4.76"));  // a non-number keeps what was shown
  t.press("Restart");
  EXPECT_EQ(t.scene(), L1);
  EXPECT_EQ(t.text(0), "");
}

TEST(LiftTools, FirstPagesGoBackToTheToolInformationPage) {
  for (const char* first : {"ToolsPages.LiftPlan.liftFirstChoice", "ToolsPages.PadSize.padSizeCalc1", RR,
                            "ToolsPages.SailWind.sailWind1", L1}) {
    Tool t(first);
    // A mark other than "tools" is set first, so the check below proves that Back changed it.
    app::currentPageId() = "home";
    t.back();
    EXPECT_EQ(t.scene(), "toolsInfoScene") << first;
    EXPECT_EQ(t.page(), "tools") << first;
  }
}

TEST(SlingSelector, OnIosDiagramValuesSitLower) {
  // Gives the heights of the baseline value and of the first field, measured from the picture's
  // centre. This way a different position of the whole picture on the two platforms does not
  // count.
  auto valueY = [](eng::DeviceInfo dev, const char* text) {
    Tool t(dev, L1);
    t.fill({"3", "4"});
    auto base = t->findText(text);
    auto first = t.field(0);
    auto pic = t->findImage("IMG/ToolsScene/slingerPic1.png");
    double centre = pic->contentBounds().centerY();
    return std::pair{base->contentBounds().centerY() - centre, first->contentBounds().centerY() - centre};
  };
  eng::DeviceInfo ios = testing_app::androidDevice();
  // Only the platform differs from the Android device, so any shift comes from the platform alone.
  ios.platform = eng::Platform::Ios;
  auto [baseIos, fieldIos] = valueY(ios, "5.00");
  auto [baseAndroid, fieldAndroid] = valueY(testing_app::androidDevice(), "5.00");
  EXPECT_DOUBLE_EQ(baseAndroid, -16);
  EXPECT_DOUBLE_EQ(fieldAndroid, -42);
  // Y grows downwards, so a positive difference is lower: the baseline value moves from -16 to -15
  // and the field from -42 to -40.
  EXPECT_DOUBLE_EQ(baseIos - baseAndroid, 1);
  EXPECT_DOUBLE_EQ(fieldIos - fieldAndroid, 2);
}
