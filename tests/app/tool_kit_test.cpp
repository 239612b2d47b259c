// Number texts, decimal input and the tool page kit on small fixture pages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tools/ToolsPages/kit.hpp"
#include "app_fixture.hpp"
#include "shell/bottomBar.hpp"
#include "shell/helpers.hpp"
#include "shell/numberText.hpp"

using namespace eng;
using testing_app::Booted;
namespace kit = app::kit;

// Texts are compared, not doubles: 0.1 * 3 is 0.30000000000000004 in binary but has to print as
// 0.3. At most 14 significant digits survive, so 123456789.123456 ends in .12346, and 1e15 turns
// to an exponent. Negative zero loses its sign, and infinities and NaN share one dash.
TEST(NumberText, PlainNumberRoundAndCut) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    const char* text;
  } plain[] = {{0.1 * 3, "0.3"},       {100 * 1.1 - 100 - 20, "-10"}, {2.0, "2"},      {0.1, "0.1"},
               {5.50, "5.5"},          {82.40, "82.4"},               {-0.0, "0"},     {1e15, "1e+15"},
               {123456789.123456, "123456789.12346"}, {inf, "\u2014"}, {-inf, "\u2014"}, {std::nan(""), "\u2014"}};
  for (auto c : plain) EXPECT_EQ(app::plainNumber(c.value), c.text) << c.value;

  // Rounding and cutting work on the binary value. 2.3 * 100 gives 229.99999999999997, so cutting
  // yields 2.29 where rounding yields 2.3. 0.125 is exact in binary, so its half rounds up to
  // 0.13.
  struct Two {
    double value, rounded, cut;
  } two[] = {{2.3 * 1, 2.3, 2.29}, {7 * 1.22, 8.54, 8.53}, {82.404, 82.4, 82.4}, {0.125, 0.13, 0.12}, {5, 5, 5}};
  for (auto c : two) {
    EXPECT_EQ(app::plainNumber(app::round2(c.value)), app::plainNumber(c.rounded)) << c.value;
    EXPECT_EQ(app::plainNumber(app::cut2(c.value)), app::plainNumber(c.cut)) << c.value;
  }
  // These three compare doubles exactly. Dividing by 100 and multiplying by 0.01 can differ in the
  // last bit, so the plain and the Mul functions must not be swapped for one another.
  EXPECT_EQ(app::cut2(2.3 * 1), std::floor(2.3 * 100) / 100);
  // 1.005 * 100 is 100.49999999999999, so adding 0.5 stays just under 101 and floor gives 100: the
  // result is 1, not 1.01.
  EXPECT_EQ(app::round2Mul(1.005), std::floor(1.005 * 100 + 0.5) * 0.01);
  EXPECT_EQ(app::cut2Mul(8.54), std::floor(8.54 * 100) * 0.01);
}

// 0.995 is stored slightly below its decimal value, yet it must give 1.00, which rounding the
// scaled value (99.5) does and printing with two decimals directly would not. -0.001 rounds to
// zero and drops its minus sign.
TEST(NumberText, FormatTwoDecimals) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{0, "0.00"},      {7, "7.00"},    {0.05, "0.05"},   {12.3, "12.30"},  {4.999, "5.00"},
               {53.58, "53.58"}, {5.1, "5.10"},  {0.995, "1.00"},  {-0.5, "-0.50"},  {-0.001, "0.00"},
               {std::numeric_limits<double>::infinity(), "\u2014"},
               // From 1e14 on the whole part needs an exponent: no tail after it.
               {99999999999999.0, "99999999999999.00"}, {1e14, "1e+14"}, {4.7619047619048e199, "4.7619047619048e+199"},
               {-1.4e308, "-1.4e+308"}};
  for (auto c : cases) EXPECT_EQ(app::formatTwoDecimals(c.value), c.text) << c.value;
}

