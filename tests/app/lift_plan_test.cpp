// The lift plan preparation questionnaires, question by question.
#include "tools/ToolsPages/LiftPlan/liftPlanData.hpp"
#include "lift_fixture.hpp"

using lift_test::Tool;
namespace lp = app::liftPlan;

namespace {

const char* kStart = "ToolsPages.LiftPlan.liftFirstChoice";
const char* kContract = "ToolsPages.LiftPlan.liftContractLiftQuestions";
const char* kContractResult = "ToolsPages.LiftPlan.liftContractLiftResult";
const char* kSite = "ToolsPages.LiftPlan.liftSiteVisitQuestions";
const char* kSiteResult = "ToolsPages.LiftPlan.liftSiteVisitResult";

// One questionnaire with everything the shared tests need to drive it, so each test runs the same
// steps for both. Question numbers are 1-based, hence q - 1 as the table index. Only the site
// visit reads its second button's label from the table; the contract lift has "No" at each
// question.
struct Run {
  const char* questions;
  const char* result;
  const std::array<lp::LiftPlanQuestion, 6>* table;
  const char* entry;  // the start page's button
  const char* resultKey;
  std::string second(int q) const { return table == &lp::siteVisitQuestions ? (*table)[q - 1].secondButton : "No"; }
};
const Run kRuns[] = {
    {kContract, kContractResult, &lp::contractLiftQuestions, "Is it a Contract Lift?", "contractLiftResult"},
    {kSite, kSiteResult, &lp::siteVisitQuestions, "Contract Lift - Site Visit Required?", "siteVisitResult"},
};

// The question shown, by number (0 when none of the table's texts shows).
int shownQuestion(Tool& t, const Run& r) {
  // The texts are tried in table order and the first one showing wins. Since 0 is no question
  // number, a page showing none of them fails each comparison made with this result.
  for (int q = 1; q <= 6; ++q)
    if (t.shows((*r.table)[q - 1].text)) return q;
  return 0;
}

// Gives the path of the first result picture on the page. With none there it gives an empty
// string, so the searches for "Result1" or "Result2" fail as ordinary expectations.
std::string resultPicture(Tool& t) {
  for (const char* p : {"IMG/ToolsScene/contractLiftResult1.png", "IMG/ToolsScene/contractLiftResult2.png",
                        "IMG/ToolsScene/siteVisitResult1.png", "IMG/ToolsScene/siteVisitResult2.png"})
    if (t->findImage(p)) return p;
  return "";
}

}  // namespace

TEST(LiftPlan, EachQuestionnaireQuestionByQuestion) {
  for (const auto& r : kRuns) {
    SCOPED_TRACE(r.questions);
    Tool t(kStart);
    t.press(r.entry);
    ASSERT_EQ(t.scene(), r.questions);
    EXPECT_EQ(t.page(), "tools");
    for (int q = 1; q <= 6; ++q) {
      EXPECT_EQ(shownQuestion(t, r), q);
      EXPECT_TRUE(t.shows(r.second(q))) << q;
      // Yes is pressed only five times for the six questions, because a sixth press would leave
      // for the result page.
      if (q < 6) t.press("Yes");
    }
    // Back and forward again keep the labels in step.
    t.back();
    EXPECT_EQ(shownQuestion(t, r), 5);
    // Four steps back lead from question 5 to question 1, and the one after that leaves the
    // questionnaire for the start page.
    t.back();
    t.back();
    t.back();
    t.back();
    EXPECT_EQ(shownQuestion(t, r), 1);
    EXPECT_TRUE(t.shows(r.second(1)));
    t.back();
    EXPECT_EQ(t.scene(), kStart);
  }
}

