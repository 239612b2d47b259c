// The examination tools driven through their screens: test load, stability,
// calibration check, sink rate, the shared rated capacity, the pre-operational
// checks page.
#include <gtest/gtest.h>

#include <algorithm>

#include "app_fixture.hpp"
#include "shell/bottomBar.hpp"
#include "shell/globals.hpp"
#include "shell/pickerWheel.hpp"
#include "shell/skeleton.hpp"

using namespace eng;
using testing_app::Booted;

namespace {

const char* kTestLoad1 = "ToolsPages.TestLoad.testLoad1";
const char* kTestLoad2 = "ToolsPages.TestLoad.testLoad2";
const char* kStability = "ToolsPages.StabilityTest.stabilityTest1";
const char* kCalibration1 = "ToolsPages.CalibrationCheck.calibrationCheck1";
const char* kCalibration2 = "ToolsPages.CalibrationCheck.calibrationCheck2";
const char* kSink1 = "ToolsPages.SinkRate.sinkRate1";
const char* kSink2 = "ToolsPages.SinkRate.sinkRate2";
const char* kPreop = "ToolsPages.PreopCheck.preopCheck1";
// Also a harmless place to tap when an open wheel has to be closed.
const char* kTitle = "Sink Rate Calculator";

// One booted app with the steps a user takes on these pages. The steps run a frame after acting,
// so that a test reads the page as updated. An ASSERT in a step leaves that step alone, and the
// test goes on.
struct Exam {
  Booted b;
  void open(const std::string& scene) {
    // Goes straight to the scene, without a Next or back button, so the stored values stay as they
    // are.
    app::gotoScene(scene);
    b->frame();
  }
  std::shared_ptr<TextField> field(size_t i) {
    auto f = b->fields();
    // Null when the page has fewer fields; type() turns that into a message with the index.
    return i < f.size() ? f[i] : nullptr;
  }
  std::vector<std::string> fieldTexts() {
    std::vector<std::string> out;
    for (auto& f : b->fields()) out.push_back(f->text());
    return out;
  }
  void type(size_t i, const std::string& text) {
    ASSERT_TRUE(field(i)) << "no field " << i;
    b->type(field(i), text);
    b->frame();
  }
  void fill(const std::vector<std::string>& texts) {
    // Types in field order, one field at a time, so a page that calculates while typing passes
    // through half-filled states on the way.
    for (size_t i = 0; i < texts.size(); ++i) type(i, texts[i]);
  }
  void tap(const std::string& text) {
    ASSERT_TRUE(b->tapText(text)) << "no " << text;
    b->frame();
  }
  void back() {
    ASSERT_TRUE(b->tapImage("IMG/ToolsScene/back.png"));
    b->frame();
  }
  void leaveByBar(const std::string& id = "news") {
    // An id that no button has taps nothing, and the scene stays.
    for (auto& btn : app::bottomBarButtons())
      if (btn->id == id) b->tapObject(btn);
    b->frame();
  }
  bool shows(const std::string& text) { return b->findText(text) != nullptr; }
  // Texts that contain a part, top to bottom.
  std::vector<std::string> texts(const std::string& part) {
    auto found = b->findTexts(part);
    // Sorted by position so that expected lists can be written as they are read on the screen,
    // whatever order the search returns.
    std::sort(found.begin(), found.end(),
              [](auto& a, auto& c) { return a->contentBounds().yMin < c->contentBounds().yMin; });
    std::vector<std::string> out;
    for (auto& t : found) out.push_back(t->text());
    return out;
  }
  Json var(const std::string& k) { return rt().scenes().getVariable(k); }
  bool has(const std::string& k) { return rt().scenes().hasVariable(k); }
  std::string lastAlert() {
    auto* a = b->alerts().last();
    // The message is taken before the alert is pressed away. An alert closed earlier gives an
    // empty text, so an old refusal cannot be taken for a new one.
    std::string m = a && a->open ? a->message : "";
    if (a) b->alerts().press(1);
    return m;
  }
  // Turns the open wheel to a row and lets a frame copy it.
  void turnWheel(int row) {
    ASSERT_TRUE(app::openedWheel() && !app::openedWheel()->removed());
    app::openedWheel()->selectRow(row);
    // The page copies the wheel's row during a frame; without one the label would still show the
    // old answer.
    b->frame();
  }
  void tapSelector() {
    // The box shows its current answer, so it is found under "No" or else under "Yes". This works
    // from either state, as long as no other text on the page contains "No".
    auto box = b->findTexts("No").empty() ? b->findText("Yes") : b->findText("No");
    ASSERT_TRUE(box);
    b->tapObject(box);
    b->frame();
  }
  // A closed wheel may still be pointed to, so being removed counts as closed too.
  bool wheelOpen() { return app::openedWheel() && !app::openedWheel()->removed(); }
};

using Strings = std::vector<std::string>;

}  // namespace