// The whole text has to be one finite decimal number: a leading blank, a trailing unit, hex or an
// overflow such as 1e999 gives nullopt. Comparing optionals keeps a real 0 apart from a failed
// read.
TEST(NumberText, ReadNumberAndDecimalInput) {
  struct Read {
    const char* text;
    std::optional<double> value;
  } reads[] = {{"12", 12},   {"12.", 12},        {".5", 0.5},          {"7.", 7},           {"-10", -10},
               {"1e+15", 1e15}, {"0", 0},        {"", std::nullopt},   {".", std::nullopt}, {"-", std::nullopt},
               {"1.2.3", std::nullopt}, {"\u2014", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
               {" 5", std::nullopt}, {"5 kg", std::nullopt}, {"1e999", std::nullopt}, {"0x10", std::nullopt}};
  for (auto c : reads) EXPECT_EQ(app::readNumber(c.text), c.value) << c.text;

  // A comma counts as a dot, the first dot stays and later ones go: "12,5.7" becomes "12.5.7" and
  // then "12.57". Signs, blanks, letters and non-ASCII characters are dropped. The result can
  // still be empty, which readNumber refuses.
  struct Clean {
    const char* typed;
    const char* kept;
  } cleans[] = {{"2,5", "2.5"}, {"1.2.3", "1.23"}, {"-5", "5"}, {"-3 kg", "3"}, {"..5", ".5"},
                {"12,5.7", "12.57"}, {"abc", ""}, {"", ""}, {"4\u00bd", "4"}};
  for (auto c : cleans) EXPECT_EQ(app::processDecimalInput(c.typed), c.kept) << c.typed;
}

// --- fixture pages ---------------------------------------------------------------------

namespace {

// The registrations below repeat these names as literals, so a renamed scene has to change in both
// places.
const char* kStep1 = "kitTest.step1";
const char* kStep2 = "kitTest.step2";
const char* kStep3 = "kitTest.step3";
const char* kScroll = "kitTest.scroll";
const char* kExam = "kitTest.exam";

// Filled by each page's create, so a test can reach objects it does not own. A rebuilt page
// overwrites them: lock again after each scene change instead of keeping an old pointer.
std::weak_ptr<TextField> g_fieldA, g_fieldB, g_scrollField;
std::weak_ptr<ScrollView> g_scrollView;
// These outlive a Booted, so a test has to zero its counter before it counts.
int g_edits = 0, g_resets = 0;

struct Step1 : kit::ToolPage {
  void create(const SceneEvent&) override {
    buildFrame("Kit", [] { kit::goBack("homeScene"); });
    auto g = makeFixedContent();
    auto a = kit::newDecimalField(g.get(), 220, 40, [](TextField&) { ++g_edits; });
    auto b = kit::newDecimalField(g.get(), 220, 80);
    g_fieldA = a;
    g_fieldB = b;
    // The order matters twice: alsoStore receives its numbers in this order, and each entry ties a
    // field to its variable. Field A is kept as a number, field B as the typed text.
    std::vector<kit::StepValue> values{{a, "kitA"}, {b, "kitB", kit::Keep::Text}};
    kit::restoreFromNext(values, kStep2);
    addNextButton(g.get(), centreX(), 140, [values] {
      // v holds parsed numbers even for field B, whose variable keeps text. With "7." and "3" the
      // stored sum is 10.
      kit::nextStep(values, kStep2, {.alsoStore = [](const std::vector<double>& v) {
                                       rt().scenes().setVariable("kitSum", v[0] + v[1]);
                                     }});
    });
  }
};
struct Step2 : kit::ToolPage {
  void create(const SceneEvent&) override {
    buildFrame("Kit", [] { kit::goBack(kStep1); });
    auto g = makeFixedContent();
    // With no values to read there is nothing to refuse, so the press goes straight on to step 3.
    addNextButton(g.get(), centreX(), 140, [] { kit::nextStep({}, kStep3); });
  }
};
struct Step3 : kit::ToolPage {
  void create(const SceneEvent&) override {
    buildFrame("Kit", [] { kit::goBack(kStep2); });
    auto g = makeFixedContent();
    // No form is given, so this exercises the default Restart, which shows the first page and
    // marks the tools entry of the bar.
    addRestartButton(g.get(), {.x = centreX(), .y = 140, .firstPage = kStep1});
  }
};
// Free scrolling content: one clipped field, Restart A and a Next.
struct ScrollPage : kit::ToolPage {
  void create(const SceneEvent&) override {
    buildFrame("Kit", [] { kit::goBack("homeScene"); });
    auto sv = makeScrollingContent(kit::Scrolling::Free);
    g_scrollView = sv;
    auto f = kit::newDecimalField(&sv->content(), 220, 100);
    clip(f);
    g_scrollField = f;
    addRestartButton(&sv->content(), {.x = centreX(), .y = 200, .firstPage = kStep1});
    addNextButton(&sv->content(), centreX(), 260, [] { kit::goForward(kStep2); });
    // Never seen: it stretches the content far below the controls so that a drag has room to
    // scroll.
    app::newRect(&sv->content(), centreX(), 1000, 10, 10)->isVisible = false;
  }
};
// The examination forms of Restart on a locked page.
struct ExamPage : kit::ToolPage {
  // Tests pick these buttons by number in the order they are added here: 0 drops the key and
  // leaves, 1 resets in place, 2 leaves and keeps the key. Inserting one shifts the numbers.
  void create(const SceneEvent&) override {
    buildFrame("Kit", [] { kit::goBack("homeScene", {"kitX"}); });
    auto sv = makeScrollingContent(kit::Scrolling::Locked);
    auto* c = &sv->content();
    addRestartButton(c, {.form = kit::RestartForm::FirstPageWithoutKeys,
                         .x = centreX(),
                         .y = 40,
                         .firstPage = kStep1,
                         .keys = {"kitX"}});
    addRestartButton(c,
                     {.form = kit::RestartForm::InPlace, .x = centreX(), .y = 90, .resetInPlace = [] { ++g_resets; }});
    addRestartButton(c, {.form = kit::RestartForm::FirstPage, .x = centreX(), .y = 140, .firstPage = kStep1});
  }
};
ENG_REGISTER_SCENE("kitTest.step1", Step1);
ENG_REGISTER_SCENE("kitTest.step2", Step2);
ENG_REGISTER_SCENE("kitTest.step3", Step3);
ENG_REGISTER_SCENE("kitTest.scroll", ScrollPage);
ENG_REGISTER_SCENE("kitTest.exam", ExamPage);

// Restart and Next share one picture, so nth is what tells them apart on a page that has several.
std::shared_ptr<Image> button(Booted& b, int nth = 0) { return b->findImage("IMG/ToolsScene/emptyButton.png", nth); }
void pressButton(Booted& b, int nth = 0) { b->tapObject(button(b, nth)); }
Json var(const std::string& k) { return rt().scenes().getVariable(k); }

}  // namespace

TEST(ToolKit, DecimalFieldCleansEachEditThenRunsThePageComputation) {
  Booted b;
  app::gotoScene(kStep1);
  auto a = g_fieldA.lock();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->inputType, "decimal");
  // Zeroed after the page is built, so the count of 2 below means one call for each typed text,
  // not one for each character.
  g_edits = 0;
  b->type(a, "2,5");
  EXPECT_EQ(a->text(), "2.5");
  b->type(a, "1.2.3");
  EXPECT_EQ(a->text(), "1.23");
  EXPECT_EQ(g_edits, 2);
  a->userEnd();  // other phases change nothing
  EXPECT_EQ(g_edits, 2);
}

