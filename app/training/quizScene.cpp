// The quiz's question pages: one pass through the chosen section, one
// question at a time, each answer marked once submitted.
#include "shell/globalHelpers.hpp"
#include "shell/localHtmlPage.hpp"
#include "training/quizBank.hpp"
#include "training/quizPages.hpp"
#include "shell/sceneNames.hpp"

namespace app::quiz {
namespace {

using namespace eng;

constexpr double kSectionBarHeight = 39;
constexpr double kQuestionWrap = 210;
constexpr double kAnswerWrap = 160;
constexpr double kBox = 37;
constexpr double kGap = 20;
constexpr double kWrongDelayMs = 1500;
constexpr Anchor kTopRight{1, 0};
constexpr Color kTickBlue{35 / 255.0, 140 / 255.0, 1, 1};

// "quizChosen" as a section number; anything but 1 to 6 takes the first section.
int chosenSection() {
  auto v = rt().scenes().getVariable(kChosenKey);
  if (!v.is_number()) return 1;
  double n = v.get<double>();
  // The range is tested before the cast, so a huge value is never converted to int. The last test
  // refuses fractions: 3.5 casts to 3, which differs, so section 1 is taken; 7 fails the range and
  // gives 1 too.
  return n >= 1 && n <= kFullQuiz && n == static_cast<int>(n) ? static_cast<int>(n) : 1;
}

class QuizScene : public Screen {
 public:
  void create(const SceneEvent&) override {
    // Each create() begins a new pass at the first question with no right answers, which is what
    // Retry relies on.
    section_ = chosenSection();
    position_ = 1;
    right_ = 0;
    // No content is asked for here, because showQuestion() builds a new scroll area for each
    // question.
    buildFrame(quizFrame(scene::kQuizIntro, Content::None));
    showQuestion();
  }

 private:
  struct AnswerObj {
    TextPtr text;
    pindleLib::SimpleButtonPtr box;
  };

  // section_ comes from chosenSection(), so it is 1 to 6 and the index 0 to 5 stays inside the
  // bank.
  const std::vector<QuestionPtr>& questions() const {
    return quizBank()[static_cast<size_t>(section_ - 1)].questions;
  }

  void showQuestion() {
    // Takes the previous question's page away before the new one is built in its place.
    if (content) content->removeSelf();
    const QuizQuestion& q = *questions()[position_ - 1];

    const double barTop = headerBottom();
    buildScrollContentFrom(barTop + kSectionBarHeight);
    auto bar = newImage(content.get(), "IMG/OSKRAQuizScene/greyBar.png", m.totalWidth, kSectionBarHeight);
    bar->x = m.centerX;
    bar->y = barTop + kSectionBarHeight / 2;
    auto section = placeText(content.get(), "Section " + std::to_string(q.parentID) + " - " + q.currTitle, m.centerX,
                             bar->y, kCentre, kDarkBlue, {G().boldedFont, 13});
    HeaderTitleFit::step1AtCreation(*section, m.totalWidth - 10);

    Group* c = &scrollView->content();
    const double left = (m.totalWidth - kQuestionWrap) / 2;
    auto question = placeText(c, q.text, left, kGap, kTopLeft, kInk, {G().font1, 14, kQuestionWrap});
    // Same size and family as the question, so equal tops share the first line.
    placeText(c, q.id, left - 2, kGap, kTopRight, kInk, {G().boldedFont, 14});

    // Must be emptied for each question: choose() and markWrong() find a box by its position in
    // this list.
    answersObj_.clear();
    chosen_ = 0;
    double rowTop = bottomOf(*question) + kGap;
    int position = 0;
    for (const auto& answer : q.answers) {
      ++position;
      auto text = placeText(c, answer, left + kBox + 10, 0, kTopLeft, kInk, {G().font1, 13, kAnswerWrap});
      auto box = pindleLib::newSimpleButton(c, "IMG/OSKRAQuizScene/answerBox.png", kBox, kBox);
      box->debugName = "answer" + std::to_string(position);
      box->x = left + kBox / 2;
      // The text is placed at 0 first because its height is known only once it is wrapped. Text
      // and box then share a middle line, and the taller one sets the row height. With rowTop 100
      // and a text 50 high, middle is 125, the text starts at 100 and the next row at 125 + 25 +
      // 20 = 170.
      const double h = shownHeight(*text);
      const double middle = rowTop + std::max(h, kBox) / 2;
      box->y = middle;
      setTop(*text, middle - h / 2);
      box->touchBegan = [](pindleLib::SimpleButton& b) { b.setFillColor(0.7); };
      box->touchMoved = pindleLib::handOverOnSlide(scrollView);
      box->touchEnded = guard(content, [this, position](pindleLib::SimpleButton& b, bool) {
        b.setFillColor(1);
        choose(position);
      });
      answersObj_.push_back({text, box});
      rowTop = middle + std::max(h, kBox) / 2 + kGap;
    }
    // One tick serves the whole question; it stays hidden until choose() moves it to a box.
    tick_ = newImage(c, "IMG/OSKRAQuizScene/answerTick.png", 23, 24);
    tick_->fill = kTickBlue;
    tick_->isVisible = false;

    pageButton(scrollView, "Submit", rowTop, guard(content, [this] { submit(); }));
    roomBelow(*scrollView, rowTop + 29, 90);
  }