// --- test load ----------------------------------------------------------------------

TEST(ExamTestLoad, FirstPageWorksTheTestLoadsOutWhileTyping) {
  Exam e;
  e.open(kTestLoad1);
  EXPECT_TRUE(e.shows("Step 1:"));
  // The space before the unit picks out the results; with nothing typed there are none.
  EXPECT_EQ(e.texts(" kg"), Strings{});
  // The steps run on one page and build on each other. A lone point keeps the results of 1234.5,
  // an empty field clears them, and "7." is read as 7, giving 7.7 and 8.75.
  struct Step {
    const char* typed;
    Strings results;
  } steps[] = {{"1000", {"1100 kg", "1250 kg"}},
               {"1234.5", {"1357.95 kg", "1543.125 kg"}},
               {".", {"1357.95 kg", "1543.125 kg"}},  // only a point: unchanged
               {"", {}},
               {"7.", {"7.7 kg", "8.75 kg"}}};
  for (auto& s : steps) {
    e.type(0, s.typed);
    EXPECT_EQ(e.texts(" kg"), s.results) << s.typed;
  }
}

TEST(ExamTestLoad, NextRefusesNonNumbersAndStoresTheThreeKeys) {
  Exam e;
  e.open(kTestLoad1);
  for (const char* bad : {"", "."}) {
    e.type(0, bad);
    e.tap("Next");
    EXPECT_EQ(e.lastAlert(), "Please input a valid number.") << bad;
    EXPECT_EQ(e.b.scene(), kTestLoad1);
    // A refused Next must store nothing, as the key is shared with other tools.
    EXPECT_FALSE(e.has("ratedCapacity"));
  }
  app::changePage("home");
  e.type(0, "1000");
  e.tap("Next");
  EXPECT_EQ(e.b.scene(), kTestLoad2);
  // Next marks the tools page here, although "home" was marked just before.
  EXPECT_EQ(app::currentPageId(), "tools");
  EXPECT_EQ(e.var("ratedCapacity"), 1000.0);
  // Written as the same product, because 1000 * 1.1 is not exactly 1100 in a double. The stored
  // value is the unrounded one; rounding belongs to the display.
  EXPECT_EQ(e.var("testLoadB"), 1000 * 1.1);
  EXPECT_EQ(e.var("testLoadC"), 1250.0);
}

TEST(ExamTestLoad, SecondPageTakesTheAccessoriesOff) {
  struct Case {
    const char *c, *a, *s;
    // 1100 - 30 - 12.5 = 1057.5 and 1250 - 30 - 12.5 = 1207.5. The second case goes below zero,
    // 110 - 120 = -10, and is shown as it is.
    Strings results;
  } cases[] = {{"1000", "30", "12.5", {"1057.5 kg", "1207.5 kg"}}, {"100", "100", "20", {"-10 kg", "5 kg"}}};
  for (auto& c : cases) {
    Exam e;
    e.open(kTestLoad1);
    e.type(0, c.c);
    e.tap("Next");
    EXPECT_EQ(e.fieldTexts(), (Strings{"", ""}));
    e.type(0, c.a);
    EXPECT_EQ(e.texts(" kg"), Strings{}) << "nothing until both hold a number";
    e.type(1, c.s);
    EXPECT_EQ(e.texts(" kg"), c.results) << c.c;
    e.type(0, "");
    EXPECT_EQ(e.texts(" kg"), c.results) << "emptying a field leaves the results";
  }
}

