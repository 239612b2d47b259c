/*
 * Runs a questionnaire one question at a time and then shows the verdict it leads to. The question
 * page builds its text and buttons once, and showQuestion afterwards only changes wording and
 * positions as index_ moves between 1 and 6. Finishing leaves two things behind: the question
 * number in a field of Globals, for a later return, and the outcome in a scene variable, from
 * which the result page picks its picture.
 */
#include <algorithm>

#include "tools/ToolsPages/LiftPlan/liftPlanScenes.hpp"
#include "tools/ToolsPages/liftLayout.hpp"

namespace app::liftPlan {

namespace {
// Kept tight: the tall site-visit verdict and Restart must fit above the bar on 408-point screens.
constexpr double kTitleY = 12;
constexpr double kQuestionTop = 26;
constexpr double kRestartGap = 8;
}  // namespace

void QuestionPage::create(const eng::SceneEvent&) {
  auto& store = eng::rt().scenes();
  index_ = 1;
  const auto& resume = G().*(q_.resumeAt);
  // The saved question counts only on the way back from this questionnaire's own result; any other
  // entry starts at question 1. The clamp keeps index_ - 1 inside the six rows.
  if (store.previousName() == q_.resultScene && resume) index_ = std::clamp(*resume, 1, 6);

  buildFrame(
      kTitle,
      [this] {
        // Back goes through the earlier questions first and leaves the page only from question 1.
        if (index_ > 1) {
          --index_;
          showQuestion();
        } else {
          kit::goBack(kFirstChoice);
        }
      },
      15, Background::Plain);
  auto g = makeFixedContent();
  auto title = newImage(g.get(), q_.title.path, q_.title.width, q_.title.height);
  title->x = centreX();
  title->y = kTitleY;
  question_ = placeText(g.get(), "", centreX(), 0, kCentre, kInk, {G().font1, 14, 250, eng::Align::Center});

  kit::ButtonOptions b;
  b.image = "IMG/ToolsScene/emptyButtonSmall.png";
  b.width = 108;
  b.label = "Yes";
  b.x = centreX();
  b.onRelease = [this] {
    // The step comes before the test: "Yes" on question 5 shows question 6, while "Yes" on 6 gives
    // 7, so index_ is put back to 6 before finish saves it as the place to return to.
    if (++index_ > 6) {
      index_ = 6;
      finish(2);
    } else {
      showQuestion();
    }
  };
  yes_ = kit::newToolButton(g.get(), b);
  b.label = "No";
  // A single "No" settles the outcome from whichever question is showing, and index_ still names
  // that question when it is saved.
  b.onRelease = [this] { finish(1); };
  second_ = kit::newToolButton(g.get(), b);
  showQuestion();
}

void QuestionPage::showQuestion() {
  if (!question_) return;
  const auto& row = (*q_.questions)[static_cast<size_t>(index_ - 1)];
  question_->setText(row.text);
  setTop(*question_, kQuestionTop);
  if (q_.labelsPerQuestion) second_.label->setText(row.secondButton);
  // The buttons follow the question's height. A text ending at 100 puts the first centre at 128.5
  // and the second at 167.5, 10 points apart edge to edge.
  double yesY = bottomOf(*question_) + 14 + 14.5;
  yes_.setPosition(centreX(), yesY);
  second_.setPosition(centreX(), yesY + 29 + 10);
}

void QuestionPage::finish(int outcome) {
  G().*(q_.resumeAt) = index_;
  eng::rt().scenes().setVariable(q_.outcomeKey, outcome);
  kit::goForward(q_.resultScene, kit::Mark::None);
}

void ResultPage::create(const eng::SceneEvent&) {
  auto outcome = eng::rt().scenes().getVariable(outcomeKey_);
  // Only the number 2 selects the second picture; a missing or non-numeric outcome falls back to
  // the first.
  const auto& img = (*results_)[outcome.is_number() && outcome.get<double>() == 2 ? 1 : 0].img;
  std::string questions = questions_;
  buildFrame(
      kTitle, [questions] { kit::goBack(questions); }, 15, Background::Plain);
  auto g = makeFixedContent();
  auto title = newImage(g.get(), title_.path, title_.width, title_.height);
  title->x = centreX();
  title->y = kTitleY;
  auto verdict = newImage(g.get(), img.path, img.width, img.height);
  verdict->x = centreX();
  verdict->y = kQuestionTop + img.height / 2;
  addRestartButton(g.get(), {.form = kit::RestartForm::FirstPageMarked,
                             .x = centreX(),
                             .y = kQuestionTop + img.height + kRestartGap + 14.5,
                             .firstPage = kFirstChoice});
}

}  // namespace app::liftPlan
