// The safety systems check driven through its three screens.
#include <gtest/gtest.h>

#include "tools/ToolsPages/SafetySystemsCheck/safetySystemsCheckHelper.hpp"
#include "tools/ToolsPages/SafetySystemsCheck/safetySystemsData.hpp"
#include "app_fixture.hpp"
#include "engine/core/listView.hpp"
#include "shell/bottomBar.hpp"
#include "shell/globals.hpp"
#include "shell/pickerWheel.hpp"
#include "shell/skeleton.hpp"

using namespace eng;
using testing_app::Booted;
using Strings = std::vector<std::string>;

namespace {

const char* kForm = "ToolsPages.SafetySystemsCheck.safetySystemsCheck";
const char* kComments = "ToolsPages.SafetySystemsCheck.safetySystemsCheckReinstallation";
const char* kResult = "ToolsPages.SafetySystemsCheck.safetySystemsCheckResult";
const char* kNoRecommendation = "No recommendation is available for the years entered.";

const auto& D() { return app::safetySystemsData::safetySystemsData(); }
// at() throws on an unknown key, so a mistyped note fails the test instead of comparing with an
// empty text.
const std::string& note(const char* k) { return D().mainEffects.reinstallationNotes.at(k); }
const std::string& caveat(const char* k) { return D().mainEffects.reinstallationCaveats.at(k); }

struct ListRow {
  std::string text;
  Color fill;
  Bounds box;
};

// Boots the app and opens the form. The ASSERTs inside its helpers end the helper alone, not the
// test that called it, which is why the tests check the scene again after a step.
struct Safety {
  Booted b;
  Safety() {
    app::gotoScene(kForm);
    b->frame();
  }
  // Fills the form; answer "Yes" turns the wheel, then a tap on the title closes it.
  void fill(const std::string& manufacture, const std::string& installation, bool reinstallation) {
    auto f = b->fields();
    ASSERT_EQ(f.size(), 2u);
    b->type(f[0], manufacture);
    b->type(f[1], installation);
    if (reinstallation) {
      ASSERT_TRUE(b->tapText("No"));
      b->frame();
      // Row 1 of the wheel is "Yes". The frame after it lets the page take the new row over.
      app::openedWheel()->selectRow(1);
      b->frame();
      // The first tap while the wheel is open does nothing but close it, so it is spent on the
      // title; a tap on Next here would be swallowed.
      ASSERT_TRUE(b->tapText("Safety Systems Check"));
      b->frame();
    }
  }
  void tap(const std::string& text) {
    ASSERT_TRUE(b->tapText(text)) << text;
    b->frame();
  }
  // Scrolls the comments page to its end, where its Next stands.
  void nextAtTheEnd() {
    b->walk([&](const ObjectPtr& o) {
      // The content position goes below zero as a page scrolls down. The huge value relies on the
      // scroll view to stop at its own end.
      if (o->kind() == Kind::ScrollView) static_cast<ScrollView&>(*o).setContentY(-1e9);
    });
    tap("Next");
  }
  bool shows(const std::string& text) { return b->findText(text) != nullptr; }
  Json var(const std::string& k) { return rt().scenes().getVariable(k); }
  std::shared_ptr<ScrollView> list() {
    std::shared_ptr<ScrollView> out;
    b->walk([&](const ObjectPtr& o) {
      // The list is told from other scroll views by its width, nine tenths of the screen's. The
      // small tolerance allows for rounding in the product.
      if (o->kind() == Kind::ScrollView && std::abs(static_cast<ScrollView&>(*o).viewWidth() - 0.9 * b.g().totalWidth) < 1e-9)
        out = std::static_pointer_cast<ScrollView>(o);
    });
    return out;
  }
  // Every row of the list, each read once it is scrolled to (rows away from
  // the band are not built); the list is left at its top.
  std::vector<ListRow> rows() {
    std::vector<ListRow> out;
    // With no list on the page, or one of another type, the result is empty.
    auto l = std::dynamic_pointer_cast<ListView>(list());
    if (!l) return out;
    for (size_t i = 0; i < l->rowCount(); ++i) {
      l->scrollToRow(i);
      // Bounds move with the scrolling, so each row is brought back by the position at which it
      // was read: with the content at -120, a box seen at 200 belongs at 320.
      double shift = l->contentY();
      auto row = l->builtRow(i);
      // A row that was not built ends the reading early, and the row counts in the tests then
      // fail.
      if (!row) break;
      for (auto& c : row->children()) {
        Bounds b = c->contentBounds();
        b.yMin -= shift;  // where it stands with the list at its top
        b.yMax -= shift;
        // A row's background rectangle comes before its text among the children: the rectangle
        // opens an entry and the text is added to the latest one.
        if (c->kind() == Kind::Rect) out.push_back({"", c->fill, b});
        if (c->kind() == Kind::Text && !out.empty()) out.back().text = static_cast<Text&>(*c).text();
      }
    }
    l->scrollToRow(0);
    return out;
  }
};

const Color kWhite{1, 1, 1, 1};
// Written as the same divisions by 255 that turn 8-bit colour parts into fractions, since the row
// test compares fills for equality.
const Color kBlue{231 / 255.0, 249 / 255.0, 255 / 255.0, 1};

}  // namespace