TEST(LiftPlan, OutcomesPicturesAndResume) {
  for (const auto& r : kRuns) {
    SCOPED_TRACE(r.questions);
    Tool t(kStart);
    t.press(r.entry);
    // Yes to all six is the one path here that ends with outcome 2.
    for (int q = 1; q <= 6; ++q) t.press("Yes");
    ASSERT_EQ(t.scene(), r.result);
    EXPECT_EQ(t.var(r.resultKey), 2);
    std::string two = resultPicture(t);
    EXPECT_NE(two.find("Result2"), std::string::npos) << two;
    // The page mark is set to something else first, so finding "tools" afterwards proves that
    // going back set it.
    app::currentPageId() = "home";
    t.back();
    EXPECT_EQ(t.page(), "tools");
    EXPECT_EQ(shownQuestion(t, r), 6);  // resumes at the deciding question
    t.press("Yes");
    EXPECT_EQ(resultPicture(t), two);

    t.press("Restart");
    ASSERT_EQ(t.scene(), kStart);
    t.press(r.entry);
    EXPECT_EQ(shownQuestion(t, r), 1);  // from the start page: question 1
    t.press("Yes");
    t.press("Yes");
    app::currentPageId() = "home";
    // With Yes given twice, the second button at question 3 ends the questionnaire early with
    // outcome 1.
    t.press(r.second(3));  // ends at question 3
    ASSERT_EQ(t.scene(), r.result);
    EXPECT_EQ(t.page(), "home");  // the move to the result marks nothing
    EXPECT_EQ(t.var(r.resultKey), 1);
    EXPECT_NE(resultPicture(t).find("Result1"), std::string::npos);
    t.back();
    EXPECT_EQ(shownQuestion(t, r), 3);
    EXPECT_TRUE(t.shows(r.second(3)));
    // Stepping back must still work after resuming in the middle: 3 leads to 2, not to the start
    // page.
    t.back();
    EXPECT_EQ(shownQuestion(t, r), 2);
  }
}

TEST(LiftPlan, ResumePointsAreSeparateAndAnAbsentOutcomeShowsPictureOne) {
  Tool t(kContract);
  t.press("Yes");
  t.press("No");  // contract lift ends at 2
  t.go(kSite);
  for (int q = 1; q <= 4; ++q) t.press("Yes");
  t.press("No / Unsure");  // site visit ends at 5
  // Both result pages are opened directly, after both questionnaires have ended. Each must go back
  // to its own last question, 2 and 5, so one shared resume point would fail here.
  t.go(kContractResult);
  t.back();
  EXPECT_EQ(shownQuestion(t, kRuns[0]), 2);
  t.go(kSiteResult);
  t.back();
  EXPECT_EQ(shownQuestion(t, kRuns[1]), 5);

  // This tool starts on a result page with no question answered, so there is no outcome to read.
  Tool fresh(kContractResult);
  EXPECT_EQ(resultPicture(fresh), "IMG/ToolsScene/contractLiftResult1.png");
  EXPECT_TRUE(fresh->findImage("IMG/ToolsScene/isItContractLift.png"));
  fresh.go(kSiteResult);
  EXPECT_EQ(resultPicture(fresh), "IMG/ToolsScene/siteVisitResult1.png");
}

TEST(LiftPlan, ButtonsFollowTheQuestionsHeight) {
  Tool t(kSite);
  // The two buttons use the same image, so they are told apart by index: 0 is Yes and 1 is the
  // second button.
  auto yes = t->findImage("IMG/ToolsScene/emptyButtonSmall.png", 0);
  auto question = t->findText(lp::siteVisitQuestions[0].text);
  ASSERT_TRUE(yes && question);
  // Y grows downwards, so this is the space between the question's lower edge and the top of the
  // Yes button.
  double gap = yes->contentBounds().yMin - question->contentBounds().yMax;
  t.press("Yes");  // question 2 is the longest
  // The question is looked up again because its text has changed. The Yes button is still the
  // object found on question 1, so the page has to move that same object for the gap to hold.
  question = t->findText(lp::siteVisitQuestions[1].text);
  EXPECT_GT(question->contentBounds().height(), 0);
  EXPECT_NEAR(yes->contentBounds().yMin - question->contentBounds().yMax, gap, 1e-9);
  auto second = t->findImage("IMG/ToolsScene/emptyButtonSmall.png", 1);
  EXPECT_GT(second->contentBounds().yMin, yes->contentBounds().yMax);
}

TEST(LiftPlan, AndroidBackKeyStepsBackThroughTheQuestions) {
  Tool t(testing_app::androidDevice(), kContract);
  t.press("Yes");
  t.press("Yes");
  EXPECT_EQ(shownQuestion(t, kRuns[0]), 3);
  EXPECT_TRUE(t->key("back"));
  EXPECT_EQ(shownQuestion(t, kRuns[0]), 2);
  // Two more presses lead from question 2 to 1 and then out to the start page.
  t->key("back");
  t->key("back");
  EXPECT_EQ(t.scene(), kStart);
}
