// The safe-use quiz on the headless backend: the bank, choosing and
// submitting, the delays and the touch blocker, late steps after the page
// was left, scores and Retry.
#include <gtest/gtest.h>

#include <set>

#include "app_fixture.hpp"
#include "training/quizBank.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"

using namespace eng;
using testing_app::Booted;
namespace scene = app::scene;
using app::quiz::quizBank;

namespace {

// Plays the quiz by touch on a booted headless app and checks the question bank behind it. The
// helper opens a section, recognises the question on screen by its bank id, chooses an answer box,
// presses Submit and lets time pass. The tests follow that path from the start page to the result
// page, and also leave it halfway while a delayed step is still pending. Expected answers are read
// from the bank, so most checks do not depend on which answer is right. What a test sees after
// Submit depends on how many frames and how much time it has let pass.
const char* const kBox = "IMG/OSKRAQuizScene/answerBox.png";
const char* const kTick = "IMG/OSKRAQuizScene/answerTick.png";
const char* const kCross = "IMG/OSKRAQuizScene/answerWrong.png";

struct Quiz {
  Booted b;
  explicit Quiz(DeviceInfo dev = testing_app::simulatorDevice()) : b(dev) {
    b->advance(1600);  // a device shows the splash first
  }

  SceneManager& scenes() { return b->runtime().scenes(); }
  std::string scene() { return b.scene(); }
  void go(const char* name) {
    app::gotoScene(name);
    b->frame();
  }
  // The section number must be stored before the page opens, because the page picks its questions
  // from it on opening.
  void start(int section) {
    scenes().setVariable("quizChosen", section);
    go(scene::kQuiz);
  }
  // Scrolls the object's scroll view so that it stands in the middle, then
  // touches and releases it, with no frame after the release.
  void press(const ObjectPtr& o) {
    // A failed ASSERT returns from this helper only, so the calling test carries on after a
    // missing object.
    ASSERT_TRUE(o);
    for (Group* p = o->parent(); p; p = p->parent()) {
      if (p->kind() != Kind::ScrollView) continue;
      auto& sv = static_cast<ScrollView&>(*p);
      // Only the nearest enclosing scroll view is moved. With the view's centre at 240 and the
      // object's at 400, contentY changes by -160, which brings the object up to the middle.
      sv.setContentY(sv.contentY() + sv.contentBounds().centerY() - o->contentBounds().centerY());
      break;
    }
    // The bounds are read after the scroll, since scrolling has moved the object and older
    // coordinates would miss it.
    auto c = o->contentBounds();
    b->touch(TouchPhase::Began, c.centerX(), c.centerY());
    b->frame();
    b->touch(TouchPhase::Ended, c.centerX(), c.centerY());
  }
  void tap(const ObjectPtr& o) {
    press(o);
    b->frame();
  }
  // Positions count from 1, as the bank's correct field does, while findImage counts matches from
  // 0.
  void choose(int position) { tap(b->findImage(kBox, position - 1)); }
  void submit() { tap(b->findText("Submit")); }
  // The id of the question on screen ("2.3"), or "" when none.
  std::string shownId() {
    // The full quiz lists the questions of all five sections, so searching it finds the question
    // whichever section is running.
    for (auto& q : quizBank()[app::quiz::kFullQuiz - 1].questions)
      if (b->findText(q->id)) return q->id;
    return "";
  }
  // Throws when no question is shown, as there is nothing to refer to. The returned record belongs
  // to the bank, which is built once, so a reference to it stays good after the page moves on.
  const app::quiz::QuizQuestion& shown() {
    for (auto& q : quizBank()[app::quiz::kFullQuiz - 1].questions)
      if (b->findText(q->id)) return *q;
    throw std::runtime_error("no question on screen: " + b.scene());
  }
  // Gives the next position, wrapping round: 1 becomes 2, 2 becomes 3 and 3 becomes 1, so it never
  // equals the right one.
  int wrongAnswer() { return shown().correct % 3 + 1; }
  // Answers the question on screen and waits out the step.
  void answer(bool right) {
    choose(right ? shown().correct : wrongAnswer());
    submit();
    // Long enough for the 1500 ms wait after a wrong answer; a right answer steps on the first
    // frame.
    b->advance(1600);
  }
  // Full-screen touch blockers left on the stage.
  int blockers() {
    // A blocker is recognised by its traits: a rectangle directly on the stage that is invisible
    // yet still takes touches. One nested inside a group would not be counted.
    int n = 0;
    for (auto& o : b->runtime().stage().children())
      if (o->kind() == Kind::Rect && !o->isVisible && o->isHitTestable && o->touch) ++n;
    return n;
  }
  std::string text(const std::string& contains) {
    auto found = b->findTexts(contains);
    return found.empty() ? "" : found.front()->text();
  }
};

}  // namespace