TEST(ToolKit, DecimalFieldUsesThePhoneKeyboardOnAndroid) {
  Booted b(testing_app::androidDevice());
  b->advance(1600);
  app::gotoScene(kStep1);
  EXPECT_EQ(g_fieldA.lock()->inputType, "phone");
}

// The lone "." passes the field's cleaning but is no number, so Next refuses it. "-5" loses its
// minus while being typed, which is why the last case passes with 5 + 0 = 5.
TEST(ToolKit, NextStoresOnlyWhenEveryFieldReadsAsANumber) {
  struct Case {
    const char* a;
    const char* b;
    bool passes;
    double sum;
  } cases[] = {{"5", ".", false, 0}, {"", "3", false, 0}, {"7.", "3", true, 10}, {"-5", "0", true, 5}};
  for (auto c : cases) {
    Booted b;
    app::gotoScene(kStep1);
    // In the first case field A reads well and only B fails. Finding "before" still in place
    // proves that all fields are checked before the first one is stored.
    rt().scenes().setVariable("kitA", "before");
    // Moves the bar's mark away, so that "tools" afterwards can only come from the press.
    app::changePage("home");
    b->type(g_fieldA.lock(), c.a);
    b->type(g_fieldB.lock(), c.b);
    pressButton(b);
    if (c.passes) {
      EXPECT_EQ(b.scene(), kStep2) << c.a;
      EXPECT_TRUE(b->alerts().all().empty());
      EXPECT_TRUE(var("kitA").is_number());
      EXPECT_EQ(var("kitB"), c.b);
      EXPECT_EQ(var("kitSum"), c.sum);
      EXPECT_EQ(app::currentPageId(), "tools");
    } else {
      EXPECT_EQ(b.scene(), kStep1) << c.a;
      ASSERT_EQ(b->alerts().all().size(), 1u);
      auto& al = b->alerts().all()[0];
      EXPECT_EQ(al.title, "Error");
      EXPECT_EQ(al.message, "Please input a valid number.");
      EXPECT_EQ(al.buttons, std::vector<std::string>{"Ok"});
      EXPECT_EQ(var("kitA"), "before");
      EXPECT_FALSE(rt().scenes().hasVariable("kitB"));
      EXPECT_EQ(app::currentPageId(), "home");
      EXPECT_TRUE(b->alerts().press(1));
      EXPECT_EQ(b.scene(), kStep1);
    }
  }
}