// Back from page 2 and leaving by the bar keep the three keys; Restart and back from page 1 remove
// them. The steps depend on each other, since each visit starts from what the one before left
// stored.
TEST(ExamTestLoad, BackRestartAndTheBarTreatTheKeysDifferently) {
  Exam e;
  e.open(kTestLoad1);
  e.type(0, "1000");
  e.tap("Next");
  // Back from page 2: page 1 shows the capacity and both test loads.
  e.back();
  EXPECT_EQ(e.b.scene(), kTestLoad1);
  EXPECT_EQ(e.fieldTexts(), Strings{"1000"});
  EXPECT_EQ(e.texts(" kg"), (Strings{"1100 kg", "1250 kg"}));
  // Left by the bar, the keys stay for the next visit.
  e.tap("Next");
  e.leaveByBar();
  EXPECT_EQ(e.var("ratedCapacity"), 1000.0);
  e.open(kTestLoad1);
  EXPECT_EQ(e.fieldTexts(), Strings{"1000"});
  // Restart clears them and shows page 1 empty, without marking the bar.
  e.tap("Next");
  // Marked elsewhere so that the check below can show that Restart, unlike Next, leaves the mark
  // alone.
  app::changePage("home");
  e.tap("Restart");
  EXPECT_EQ(e.b.scene(), kTestLoad1);
  EXPECT_EQ(app::currentPageId(), "home");
  EXPECT_EQ(e.fieldTexts(), Strings{""});
  EXPECT_EQ(e.texts(" kg"), Strings{});
  for (const char* k : {"ratedCapacity", "testLoadB", "testLoadC"}) EXPECT_FALSE(e.has(k)) << k;
  // Back from page 1 clears them too and leaves for the information page.
  e.type(0, "5");
  e.tap("Next");
  // The first back returns to page 1 with the keys kept; the second leaves the tool and clears
  // them.
  e.back();
  e.back();
  EXPECT_EQ(e.b.scene(), "toolsInfoScene");
  EXPECT_EQ(app::currentPageId(), "tools");
  for (const char* k : {"ratedCapacity", "testLoadB", "testLoadC"}) EXPECT_FALSE(e.has(k)) << k;
}

// --- stability ------------------------------------------------------------------------

TEST(ExamStability, LiveResultAndRestartInPlace) {
  struct Case {
    const char *p, *g, *result;
  } cases[] = {{"1000", "500", "Stability Test Load = 1300 kg"},
               {"1000", "100", "Stability Test Load = 1250 kg"},
               {"2000", "500", "Stability Test Load = 2500 kg"},
               {"1000", "", "Stability Test Load = 0 kg"},
               {".", "500", "Stability Test Load = 0 kg"}};
  // One page serves for the whole table, so each case overwrites the last. That matters for the
  // fourth: with g emptied, the 2500 of the case before must fall to 0 and not stay, unlike the
  // results on the test load pages.
  Exam e;
  e.open(kStability);
  EXPECT_TRUE(e.shows("Stability Test Load = 0 kg"));
  EXPECT_FALSE(e.shows("Step 1:")) << "the heading keeps its place hidden";
  EXPECT_FALSE(e.shows("Next"));
  for (auto& c : cases) {
    e.fill({c.p, c.g});
    EXPECT_EQ(e.texts("Stability Test Load ="), Strings{c.result}) << c.p << " " << c.g;
  }
  e.fill({"1000", "500"});
  // Restart shows the same scene again with both fields empty, so the result is back at 0.
  e.tap("Restart");
  EXPECT_EQ(e.b.scene(), kStability);
  EXPECT_EQ(e.fieldTexts(), (Strings{"", ""}));
  EXPECT_TRUE(e.shows("Stability Test Load = 0 kg"));
  e.back();
  EXPECT_EQ(e.b.scene(), "toolsInfoScene");
}