TEST(ExamSafetyScreens, ReinstallationOf1994) {
  Safety s;
  s.fill("1994", "2020", true);
  s.tap("Next");
  ASSERT_EQ(s.b.scene(), kComments);
  EXPECT_EQ(s.var("isReinstallation"), "Yes");
  for (auto* t : {"Reinstallation comments:",
                  "This lorry loader is unlikely to conform to the Machinery Directive, and pre-dates EN 12999"})
    EXPECT_TRUE(s.shows(t)) << t;
  for (auto& t : {caveat("r1"), caveat("r2"), note("n1")}) EXPECT_TRUE(s.shows(t)) << t;
  EXPECT_FALSE(s.shows(note("n2")));
  // Marks another page in the bar on purpose, so that a Next which changed the mark would show.
  app::changePage("home");
  s.nextAtTheEnd();
  ASSERT_EQ(s.b.scene(), kResult);
  EXPECT_EQ(app::currentPageId(), "home") << "forward moves mark nothing";
  EXPECT_TRUE(s.shows(app::safetySystemsCheckHelper::getReinstallationHint()));
  EXPECT_FALSE(s.shows(app::safetySystemsCheckHelper::getRequirementsHint()));
  EXPECT_FALSE(s.shows("This lorry loader is unlikely to conform to the Machinery Directive, and pre-dates EN 12999"));
  auto rows = s.rows();
  // The effects of editions 5, 4, 3 and 2 make 4 + 3 + 6 + 4 = 17 rows. A re-installation gets no
  // advice rows after them.
  ASSERT_EQ(rows.size(), 17u);
  for (auto& r : rows)
    for (auto& advice : D().mainEffects.oskraAdvice) EXPECT_NE(r.text, advice);
}