TEST(QuizBank, FiveSectionsOfFiveAndTheFullQuizHoldingTheSameRecords) {
  const auto& bank = quizBank();
  ASSERT_EQ(bank.size(), 6u);
  const char* titles[] = {"Generic Introduction", "Pre-Operational Checks", "Setting Up the Lorry Loader",
                          "Operating Do's and Don'ts", "Safe Travel", "Full Quiz"};
  std::vector<const app::quiz::QuizQuestion*> inOrder;
  // Collects the positions used by right answers; a size of 3 at the end means each position is
  // right at least once.
  std::set<int> rightPlaces;
  for (int s = 1; s <= 6; ++s) EXPECT_EQ(bank[s - 1].title, titles[s - 1]);
  for (int s = 1; s <= 5; ++s) {
    const auto& section = bank[s - 1];
    ASSERT_EQ(section.questions.size(), 5u) << section.title;
    for (int n = 1; n <= 5; ++n) {
      const auto& q = *section.questions[n - 1];
      EXPECT_EQ(q.id, std::to_string(s) + "." + std::to_string(n));
      EXPECT_EQ(q.parentID, s);
      EXPECT_EQ(q.currTitle, section.title);
      EXPECT_EQ(q.text.back(), ':') << q.id;
      // These limits count bytes, so a character outside ASCII uses up more than one.
      EXPECT_LE(q.text.size(), 140u) << q.id;
      ASSERT_EQ(q.answers.size(), 3u) << q.id;
      for (auto& a : q.answers) EXPECT_TRUE(!a.empty() && a.size() <= 160) << q.id << " " << a;
      EXPECT_GE(q.correct, 1) << q.id;
      EXPECT_LE(q.correct, 3) << q.id;
      rightPlaces.insert(q.correct);
      inOrder.push_back(&q);
    }
  }
  EXPECT_EQ(rightPlaces.size(), 3u) << "the right answer is not always in one place";
  const auto& full = bank[5].questions;
  ASSERT_EQ(full.size(), 25u);
  // Compares addresses, not contents. Index 7 of the full quiz, for example, must be the very
  // record of question 2.3.
  for (size_t i = 0; i < full.size(); ++i) EXPECT_EQ(full[i].get(), inOrder[i]) << "the same record, not a copy";
  EXPECT_EQ(&quizBank(), &bank) << "built once";
}

TEST(QuizScreens, StartPageButtonsChooseTheSectionAndEveryBackLightsTraining) {
  Quiz q;
  q.go(scene::kQuizIntro);
  EXPECT_TRUE(q.b->findText("OSKRA Quiz"));
  EXPECT_FALSE(q.b->findImage("IMG/HomeScene/homeButton.png"));
  EXPECT_FALSE(q.b->findImage("IMG/HomeScene/settingButton.png"));
  for (int s = 1; s <= 6; ++s) {
    // The tap at the end of each pass leads to the quiz page, so the start page has to be opened
    // again for the next button.
    q.go(scene::kQuizIntro);
    std::string label = s == 6 ? "Take the Full Quiz" : std::to_string(s) + ". " + quizBank()[s - 1].title;
    q.tap(q.b->findText(label));
    EXPECT_EQ(q.scene(), scene::kQuiz) << label;
    EXPECT_EQ(q.scenes().getVariable("quizChosen"), s);
    // The full quiz is number 6 but has no questions of its own, so it begins with 1.1.
    EXPECT_EQ(q.shownId(), std::to_string(s == 6 ? 1 : s) + ".1");
  }
  struct Case {
    const char* from;
    const char* to;
  } backs[] = {{scene::kQuizIntro, scene::kTraining}, {scene::kQuiz, scene::kQuizIntro},
               {scene::kQuizResult, scene::kQuizIntro}};
  for (auto& c : backs) {
    q.go(c.from);
    // Another page id is set first, so finding "training" afterwards can only be the work of the
    // Back button.
    app::changePage("news");
    q.b->tapImage("IMG/ToolsScene/back.png");
    EXPECT_EQ(q.scene(), c.to) << c.from;
    EXPECT_EQ(app::currentPageId(), "training") << c.from;
  }
}

