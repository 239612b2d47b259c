// The pad size calculator driven through its six pages.
#include "lift_fixture.hpp"

using lift_test::Tool;

namespace {

const char* P1 = "ToolsPages.PadSize.padSizeCalc1";
const char* P2 = "ToolsPages.PadSize.padSizeCalc2";
const char* P3 = "ToolsPages.PadSize.padSizeCalc3";
const char* P4 = "ToolsPages.PadSize.padSizeCalc4";
const char* P5 = "ToolsPages.PadSize.padSizeCalc5";
const char* P6 = "ToolsPages.PadSize.padSizeCalc6";

// Pages 1 to 3 with GBP 200 and the crane data R 10, C 1000, r 1, W 2000 (Ma 164.808).
void toPage4(Tool& t, const std::vector<std::string>& geometry, const std::string& gbp = "200") {
  t.go(P1);
  t.fill({gbp});
  t.press("Next");
  t.fill({"10", "1000", "1", "2000"});
  t.press("Next");
  t.fill(geometry);
  t.press("Next");
  ASSERT_EQ(t.scene(), P4);
}

std::vector<std::string> valueTexts(Tool& t, const std::vector<std::string>& expected) {
  std::vector<std::string> missing;
  for (auto& e : expected)
    if (!t.shows(e)) missing.push_back(e);
  return missing;
}

}  // namespace

TEST(PadSize, ConverterBothWaysAndEmptying) {
  Tool t(P1);
  struct Case {
    size_t field;
    std::string typed, other;
  } cases[] = {{1, "10", "98.1"}, {2, "100", "10.19"}, {2, "98.1", "10"}, {1, "5", "49.05"},
               {1, ".", ""},      {2, "9.81", "1"},    {2, "", ""},       {1, "1,5", "14.72"}};
  for (auto& c : cases) {
    t->type(t.field(c.field), c.typed);
    EXPECT_EQ(t.text(c.field == 1 ? 2 : 1), c.other) << c.typed;
  }
  EXPECT_EQ(t.text(0), "");  // the converter is not linked to the GBP field
  t.press("Next");
  EXPECT_EQ(t.alert(), "Please input a valid number.");
  EXPECT_EQ(t.scene(), P1);
}

TEST(PadSize, GroundPressureStoredAsANumberAndRestoredOnlyFromPage2) {
  Tool t(P1);
  t.fill({"150.0"});
  t.press("Next");
  ASSERT_EQ(t.scene(), P2);
  EXPECT_EQ(t.var("groundBearingPressure"), 150);
  EXPECT_EQ(t.page(), "tools");
  t.back();
  ASSERT_EQ(t.scene(), P1);
  EXPECT_EQ(t.text(0), "150");
  EXPECT_EQ(t.text(1), "");  // converter fields start empty
  t->type(t.field(0), "0");
  t.press("Next");
  EXPECT_EQ(t.scene(), P2);  // zero is accepted
  t.go("homeScene");
  t.go(P1);
  EXPECT_EQ(t.text(0), "");
}

TEST(PadSize, LiveMomentAndItsStore) {
  Tool t;
  t.set("groundBearingPressure", 200);
  t.go(P2);
  EXPECT_TRUE(t.shows("None"));
  t.fill({"10", "1000", "1"});
  EXPECT_FALSE(t.shows("None"));
  EXPECT_TRUE(t.shows(""));  // incomplete: empty
  t.fill({"", "", "", "2000"});
  EXPECT_TRUE(t.shows("164.81 kNm"));
  t->type(t.field(2), ".");
  EXPECT_FALSE(t.shows("164.81 kNm"));
  t->type(t.field(2), "1");
  t.press("Next");
  ASSERT_EQ(t.scene(), P3);
  EXPECT_DOUBLE_EQ(t.var("loaderCraneData").get<double>(), 164.808);
  EXPECT_EQ(t.var("padcalc2f3"), "1");
  t.back();
  ASSERT_EQ(t.scene(), P2);
  EXPECT_EQ(t.text(1), "1000");
  EXPECT_TRUE(t.shows("164.81 kNm"));  // worked out again at once
  t.back();
  t.press("Next");
  EXPECT_TRUE(t.shows("None"));  // a new visit from page 1

  t->type(t.field(0), "1");
  t.press("Next");
  EXPECT_EQ(t.alert(), "Please input a valid number.");
  EXPECT_EQ(t.scene(), P2);
}