TEST(ExamSafetyScreens, FirstInstallationIn2010ListsTwentyAlternatingRows) {
  Safety s;
  // Filling the form with an empty year raises no alert; the fields are checked when Next is
  // tapped.
  s.fill("", "2010", false);
  EXPECT_TRUE(s.b->alerts().all().empty());
  s.b->type(s.b->fields()[0], "1980");
  s.tap("Next");
  ASSERT_EQ(s.b.scene(), kResult) << "straight to the list";
  EXPECT_EQ(s.var("yearOfManufacture"), "1980");
  EXPECT_EQ(s.var("yearOfInstallation"), "2010");
  EXPECT_EQ(s.var("isReinstallation"), "No");
  // Lead-ins: conformity, note n4, the requirements hint, each under the one before.
  auto conformity = s.b->findText("This lorry loader is likely to conform to EN 12999:2011");
  auto n4 = s.b->findText(note("n4"));
  auto hint = s.b->findText(app::safetySystemsCheckHelper::getRequirementsHint());
  ASSERT_TRUE(conformity && n4 && hint);
  EXPECT_DOUBLE_EQ(n4->contentBounds().yMin, conformity->contentBounds().yMax);
  EXPECT_DOUBLE_EQ(hint->contentBounds().yMin, n4->contentBounds().yMax);

  auto rows = s.rows();
  ASSERT_EQ(rows.size(), 20u);
  auto effects = app::safetySystemsCheckHelper::getEffects();
  for (size_t i = 0; i < rows.size(); ++i) {
    // The index counts from 0, so the second, fourth and later even rows are the blue ones.
    EXPECT_EQ(rows[i].fill, i % 2 == 1 ? kBlue : kWhite) << "row " << i + 1;
    // 18 effects come first, then the two advice texts: row index 18 shows advice 0.
    EXPECT_EQ(rows[i].text, i < 18 ? effects[i] : D().mainEffects.oskraAdvice[i - 18]) << "row " << i + 1;
    if (i > 0) EXPECT_DOUBLE_EQ(rows[i].box.yMin, rows[i - 1].box.yMax) << "no gaps";
  }
  // The list stands 10 below the last lead-in, in its faint frame; Restart
  // stands 10 above the bar.
  auto list = s.list();
  Bounds lb = list->contentBounds();
  EXPECT_DOUBLE_EQ(lb.yMin, hint->contentBounds().yMax + 10);
  double areaBottom = s.b.g().topSide + s.b.g().bottomBarTopY + 2;
  // With its top 10 below the hint, this height puts the list's bottom 59 above areaBottom, which
  // is 57 above the bar. That is clear of the limit of 39 checked further down.
  EXPECT_NEAR(lb.height(), areaBottom - 69 - hint->contentBounds().yMax, 1e-9);
  EXPECT_NEAR(lb.centerX(), s.b->runtime().metrics().contentWidth / 2, 1e-9);
  auto restart = s.b->findText("Restart");
  ASSERT_TRUE(restart);
  double barTop = s.b.g().topSide + s.b.g().bottomBarTopY;
  EXPECT_LT(lb.yMax, barTop - 39);
  EXPECT_NEAR(s.b->findImage("IMG/ToolsScene/emptyButton.png")->contentBounds().yMax, barTop - 10, 1e-9);
  // The list scrolls; everything below it stays.
  double hintTop = hint->contentBounds().yMin;
  // An upward drag inside the list, from near its bottom to near its top. The frames after it let
  // the movement run on before the position is read.
  s.b->drag(lb.centerX(), lb.yMax - 5, lb.centerX(), lb.yMin + 5);
  s.b->frames(30);
  EXPECT_LT(list->contentY(), 0);
  EXPECT_DOUBLE_EQ(hint->contentBounds().yMin, hintTop);
}

TEST(ExamSafetyScreens, EmptyYearAlertsButStoresTheAnswers) {
  Safety s;
  s.fill("", "2010", false);
  // Planted after the form was filled: finding it replaced by an empty text below proves that Next
  // stores the answers even though it refuses to go on.
  rt().scenes().setVariable("yearOfManufacture", "old");
  s.tap("Next");
  EXPECT_EQ(s.b.scene(), kForm);
  auto* a = s.b->alerts().last();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->title, "Error");
  EXPECT_EQ(a->message, "Please fill all fields");
  EXPECT_EQ(a->buttons, Strings{"Ok"});
  // Buttons are counted from 1; this presses the single "Ok".
  s.b->alerts().press(1);
  EXPECT_EQ(s.var("yearOfManufacture"), "");
  EXPECT_EQ(s.var("yearOfInstallation"), "2010");
  EXPECT_EQ(s.var("isReinstallation"), "No");
  auto f = s.b->fields();
  EXPECT_EQ(f[1]->text(), "2010") << "the inputs stay";
}

