// The sail effect of wind calculator driven through its four steps.
#include "lift_fixture.hpp"

using lift_test::Tool;

namespace {

const char* S1 = "ToolsPages.SailWind.sailWind1";
const char* S2 = "ToolsPages.SailWind.sailWind2";
const char* S3 = "ToolsPages.SailWind.sailWind3";
const char* S4 = "ToolsPages.SailWind.sailWind4";

// Centre of tap row i (1 to 7) of the sail-shape picture, in content coordinates.
std::pair<double, double> rowCentre(Tool& t, int i) {
  auto pic = t->findImage("IMG/ToolsScene/windpic1.jpg");
  EXPECT_TRUE(pic);
  auto b = pic->contentBounds();
  // The rows start 14.94 below the picture's top and are 30.1 high, and 15.05 is half a row. Row 1
  // is centred at 29.99 and row 4 at 14.94 + 90.3 + 15.05 = 120.29.
  return {b.centerX(), b.yMin + 14.94 + 30.1 * (i - 1) + 15.05};
}

void chooseRow(Tool& t, int i) {
  auto [x, y] = rowCentre(t, i);
  t->tap(x, y);
  // One frame is run after the tap, before the caller looks at the scene.
  t->frame();
}

}  // namespace

TEST(SailWind, TapRowsChooseOnReleaseAndAVerticalSlideScrolls) {
  // Each row of the picture stands for one coefficient, stored as sailWind1 when the row is
  // chosen. The values follow no order, so a tap landing on a neighbouring row would be noticed.
  struct Case {
    int row;
    double cw;
  } cases[] = {{1, 2}, {2, 0.4}, {3, 1}, {4, 1.2}, {5, 0.3}, {6, 0.1}, {7, 1.6}};
  for (auto c : cases) {
    Tool t(S1);
    app::currentPageId() = "home";
    auto [x, y] = rowCentre(t, c.row);
    t->touch(eng::TouchPhase::Began, x, y);
    // A move of 80 sideways but only 3 down still counts as a press, even though the finger is
    // released away from where it began.
    t->touch(eng::TouchPhase::Moved, x + 80, y + 3);  // sideways off the row
    t->touch(eng::TouchPhase::Ended, x + 80, y + 3);
    t->frame();
    EXPECT_EQ(t.scene(), S2) << c.row;
    EXPECT_EQ(t.var("sailWind1"), c.cw);
    EXPECT_EQ(t.page(), "home");  // a row marks nothing
  }
  Tool t(S1);
  auto [x, y] = rowCentre(t, 4);
  double before = t->findImage("IMG/ToolsScene/windpic1.jpg")->contentBounds().yMin;
  t->touch(eng::TouchPhase::Began, x, y);
  // Moving 11 straight up is taken as scrolling: the row is not chosen, nothing is stored and the
  // picture moves up.
  t->touch(eng::TouchPhase::Moved, x, y - 11);
  t->touch(eng::TouchPhase::Ended, x, y - 11);
  t->frame();
  EXPECT_EQ(t.scene(), S1);
  EXPECT_FALSE(t->runtime().scenes().hasVariable("sailWind1"));
  EXPECT_LT(t->findImage("IMG/ToolsScene/windpic1.jpg")->contentBounds().yMin, before);
  // Above row 1 nothing is tappable.
  auto pic = t->findImage("IMG/ToolsScene/windpic1.jpg")->contentBounds();
  // 7 below the top edge is inside the 14.94 strip above row 1.
  t->tap(pic.centerX(), pic.yMin + 7);
  t->frame();
  EXPECT_EQ(t.scene(), S1);
}

TEST(SailWind, PermissibleSpeedWithItsCap) {
  // The speed is vmax x sqrt(1.2 x m / (ap x cw)), never more than vmax. Row 1 has cw 2, so 12.5 x
  // sqrt(2.4 / 8) = 6.85. Row 6 would give about 131 and is held at 12, and the cap is shown as
  // typed but without trailing zeros. An area of 0 with a real mass also ends at the cap, while 0
  // / 0, or an area and vmax both 0, has no value and shows a dash.
  struct Case {
    int row;
    std::string m, ap, vmax, shown;
  } cases[] = {{1, "2", "4", "12.5", "6.85 m/s"},   {6, "10", "1", "12", "12 m/s"},
               {6, "10", "1", "12.345", "12.345 m/s"}, {6, "10", "1", "12.50", "12.5 m/s"},
               {3, "0", "4", "12", "0 m/s"},         {3, "5", "0", "12", "12 m/s"},
               {3, "0", "0", "12", "\u2014 m/s"},    {3, "5", "0", "0", "\u2014 m/s"}};
  for (auto& c : cases) {
    Tool t(S1);
    chooseRow(t, c.row);
    t.fill({c.m, c.ap, c.vmax});
    t.press("Next");
    ASSERT_EQ(t.scene(), S3) << c.m;
    EXPECT_TRUE(t.shows(c.shown)) << c.shown;
    t.expectNoInfOrNan();
  }
}