TEST(PadSize, OffsetClampWhileTyping) {
  struct Case {
    std::string span, offset, shown;
  } cases[] = {{"3", "2", "1.49"},    {"3", "1.234", "1.23"}, {"3", "1.499", "1.49"}, {"3", "1.0", "1"},
               {"3", "2.", "2."},     {"3.05", "2", "1.515"}, {"0", "7", "-0.01"},    {"", "1", ""}};
  for (auto& c : cases) {
    Tool t(P3);
    t.fill({c.span, "", c.offset});
    EXPECT_EQ(t.text(2), c.shown) << c.span << " / " << c.offset;
  }
  Tool t(P3);
  t.fill({"3", "", "2"});
  t->type(t.field(0), "2");
  EXPECT_EQ(t.text(2), "0.99");  // a new span clamps the offset shown
  t->type(t.field(0), "");
  EXPECT_EQ(t.text(2), "0.99");  // a span that is no number leaves it
}

TEST(PadSize, Page3NextStoresTextsAndForcesAndClampsATrailingPoint) {
  {
    Tool t(P3);
    t.fill({"6", "4", "2.5", "0.5"});
    t.press("Next");
    ASSERT_EQ(t.scene(), P4);
    EXPECT_EQ(t.var("padcalc3f3"), "2.5");
    EXPECT_EQ(t.var("establishingForces"), eng::Json::array({6, 4, 1.99, 0.5}));
  }
  {
    // An offset still ending in a point cannot pass half the span.
    Tool t(P3);
    t.fill({"3", "0", "2.", "0"});
    t.press("Next");
    ASSERT_EQ(t.scene(), P4);
    EXPECT_EQ(t.var("padcalc3f3"), "1.49");
    t.back();
    EXPECT_EQ(t.text(2), "1.49");
    EXPECT_EQ(t.text(1), "0");
  }
  for (auto geometry : std::vector<std::vector<std::string>>{{"3", "0", ".", "0"}, {"", "0", "1", "0"}}) {
    Tool t(P3);
    t.fill(geometry);
    t.press("Next");
    EXPECT_EQ(t.alert(), "Please input all valid numbers.");
    EXPECT_EQ(t.scene(), P3);
    EXPECT_FALSE(t->runtime().scenes().hasVariable("padcalc3f1"));
  }
}

TEST(PadSize, ResultPagesForTheCases) {
  struct Case {
    std::vector<std::string> geometry;
    std::vector<std::string> page4, page6;  // page6 empty: no auxiliary page
    std::vector<std::string> page5;
    size_t fiveRows;
  } cases[] = {
      {{"5", "0", "0.5", "0"}, {"82.4", "8.4", "0.41"}, {}, {"0.64", "0.72"}, 2},
      {{"5", "4", "0.5", "3"}, {"82.4", "8.4", "0.41"}, {"49.14", "5", "0.25"}, {"0.64", "0.5", "0.72", "0.56"}, 4},
      {{"6", "4", "2.5", "0.5"}, {"329.62", "33.59", "1.64"}, {"233.07", "23.75", "1.17"}, {"1.28", "1.45"}, 4},
      {{"5", "0.0", "0.5", "0"}, {"82.4", "8.4", "0.41"}, {"329.62", "33.58", "1.65"}, {"0.64", "0.72"}, 4},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.geometry[0] + " " + c.geometry[1] + " " + c.geometry[2] + " " + c.geometry[3]);
    Tool t;
    toPage4(t, c.geometry);
    EXPECT_EQ(valueTexts(t, c.page4), std::vector<std::string>{});
    t.press("Next");
    if (!c.page6.empty()) {
      ASSERT_EQ(t.scene(), P6);
      EXPECT_EQ(valueTexts(t, c.page6), std::vector<std::string>{});
      t.back();
      ASSERT_EQ(t.scene(), P4);  // the stored texts again
      EXPECT_EQ(valueTexts(t, c.page4), std::vector<std::string>{});
      t.press("Next");
      t.press("Next");
    }
    ASSERT_EQ(t.scene(), P5);
    EXPECT_EQ(t.var("padcalc4f1"), c.page4[0]);
    EXPECT_EQ(valueTexts(t, c.page5), std::vector<std::string>{});
    EXPECT_EQ(t.count("Crane (m)") + t.count("Aux (m)"), c.fiveRows);
    t.back();
    EXPECT_EQ(t.scene(), c.page6.empty() ? P4 : P6);
  }
}