  void onHide() override {
    answersObj_.clear();
    tick_.reset();
  }

  // May run again before Submit: the tick moves and the last choice counts.
  void choose(int position) {
    chosen_ = position;
    const auto& box = *answersObj_[static_cast<size_t>(position - 1)].box;
    tick_->x = box.x;
    tick_->y = box.y;
    tick_->isVisible = true;
  }

  void submit() {
    if (chosen_ == 0) {
      if (auto* a = rt().services().alerts) a->show("Error", "Select an answer first.", {"Ok"}, [](int) {});
      return;
    }
    const QuizQuestion& q = *questions()[position_ - 1];
    // A right answer steps on without a pause, a wrong one leaves the marks visible for 1.5
    // seconds.
    double delay = 0;
    if (chosen_ == q.correct) {
      ++right_;
    } else {
      delay = kWrongDelayMs;
      markWrong(q.correct);
    }
    // Keeps the page's own controls from a second use until the step; the bar stays usable.
    auto blocker = blockTouch(&rt().stage());
    // The timer holds the page weakly, so that it can tell whether the page is still there when
    // the delay ends.
    std::weak_ptr<Group> page = content;
    rt().timer(delay, [this, blocker, page] {
      // The blocker goes first and in every case, or touches would stay blocked after the user
      // left during the delay. next() runs only if the same page is still on the stage.
      blocker->removeSelf();
      auto shown = page.lock();
      if (shown && shown->onStage()) next();
    });
  }

  // Needs a chosen answer, since chosen_ - 1 is used as an index; submit() returns earlier when it
  // is 0. If answer 1 was picked and 3 is right, box 1 fades under a red cross and the tick moves
  // to box 3 and turns green.
  void markWrong(int correct) {
    auto& picked = answersObj_[static_cast<size_t>(chosen_ - 1)];
    picked.box->alpha = 0.7;
    picked.text->alpha = 0.7;
    auto cross = newImage(&scrollView->content(), "IMG/OSKRAQuizScene/answerWrong.png", 23, 24);
    cross->x = picked.box->x;
    cross->y = picked.box->y;
    cross->setFillColor(1, 0, 0);
    if (correct >= 1 && correct <= static_cast<int>(answersObj_.size())) {
      const auto& right = *answersObj_[static_cast<size_t>(correct - 1)].box;
      tick_->x = right.x;
      tick_->y = right.y;
    }
    tick_->setFillColor(0, 1, 0);
    tick_->toFront();
  }

  void next() {
    // The position is raised before the test: after the last of five questions it is 6, so the
    // pass ends.
    if (++position_ <= questions().size()) return showQuestion();
    auto& scenes = rt().scenes();
    // Both counts are stored before the scene change, because the result page reads them in its
    // create().
    scenes.setVariable(kCorrectKey, right_);
    scenes.setVariable(kTotalKey, questions().size());
    gotoScene(scene::kQuizResult);
  }

  int section_ = 1;
  // Counts from 1, so the current question is at index position_ - 1.
  size_t position_ = 1;
  int right_ = 0;
  int chosen_ = 0;  // the ticked answer's position; 0: none yet
  std::vector<AnswerObj> answersObj_;
  std::shared_ptr<Image> tick_;
};

ENG_REGISTER_SCENE(scene::kQuiz, QuizScene);

}  // namespace
}  // namespace app::quiz