TEST(ExamSafetyScreens, YearFieldsKeepWhatIsTypedAndNonNumbersCountAs2005) {
  Safety s;
  // A comma makes "2005,5" no number, so the year counts as 2005 and leads to the edition of
  // 2002+A1:2004. The text itself stays in the field as typed.
  s.fill("", "2005,5", false);
  s.b->type(s.b->fields()[0], "x");
  EXPECT_EQ(s.b->fields()[1]->text(), "2005,5") << "not filtered";
  s.tap("Next");
  ASSERT_EQ(s.b.scene(), kResult);
  EXPECT_TRUE(s.shows("This lorry loader is likely to conform to EN 12999:2002+A1:2004"));
}

TEST(ExamSafetyScreens, YearsWithoutARecommendation) {
  struct Case {
    const char *manufacture, *installation;
    bool reinstallation;
  } cases[] = {{"1990", "-1", false}, {"1994.5", "2000", true}, {"1990", "10000", false}};
  for (auto& c : cases) {
    Safety s;
    s.fill(c.manufacture, c.installation, c.reinstallation);
    s.tap("Next");
    if (c.reinstallation) {
      ASSERT_EQ(s.b.scene(), kComments);
      EXPECT_TRUE(s.shows(kNoRecommendation));
      s.nextAtTheEnd();
    }
    ASSERT_EQ(s.b.scene(), kResult) << c.installation;
    EXPECT_TRUE(s.shows(kNoRecommendation));
    EXPECT_FALSE(s.shows(app::safetySystemsCheckHelper::getRequirementsHint()));
    EXPECT_FALSE(s.shows(app::safetySystemsCheckHelper::getReinstallationHint()));
    // The list itself is still made, with no rows in it.
    EXPECT_TRUE(s.list());
    EXPECT_TRUE(s.rows().empty());
    s.tap("Restart");
    EXPECT_EQ(s.b.scene(), kForm);
  }
}

TEST(ExamSafetyScreens, RestartBackAndTheBar) {
  Safety s;
  s.fill("2000", "2010", true);
  s.tap("Next");
  s.nextAtTheEnd();
  s.tap("Restart");
  ASSERT_EQ(s.b.scene(), kForm);
  EXPECT_EQ(s.b->fields()[0]->text(), "");
  EXPECT_EQ(s.b->fields()[1]->text(), "");
  EXPECT_TRUE(s.shows("No"));
  // The form starts empty because it does not read the stored answers back, not because they were
  // removed.
  EXPECT_EQ(s.var("isReinstallation"), "Yes") << "Restart removes nothing";
  // Filled again, it leads on as on the first visit.
  s.fill("1999", "2010", false);
  s.tap("Next");
  EXPECT_EQ(s.b.scene(), kResult);
  // Back from the list, from the comments and from the form: the information page.
  for (bool reinstallation : {false, true}) {
    app::gotoScene(kForm);
    s.fill("2000", "2010", reinstallation);
    s.tap("Next");
    // Marked elsewhere first, so that the check for "tools" shows that the back button sets the
    // mark, unlike the forward moves.
    app::changePage("home");
    ASSERT_TRUE(s.b->tapImage("IMG/ToolsScene/back.png"));
    s.b->frame();
    EXPECT_EQ(s.b.scene(), "toolsInfoScene");
    EXPECT_EQ(app::currentPageId(), "tools");
  }
  // The form's answers outlive leaving the tool by the bar; the form starts empty.
  app::gotoScene(kForm);
  s.b->frame();
  // Left by the last pass of the loop above, which typed 2000.
  EXPECT_EQ(s.var("yearOfManufacture"), "2000");
  EXPECT_EQ(s.b->fields()[0]->text(), "");
}