TEST(PadSize, FinalPageWithoutAuxiliaryHidesRowsAndMovesTheCircleUp) {
  Tool t(testing_app::androidDevice(), "homeScene");
  toPage4(t, {"5", "0", "0.5", "0"});
  t.press("Next");
  ASSERT_EQ(t.scene(), P5);
  // The crane square shows its side twice (above and at the left), the circle once.
  EXPECT_EQ(t.count("0.64"), 2u);
  auto squares = t->findImages("IMG/ToolsScene/padSquareShape.png");
  auto circles = t->findImages("IMG/ToolsScene/padCircleShape.png");
  ASSERT_EQ(squares.size(), 1u);
  ASSERT_EQ(circles.size(), 1u);
  // Row 3 in row 2's place: at least 70 below, with its value 3 points above it and clear of the
  // square (in points of the block, which the fit may have shrunk).
  double k = squares[0]->parent()->xScale;
  EXPECT_GE(circles[0]->contentBounds().centerY() - squares[0]->contentBounds().centerY(), 70 * k);
  auto values = t->findTexts("0.72");
  ASSERT_EQ(values.size(), 1u);
  EXPECT_NEAR(circles[0]->contentBounds().yMin - values[0]->contentBounds().yMax, 3 * k, 1e-9);
  EXPECT_GE(values[0]->contentBounds().yMin, squares[0]->contentBounds().yMax + 3 * k - 1e-9);
  t.press("Restart");
  EXPECT_EQ(t.scene(), P1);
  EXPECT_EQ(t.text(0), "");
  EXPECT_EQ(t.page(), "tools");
}

TEST(PadSize, ZeroGroundPressureAndZeroDivisorsShowADashAndNextRefuses) {
  {
    Tool t;
    toPage4(t, {"5", "4", "0.5", "3"}, "0");
    EXPECT_TRUE(t.shows("82.4"));
    EXPECT_TRUE(t.shows("\u2014"));
    t.expectNoInfOrNan();
    t.press("Next");
    EXPECT_EQ(t.alert(), "Please input all valid numbers.");
    EXPECT_EQ(t.scene(), P4);
  }
  {
    // Stored values no screen can produce: an offset of half the span and an aux distance of 0.
    Tool t;
    t.set("groundBearingPressure", 0);
    t.set("loaderCraneData", 0);
    for (auto [k, v] : {std::pair{"padcalc3f1", "3"}, {"padcalc3f2", "3"}, {"padcalc3f3", "1.5"}, {"padcalc3f4", "0"}})
      t.set(k, v);
    t.set("establishingForces", eng::Json::array({3, 3, 1.5, 0}));
    t.set("padcalc4f1", "\u2014");
    for (const char* page : {P4, P6, P5}) {
      t.go(page);
      t.expectNoInfOrNan();
      EXPECT_TRUE(t.shows("\u2014")) << page;
    }
    t.go(P6);
    t.press("Next");
    EXPECT_EQ(t.alert(), "Please input all valid numbers.");
  }
}

TEST(PadSize, FinalPageBlockShrinksUntilRow4ClearsTheFitLine) {
  Tool t;  // 272 x 408: the block does not fit at full size
  toPage4(t, {"5", "4", "0.5", "3"});
  t.press("Next");
  t.press("Next");
  ASSERT_EQ(t.scene(), P5);
  auto row4 = t->findImage("IMG/ToolsScene/padCircleShape.png", 1);
  ASSERT_TRUE(row4);
  double scale = row4->parent()->xScale;
  EXPECT_LT(scale, 1);
  EXPECT_EQ(row4->parent()->yScale, scale);
  // Row 4 clears the line 60 points above the screen's bottom, and Restart under it clears the bar.
  double fitLine = std::min(t.g().bottomSide - 60, app::bottomBarTop() - app::kBarClearance - 20 - 29);
  double bottom = row4->contentBounds().yMax;
  EXPECT_LE(bottom, fitLine);
  EXPECT_GT(bottom + 286 * 0.01, fitLine);  // one step less would not have fitted
  auto restart = t->findImage("IMG/ToolsScene/emptyButton.png");
  EXPECT_NEAR(restart->contentBounds().yMin, bottom + 20, 1e-9);
  EXPECT_LE(restart->contentBounds().yMax, app::bottomBarImage()->contentBounds().yMin - app::kBarClearance + 1e-9);
  t.press("Restart");
  EXPECT_EQ(t.scene(), P1);
}