// --- calibration check ---------------------------------------------------------------------

TEST(ExamCalibration, VerdictsThroughBothPages) {
  const char* in = "= In calibration";
  const char* req = "= Requires calibration";
  struct Case {
    // Zeros are valid numbers here and pass Next. A radius of 0 then fails its own verdict, while
    // a capacity of 0 makes the loads and their bounds 0 and passes both.
    Strings typed;  // C, Rmax, R90, R100
    Strings verdicts;
  } cases[] = {{{"1000", "10", "8.5", "10"}, {in, in}},    {{"1000", "10", "10", "10"}, {req, in}},
               {{"1000", "10", "8.5", "9"}, {in, req}},    {{"1000", "10", "0", "10"}, {req, in}},
               {{"1000", "10", "8.5", "0"}, {in, req}},    {{"0", "10", "8.5", "10"}, {in, in}}};
  for (auto& c : cases) {
    Exam e;
    e.open(kCalibration1);
    e.fill(c.typed);
    e.tap("Next");
    ASSERT_EQ(e.b.scene(), kCalibration2) << c.typed[2];
    // The verdicts are read top to bottom, the RCI's first and the RCL's second.
    EXPECT_EQ(e.texts("= "), c.verdicts) << c.typed[2] << " " << c.typed[3];
  }
}

TEST(ExamCalibration, TestLoadLineNextRestoreAndRestart) {
  Exam e;
  e.open(kCalibration1);
  // Before a capacity is typed the line shows 0 without a unit.
  EXPECT_TRUE(e.shows("Test load required = 0"));
  e.type(0, "1000");
  EXPECT_TRUE(e.shows("Test load required = 1100 kg"));
  e.type(0, ".");
  EXPECT_TRUE(e.shows("Test load required = 1100 kg"));
  // Emptying the capacity leaves the line standing, whereas the first test load page clears its
  // results.
  e.type(0, "");
  EXPECT_TRUE(e.shows("Test load required = 1100 kg"));
  // One empty field, the third, is enough for Next to refuse and store nothing.
  e.fill({"1000", "10", "", "10"});
  e.tap("Next");
  EXPECT_EQ(e.lastAlert(), "Please input a valid number.");
  EXPECT_FALSE(e.has("ratedCapacity"));
  e.fill({"1000", "10", "8.5", "10"});
  e.tap("Next");
  EXPECT_EQ(e.var("testLoadRequired"), 1000 * 1.1);
  e.back();
  EXPECT_EQ(e.b.scene(), kCalibration1);
  EXPECT_EQ(e.fieldTexts(), (Strings{"1000", "10", "8.5", "10"}));
  EXPECT_TRUE(e.shows("Test load required = 1100 kg"));
  e.tap("Next");
  e.tap("Restart");
  EXPECT_EQ(e.fieldTexts(), (Strings{"", "", "", ""}));
  // Restart also resets the line, which emptying the field by hand does not do.
  EXPECT_TRUE(e.shows("Test load required = 0"));
  EXPECT_FALSE(e.has("warningRadius90"));
}

// --- sink rate ------------------------------------------------------------------------------