TEST(SailWind, Step2AlertRestoreAndStep3Next) {
  Tool t(S1);
  chooseRow(t, 1);
  t.fill({"2", ".", "12.5"});
  t.press("Next");
  EXPECT_EQ(t.alert(), "Please input a valid number.");
  EXPECT_EQ(t.scene(), S2);
  // One bad field refuses the whole step, so not even sailWind2 is stored.
  EXPECT_FALSE(t->runtime().scenes().hasVariable("sailWind2"));
  // The empty string leaves the first field at 2, so only the bad area is replaced.
  t.fill({"", "4.0"});
  t.press("Next");
  ASSERT_EQ(t.scene(), S3);
  EXPECT_EQ(t.var("sailWind3"), 4);
  t.back();
  ASSERT_EQ(t.scene(), S2);
  // The field is restored from the stored number, so the typed "4.0" comes back as "4".
  EXPECT_EQ(t.text(1), "4");
  t.back();
  chooseRow(t, 1);
  EXPECT_EQ(t.text(0), "");  // from step 1 the fields start empty

  // Step 3's Next hands a vertical drag to the scroll view; a plain release goes on.
  t.go(S3);
  auto next = t->findText("Next");
  ASSERT_TRUE(next);
  EXPECT_EQ(next->fontSize, 30);  // 15, made at twice its size
  t.reveal(next);
  // The bounds are read after reveal, so the touches land where the button is now.
  auto b = next->contentBounds();
  t->touch(eng::TouchPhase::Began, b.centerX(), b.centerY());
  t->touch(eng::TouchPhase::Moved, b.centerX(), b.centerY() - 20);
  t->touch(eng::TouchPhase::Ended, b.centerX(), b.centerY() - 20);
  t->frame();
  EXPECT_EQ(t.scene(), S3);
  t.press("Next");
  EXPECT_EQ(t.scene(), S4);
}

TEST(SailWind, HeightCorrectionBands) {
  // With a wind speed of 10, the shown figure is ten times the height factor: 1 up to a height of
  // 10, 1.1 just above it, 1.17 at 25 and 1.29 at 60. A height of 0 or above 60, or a field
  // without a number, hides the whole block.
  struct Case {
    std::string w, h;
    std::string shown;  // empty: the block is hidden
  } cases[] = {{"10", "25", "11.7 m/s"}, {"10", "10", "10 m/s"}, {"10", "10.01", "11 m/s"},
               {"10", "60", "12.9 m/s"}, {"10", "60.01", ""},    {"10", "0", ""},
               {"", "25", ""},           {"10", ".", ""}};
  for (auto& c : cases) {
    Tool t(S4);
    t.fill({c.w, c.h});
    // The heading tells whether the block is there at all, apart from the figure in it.
    auto heading = t->findText("Revised wind speed figure, taking height above ground into consideration");
    if (c.shown.empty()) {
      EXPECT_FALSE(heading) << c.w << " / " << c.h;
    } else {
      EXPECT_TRUE(heading) << c.h;
      EXPECT_TRUE(t.shows(c.shown)) << c.h;
    }
  }
  Tool t(S4);
  t.fill({"", "25"});
  t.fill({"10"});  // filling the empty field shows the block again
  EXPECT_TRUE(t.shows("11.7 m/s"));
  // Clearing the height must hide a block that was already showing, not keep the last figure.
  t->type(t.field(1), "");
  EXPECT_FALSE(t.shows("11.7 m/s"));
}

TEST(SailWind, Step4RestartScrollsOnADragAndRestartsOnATap) {
  Tool t(S4);
  app::currentPageId() = "home";
  auto restart = t->findText("Restart");
  ASSERT_TRUE(restart);
  t.reveal(restart);
  auto b = restart->contentBounds();
  t->touch(eng::TouchPhase::Began, b.centerX(), b.centerY());
  // This drag goes down, the other way from the one on step 3, so the page has to scroll back and
  // the button ends up lower than it was.
  t->touch(eng::TouchPhase::Moved, b.centerX(), b.centerY() + 30);
  t->touch(eng::TouchPhase::Ended, b.centerX(), b.centerY() + 30);
  t->frame();
  EXPECT_EQ(t.scene(), S4);
  EXPECT_GT(t->findText("Restart")->contentBounds().centerY(), b.centerY());
  // A real press does mark the page as "tools", whereas the sail-shape rows leave the mark alone.
  t.press("Restart");
  EXPECT_EQ(t.scene(), S1);
  EXPECT_EQ(t.page(), "tools");
}