TEST(QuizScreens, SubmitWithoutAnAnswerAlertsAndOnlyTheLastChoiceCounts) {
  Quiz q;
  q.start(1);
  q.submit();
  auto* alert = q.b->alerts().last();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title, "Error");
  EXPECT_EQ(alert->message, "Select an answer first.");
  EXPECT_EQ(alert->buttons, std::vector<std::string>{"Ok"});
  q.b->alerts().press();
  // Waits longer than the delay after a wrong answer, to show that a Submit without a choice has
  // not scheduled a step.
  q.b->advance(2000);
  EXPECT_EQ(q.shownId(), "1.1") << "the question stays";
  EXPECT_EQ(q.blockers(), 0);
  EXPECT_FALSE(q.b->findImage(kTick)) << "no tick before a choice";

  // A wrong choice, then the right one: the right one is judged.
  const int right = q.shown().correct;
  q.choose(q.wrongAnswer());
  q.choose(right);
  auto tick = q.b->findImage(kTick);
  ASSERT_TRUE(tick);
  // The tick has no link to its answer that could be read here, so its height is compared with
  // that of the box.
  EXPECT_EQ(tick->contentBounds().centerY(), q.b->findImage(kBox, right - 1)->contentBounds().centerY());
  q.submit();
  q.b->frame();
  EXPECT_EQ(q.shownId(), "1.2");

  // The right one, then a wrong one: the wrong one is judged.
  q.choose(q.shown().correct);
  q.choose(q.wrongAnswer());
  q.submit();
  EXPECT_TRUE(q.b->findImage(kCross));
  // The one alert is the earlier one from submitting without a choice.
  EXPECT_EQ(q.b->alerts().all().size(), 1u) << "no further alert";
}

TEST(QuizScreens, ARightAnswerStepsAtOnceAWrongOneShowsTheMarkingForOneAndAHalfSeconds) {
  Quiz q;
  q.start(2);
  q.choose(q.shown().correct);
  // Uses press and not tap, because tap would run the frame in which the step happens and hide the
  // state between release and step.
  q.press(q.b->findText("Submit"));
  EXPECT_EQ(q.blockers(), 1) << "up until the step runs";
  EXPECT_EQ(q.shownId(), "2.1") << "the step runs after the release";
  EXPECT_FALSE(q.b->findImage(kCross));
  q.b->frame();
  EXPECT_EQ(q.shownId(), "2.2");
  EXPECT_EQ(q.blockers(), 0);
  EXPECT_FALSE(q.b->findImage(kTick)) << "a new question starts with no choice";

  const int right = q.shown().correct, wrong = q.wrongAnswer();
  q.choose(wrong);
  q.submit();
  // After Submit the tick no longer marks the choice: it stands in green at the right answer, and
  // the red cross stands at the chosen one.
  auto wrongBox = q.b->findImage(kBox, wrong - 1), rightBox = q.b->findImage(kBox, right - 1);
  auto cross = q.b->findImage(kCross), tick = q.b->findImage(kTick);
  ASSERT_TRUE(cross && tick);
  EXPECT_EQ(cross->contentBounds().centerY(), wrongBox->contentBounds().centerY());
  EXPECT_EQ(cross->fill, (Color{1, 0, 0, 1}));
  EXPECT_EQ(tick->contentBounds().centerY(), rightBox->contentBounds().centerY());
  EXPECT_EQ(tick->fill, (Color{0, 1, 0, 1}));
  EXPECT_DOUBLE_EQ(wrongBox->alpha, 0.7);
  EXPECT_DOUBLE_EQ(q.b->findText(q.shown().answers[wrong - 1])->alpha, 0.7);
  EXPECT_DOUBLE_EQ(rightBox->alpha, 1);

  // The blocker keeps the page's controls from being used meanwhile.
  q.choose(right);
  q.submit();
  EXPECT_EQ(tick->contentBounds().centerY(), rightBox->contentBounds().centerY());
  EXPECT_EQ(q.b->alerts().all().size(), 0u);
  // The step is due 1500 ms after Submit. The frames run by the touches above count as well, so
  // 1400 leaves a margin of under 100 ms; more touches here could use it up. The further 150 then
  // passes the mark.
  q.b->advance(1400);
  EXPECT_EQ(q.shownId(), "2.2");
  EXPECT_EQ(q.blockers(), 1);
  q.b->advance(150);
  EXPECT_EQ(q.shownId(), "2.3");
  EXPECT_EQ(q.blockers(), 0);
  // Had the second Submit scheduled a step of its own, question 2.4 would be showing by now.
  q.b->advance(3000);
  EXPECT_EQ(q.shownId(), "2.3") << "one step per Submit";
}