TEST(ExamSinkRate, SentenceOfThePermissibleSink) {
  // The load appears in the sentence just as typed but has no part in the sink: 12 metres with
  // timber give 12 * 200 = 2400 for a load of 800.
  struct Case {
    const char *r, *c;
    bool timber;
    const char* sink;
  } cases[] = {{"10", "1500", false, "500"}, {"12", "1500", false, "240"}, {"11.99", "1500", false, "599.5"},
               {"10", "1500", true, "2000"}, {"12", "800", true, "2400"},  {"0", "1500", false, "0"}};
  for (auto& c : cases) {
    Exam e;
    e.open(kSink1);
    e.fill({c.r, c.c});
    if (c.timber) {
      // The order matters: open the wheel, turn it, then close it by a tap on the title. With the
      // wheel still open the tap on Next would only close it.
      e.tapSelector();
      e.turnWheel(1);
      e.tap(kTitle);  // closes the wheel
    }
    e.tap("Next");
    ASSERT_EQ(e.b.scene(), kSink2) << c.r;
    // The answer is stored as the wheel's row number, 0 for "No" and 1 for "Yes", not as text.
    EXPECT_EQ(e.var("timberHandling"), c.timber ? 1 : 0);
    EXPECT_TRUE(e.shows(std::string(c.sink) + "mm permissible sink between the boom tip and the ground after a " +
                        c.c + "kg load has been suspended at maximum hydraulic radius for 10 minutes."))
        << c.r << " " << c.timber;
  }
}

TEST(ExamSinkRate, WheelNextRestoreRestartAndLeaving) {
  Exam e;
  e.open(kSink1);
  EXPECT_TRUE(e.shows("No"));
  e.type(0, "10");
  // The radius alone is not enough: the second field is still empty, so Next refuses.
  e.tap("Next");
  EXPECT_EQ(e.lastAlert(), "Please input a valid number.") << "the answer alone is never refused";
  e.type(1, "1500");
  e.tapSelector();
  EXPECT_TRUE(e.wheelOpen());
  e.turnWheel(1);
  EXPECT_TRUE(e.shows("Yes")) << "the label follows the wheel";
  // The first touch while the wheel is open only closes it, even on the back button.
  e.back();
  EXPECT_FALSE(e.wheelOpen());
  EXPECT_EQ(e.b.scene(), kSink1);
  EXPECT_TRUE(e.shows("Yes"));
  e.tap("Next");
  EXPECT_EQ(e.b.scene(), kSink2);
  // Back restores R, C and the answer; Restart empties the page.
  e.back();
  // The fields come back from the stored values, and the label with them; after Restart the keys
  // are gone and the page opens with "No".
  EXPECT_EQ(e.fieldTexts(), (Strings{"10", "1500"}));
  EXPECT_TRUE(e.shows("Yes"));
  e.tap("Next");
  e.tap("Restart");
  EXPECT_EQ(e.fieldTexts(), (Strings{"", ""}));
  EXPECT_TRUE(e.shows("No"));
  for (const char* k : {"hydraulicRadius", "ratedCapacity", "timberHandling"}) EXPECT_FALSE(e.has(k)) << k;
  // An answer not followed by Next is lost; leaving the page (the open wheel
  // covers the bar, so by a scene change of its own) leaves no wheel behind.
  e.tapSelector();
  e.turnWheel(1);
  e.open("newsScene");
  EXPECT_FALSE(e.wheelOpen());
  bool wheelOnStage = false;
  // Searches the objects themselves for a wheel, since wheelOpen() knows just the one the app
  // points to and could miss one left behind.
  e.b->walk([&](const ObjectPtr& o) { wheelOnStage |= o->kind() == Kind::Picker; }, false);
  EXPECT_FALSE(wheelOnStage);
  e.open(kSink1);
  // The answer is stored by Next and not by the wheel, so turning it and leaving changes nothing
  // for the next visit.
  EXPECT_TRUE(e.shows("No"));
  EXPECT_FALSE(e.shows("Yes"));
}

// --- the shared rated capacity ------------------------------------------------------------------