// The stores persist for the whole run, so what decides about refilling is the scene the user
// comes from: step 2 refills, Restart from step 3 and the home scene do not.
TEST(ToolKit, FieldsRestoreOnlyWhenComingBackFromTheNextPage) {
  Booted b;
  app::gotoScene(kStep1);
  b->type(g_fieldA.lock(), "5.50");
  b->type(g_fieldB.lock(), "5.50");
  pressButton(b);
  ASSERT_EQ(b.scene(), kStep2);
  b->tapImage("IMG/ToolsScene/back.png");  // back from the next page
  ASSERT_EQ(b.scene(), kStep1);
  EXPECT_EQ(g_fieldA.lock()->text(), "5.5");   // stored as a number
  EXPECT_EQ(g_fieldB.lock()->text(), "5.50");  // stored as typed

  // The refilled fields are enough for Next to pass without typing again.
  pressButton(b);
  pressButton(b);  // step 2 on to step 3
  ASSERT_EQ(b.scene(), kStep3);
  pressButton(b);  // Restart
  ASSERT_EQ(b.scene(), kStep1);
  EXPECT_EQ(g_fieldA.lock()->text(), "");
  EXPECT_EQ(var("kitA"), 5.5);  // the store keeps its values

  app::gotoScene("homeScene");
  app::gotoScene(kStep1);
  EXPECT_EQ(g_fieldB.lock()->text(), "");
}

TEST(ToolKit, ClippedFieldHidesWhenAnyPartLeavesTheBandAndShowsAgain) {
  Booted b;
  app::gotoScene(kScroll);
  b->advance(500);  // the bar has slid in
  auto f = g_scrollField.lock();
  auto sv = g_scrollView.lock();
  ASSERT_TRUE(f && sv);
  double bandTop = b->findImage("IMG/HomeScene/topbar.png")->contentBounds().yMax;
  double barTop = app::bottomBarImage()->contentBounds().yMin;
  // Visibility is updated by a per-frame check, so a frame has to run between moving the content
  // and reading the flag.
  auto at = [&](double offset) {
    sv->setContentY(offset);
    b->frame();
    return f->isVisible;
  };
  // Taking the offset out gives the field's top at offset 0. With a band top of 60 and a field top
  // of 85, for instance, the offset bandTop - top is -25 and the edges meet exactly.
  double top = f->contentBounds().yMin - sv->contentY();
  EXPECT_TRUE(at(0));
  EXPECT_TRUE(at(bandTop - top));         // top edge exactly on the header's bottom edge
  EXPECT_FALSE(at(bandTop - top - 0.5));  // half a point above it
  EXPECT_TRUE(at(0));

  // And at the bottom, with the field moved down towards the bar.
  double bottom = f->contentBounds().yMax;
  // bottom was measured right after at(0), so the difference is exactly how far the field has to
  // move. Touching the edge still counts as inside.
  f->y += barTop - bottom;  // bottom edge exactly on the bar's top edge
  b->frame();
  EXPECT_TRUE(f->isVisible);
  f->y += 0.5;
  b->frame();
  EXPECT_FALSE(f->isVisible);

  // The sweep on leaving removes the check.
  size_t before = b->runtime().enterFrameCount();
  app::gotoScene(kStep1);
  EXPECT_LT(b->runtime().enterFrameCount(), before);
}