TEST(QuizScreens, AStepAfterThePageWasLeftOnlyRemovesTheBlocker) {
  {  // The bottom bar during the wait after a wrong answer to the last question.
    Quiz q;
    q.start(5);
    // Four right answers lead to question 5.5, whose step would normally open the result page.
    for (int i = 0; i < 4; ++i) q.answer(true);
    q.choose(q.wrongAnswer());
    q.submit();
    // The bar button still works while the blocker is up, which is how the page can be left during
    // the wait.
    q.b->tapObject(testing_app::barButton("tools"));
    EXPECT_EQ(q.scene(), scene::kTools);
    q.b->advance(1600);
    EXPECT_EQ(q.scene(), scene::kTools) << "no result page";
    EXPECT_EQ(q.blockers(), 0);
    q.b->tapImage("IMG/HomeScene/homeButton.png");
    EXPECT_EQ(q.scene(), scene::kHome) << "touches work once the delay is over";
  }
  {  // The back key during the wait at the third question; then the same section again.
    // Two questions were answered right before leaving. If that count survived, the new pass would
    // end with 7 out of 5.
    Quiz q(testing_app::androidDevice());
    q.start(1);
    q.answer(true);
    q.answer(true);
    q.choose(q.wrongAnswer());
    q.submit();
    EXPECT_TRUE(q.b->key("back"));
    EXPECT_EQ(q.scene(), scene::kQuizIntro);
    q.b->advance(1600);
    EXPECT_EQ(q.scene(), scene::kQuizIntro);
    EXPECT_EQ(q.blockers(), 0);
    q.tap(q.b->findText("1. Generic Introduction"));
    EXPECT_EQ(q.shownId(), "1.1");
    for (int i = 0; i < 5; ++i) q.answer(true);
    EXPECT_EQ(q.scene(), scene::kQuizResult);
    EXPECT_TRUE(q.b->findText("You scored 5 out of 5")) << "the new pass counted from 0";
  }
}

TEST(QuizScreens, ScoresAndPercentages) {
  const Color green{101 / 255.0, 237 / 255.0, 65 / 255.0, 1}, black{0, 0, 0, 1};
  // The full quiz cases stand on both sides of the limit for "Well Done!": 22 of 25 is 88% and
  // misses it, 23 of 25 is 92% and reaches it.
  struct Case {
    int section, right;
    const char *score, *percent;
    bool wellDone;
  } cases[] = {{1, 4, "You scored 4 out of 5", "80%", false},   {2, 5, "You scored 5 out of 5", "100%", true},
               {3, 0, "You scored 0 out of 5", "0%", false},    {6, 22, "You scored 22 out of 25", "88%", false},
               {6, 23, "You scored 23 out of 25", "92%", true}};
  for (auto& c : cases) {
    Quiz q;
    q.start(c.section);
    const int total = c.section == 6 ? 25 : 5;
    std::vector<std::string> bars;
    for (int i = 0; i < total; ++i) {
      // The heading is read before answering, because the answer moves on to the next question or
      // to the result page.
      bars.push_back(q.text("Section "));
      q.answer(i < c.right);
    }
    ASSERT_EQ(q.scene(), scene::kQuizResult) << c.score;
    EXPECT_EQ(q.scenes().getVariable("correctAnswers"), c.right);
    EXPECT_EQ(q.scenes().getVariable("totalAnswers"), total);
    EXPECT_TRUE(q.b->findText("Result"));
    EXPECT_TRUE(q.b->findText(c.score)) << c.score;
    auto percent = q.b->findText(c.percent);
    ASSERT_TRUE(percent) << c.percent;
    EXPECT_EQ(percent->fill, c.wellDone ? green : black) << c.percent;
    EXPECT_EQ(static_cast<bool>(q.b->findText("Well Done!")), c.wellDone) << c.percent;
    // In the full quiz the heading follows the section each question came from, so the first five
    // name section 1 and the last five section 5.
    if (c.section == 6) {
      for (int i = 0; i < 5; ++i) EXPECT_EQ(bars[i], "Section 1 - Generic Introduction");
      for (int i = 20; i < 25; ++i) EXPECT_EQ(bars[i], "Section 5 - Safe Travel");
    } else {
      EXPECT_EQ(bars[0], "Section " + std::to_string(c.section) + " - " + quizBank()[c.section - 1].title);
    }
  }
  // Values the page reads as they stand in the store.
  struct Stored {
    Json correct, total;
    const char *score, *percent;
  } stored[] = {{nullptr, nullptr, "You scored 0 out of 0", "0%"},
                {1, 3, "You scored 1 out of 3", "33.33%"},
                {2, 3, "You scored 2 out of 3", "66.67%"}};
  for (auto& s : stored) {
    Quiz q;
    if (!s.correct.is_null()) q.scenes().setVariable("correctAnswers", s.correct);
    if (!s.total.is_null()) q.scenes().setVariable("totalAnswers", s.total);
    q.go(scene::kQuizResult);
    EXPECT_TRUE(q.b->findText(s.score)) << s.score;
    EXPECT_TRUE(q.b->findText(s.percent)) << s.percent;
  }
}