TEST(ExamRatedCapacity, SharedAcrossTheThreeTools) {
  // Three tools share the capacity key but keep their other values under keys of their own. One
  // app runs through the test, and each block depends on what the earlier ones left stored.
  Exam e;
  // A capacity stored by the sink rate calculator shows in the test load
  // field, with no results beside it.
  e.open(kSink1);
  e.fill({"10", "1500"});
  e.tap("Next");
  e.leaveByBar();
  e.open(kTestLoad1);
  EXPECT_EQ(e.fieldTexts(), Strings{"1500"});
  // The field is restored from the shared key, the results from the test load's own two keys,
  // which do not exist yet.
  EXPECT_EQ(e.texts(" kg"), Strings{});
  // Test loads of an earlier run stand beside a newer capacity until edited.
  e.type(0, "1000");
  e.tap("Next");
  e.leaveByBar();
  e.open(kCalibration1);
  // The calibration page needs its own radii to restore; the capacity of 1000 in the store is not
  // enough.
  EXPECT_EQ(e.fieldTexts(), (Strings{"", "", "", ""})) << "no radius stored: no restore";
  e.fill({"2000", "10", "8.5", "10"});
  e.tap("Next");
  e.leaveByBar();
  e.open(kTestLoad1);
  EXPECT_EQ(e.fieldTexts(), Strings{"2000"});
  // 1100 and 1250 belong to the earlier capacity of 1000. They are shown as stored and not worked
  // out again from 2000.
  EXPECT_EQ(e.texts(" kg"), (Strings{"1100 kg", "1250 kg"}));
  // Typing the same number again counts as an edit, so the results are now worked out: 2200 and
  // 2500.
  e.type(0, "2000");
  EXPECT_EQ(e.texts(" kg"), (Strings{"2200 kg", "2500 kg"}));
  // The sink rate page restores the calibration's capacity with its own radius.
  e.open(kSink1);
  // The radius of 10 was typed at the start of the test and the 2000 comes from the calibration
  // check.
  EXPECT_EQ(e.fieldTexts(), (Strings{"10", "2000"}));
  // Another tool's newer capacity beside the calibration's own test load.
  e.fill({"10", "3000"});
  e.tap("Next");
  e.leaveByBar();
  e.open(kCalibration1);
  EXPECT_EQ(e.fieldTexts(), (Strings{"3000", "10", "8.5", "10"}));
  // 2200 is 1.1 times the 2000 of the calibration's own run; the 3000 beside it was stored later
  // by the sink rate page.
  EXPECT_TRUE(e.shows("Test load required = 2200 kg"));
  // One tool's back on its first page clears the shared key for all.
  e.open(kTestLoad1);
  // This removes the shared capacity. The other two tools still have their radii stored but
  // restore nothing without it, so their pages open empty.
  e.back();
  EXPECT_FALSE(e.has("ratedCapacity"));
  e.open(kCalibration1);
  EXPECT_EQ(e.fieldTexts(), (Strings{"", "", "", ""}));
  e.open(kSink1);
  EXPECT_EQ(e.fieldTexts(), (Strings{"", ""}));
}

// --- pre-operational checks ------------------------------------------------------------------------

TEST(ExamPreop, FieldsKeepNothingBetweenVisits) {
  Exam e;
  e.open(kPreop);
  EXPECT_TRUE(e.shows("User Details"));
  ASSERT_EQ(e.b->fields().size(), 3u);
  // The default input type lets free text through: the values typed below hold spaces, a minus
  // sign and a comma.
  for (auto& f : e.b->fields()) EXPECT_EQ(f->inputType, "default");
  e.fill({"A. Driver", "AB12 CDE", "-3,5 x"});
  EXPECT_EQ(e.fieldTexts(), (Strings{"A. Driver", "AB12 CDE", "-3,5 x"}));
  // Both ways out are tried, by the bar here and by the back button below; after either one the
  // fields come up empty.
  e.leaveByBar();
  e.open(kPreop);
  EXPECT_EQ(e.fieldTexts(), (Strings{"", "", ""}));
  e.fill({"x", "y", "z"});
  e.back();
  EXPECT_EQ(e.b.scene(), "toolsInfoScene");
  EXPECT_EQ(app::currentPageId(), "tools");
  e.open(kPreop);
  EXPECT_EQ(e.fieldTexts(), (Strings{"", "", ""}));
}