// The same gesture runs on both kinds of page: press, slide 30 points up, release. A fixed page
// keeps the touch and Restart acts though the finger has moved; in scrolling content the view
// takes the touch over and the button does nothing.
TEST(ToolKit, RestartAKeepsTheTouchOnFixedPagesAndScrollsOnScrollingPages) {
  auto dragOver = [](Booted& b, const std::shared_ptr<Image>& btn) {
    auto bb = btn->contentBounds();
    b->touch(TouchPhase::Began, bb.centerX(), bb.centerY());
    EXPECT_EQ(btn->fill.r, 0.7);
    b->touch(TouchPhase::Moved, bb.centerX(), bb.centerY() - 30);
    EXPECT_EQ(btn->fill.r, 1);
    b->touch(TouchPhase::Ended, bb.centerX(), bb.centerY() - 30);
    b->frame();
  };
  {
    Booted b;
    app::gotoScene(kStep3);
    app::changePage("home");
    dragOver(b, button(b));
    EXPECT_EQ(b.scene(), kStep1);
    EXPECT_EQ(app::currentPageId(), "tools");
  }
  {
    Booted b;
    app::gotoScene(kScroll);
    dragOver(b, button(b, 0));
    EXPECT_EQ(b.scene(), kScroll);
    // Sliding up moves the content up, which is a negative offset.
    EXPECT_LT(g_scrollView.lock()->contentY(), 0);
  }
}

TEST(ToolKit, NextKeepsADragAndActsOnRelease) {
  Booted b;
  app::gotoScene(kScroll);
  // Restart was added first, so Next is number 1 here. Unlike Restart on this same page, it does
  // not give the touch to the scroll view, and it acts even when released 100 points to the side.
  auto next = button(b, 1);
  auto bb = next->contentBounds();
  b->touch(TouchPhase::Began, bb.centerX(), bb.centerY());
  b->touch(TouchPhase::Moved, bb.centerX(), bb.centerY() - 40);
  EXPECT_EQ(g_scrollView.lock()->contentY(), 0);
  b->touch(TouchPhase::Ended, bb.centerX() + 100, bb.centerY() - 40);
  b->frame();
  EXPECT_EQ(b.scene(), kStep2);
}

TEST(ToolKit, ExaminationRestartFormsAndBackRemoveKeysWithoutMarkingTheBar) {
  struct Case {
    int nth;
    const char* scene;
    bool keyRemoved;
    int resets;
  } cases[] = {{0, kStep1, true, 0}, {1, kExam, false, 1}, {2, kStep1, false, 0}};
  for (auto c : cases) {
    Booted b;
    app::gotoScene(kExam);
    rt().scenes().setVariable("kitX", 1);
    // The bar starts on "home" so that a Restart form that marked it would show up as "tools" in
    // the last check.
    app::changePage("home");
    g_resets = 0;
    auto label = b->findText("Restart");
    EXPECT_EQ(label->fontSize, 32);  // 16, made at twice its size
    pressButton(b, c.nth);
    EXPECT_EQ(b.scene(), c.scene);
    EXPECT_EQ(!rt().scenes().hasVariable("kitX"), c.keyRemoved);
    EXPECT_EQ(g_resets, c.resets);
    EXPECT_EQ(app::currentPageId(), "home");
  }
  Booted b;
  app::gotoScene(kExam);
  rt().scenes().setVariable("kitX", 1);
  b->tapImage("IMG/ToolsScene/back.png");
  EXPECT_EQ(b.scene(), "homeScene");
  EXPECT_FALSE(rt().scenes().hasVariable("kitX"));
  EXPECT_EQ(app::currentPageId(), "tools");
}