TEST(QuizScreens, RetryRepeatsTheSectionFromItsFirstQuestion) {
  Quiz q;
  q.start(4);
  for (int i = 0; i < 5; ++i) q.answer(true);
  q.tap(q.b->findText("Retry"));
  EXPECT_EQ(q.scene(), scene::kQuiz);
  EXPECT_EQ(q.shownId(), "4.1");
  EXPECT_EQ(q.text("Section "), "Section 4 - Operating Do's and Don'ts");
  q.choose(q.wrongAnswer());
  q.submit();
  EXPECT_TRUE(q.b->findImage(kCross)) << "the marking is on the page on screen";
  q.b->advance(1600);
  // With the wrong answer above, this makes five wrong ones. A score of 0 shows that the 5 points
  // of the first pass were dropped by Retry.
  for (int i = 0; i < 4; ++i) q.answer(false);
  EXPECT_TRUE(q.b->findText("You scored 0 out of 5"));

  // The full quiz after a section.
  q.go(scene::kQuizIntro);
  q.tap(q.b->findText("Take the Full Quiz"));
  EXPECT_EQ(q.shownId(), "1.1");
  q.choose(q.wrongAnswer());
  q.submit();
  EXPECT_TRUE(q.b->findImage(kCross));
}

TEST(QuizScreens, AVerticalSlideFromAnAnswerBoxScrollsAndChoosesNothing) {
  Quiz q;
  q.start(3);
  // The box position is taken before the drag, so the slide starts on the box and would choose it
  // if it counted as a tap.
  auto box = q.b->findImage(kBox, 0)->contentBounds();
  std::shared_ptr<ScrollView> sv;
  q.b->walk([&](const ObjectPtr& o) {
    if (o->kind() == Kind::ScrollView) sv = std::static_pointer_cast<ScrollView>(o);
  });
  ASSERT_TRUE(sv);
  // The drag needs room to scroll; on a page that fits its view, the check of contentY below could
  // not hold.
  ASSERT_LT(sv->minContentY(), -20) << "the page is taller than its view";
  q.b->drag(box.centerX(), box.centerY(), box.centerX(), box.centerY() - 30);
  EXPECT_LT(sv->contentY(), -10);
  EXPECT_FALSE(q.b->findImage(kTick));
  // The alert confirms from the page's own state that no answer was chosen, beyond the missing
  // tick.
  q.submit();
  ASSERT_TRUE(q.b->alerts().last());
  EXPECT_EQ(q.b->alerts().last()->message, "Select an answer first.");
}

TEST(QuizScreens, AChosenSectionOutsideTheBankTakesTheFirst) {
  // Null leaves the variable unset, 0 and 7 lie just outside 1 to 6, 2.5 is no whole number, and
  // "3" is text, which is not converted even though it reads as a valid section.
  for (Json chosen : {Json(nullptr), Json(0), Json(7), Json(2.5), Json("3")}) {
    Quiz q;
    if (!chosen.is_null()) q.scenes().setVariable("quizChosen", chosen);
    q.go(scene::kQuiz);
    EXPECT_EQ(q.shownId(), "1.1") << chosen.dump();
  }
}
