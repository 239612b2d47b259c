// The quiz's result page: the score, the percentage and Retry.
#include "shell/numberText.hpp"
#include "training/quizPages.hpp"
#include "shell/sceneNames.hpp"

namespace app::quiz {
namespace {

using namespace eng;

constexpr Color kPassGreen{101 / 255.0, 237 / 255.0, 65 / 255.0, 1};
// A percentage from here up is shown in green with "Well Done!".
constexpr double kPassMark = 90;

// correct of total in per cent, rounded to hundredths; 0 when there were no questions.
double percentage(double correct, double total) { return total > 0 ? round2(correct * 100 / total) : 0; }

double storedCount(const char* key) {
  auto v = rt().scenes().getVariable(key);
  return v.is_number() ? v.get<double>() : 0;
}

class QuizResultScene : public Screen {
 public:
  void create(const SceneEvent&) override {
    const double correct = storedCount(kCorrectKey), total = storedCount(kTotalKey);
    const double p = percentage(correct, total);

    buildFrame(quizFrame(scene::kQuizIntro));
    Group* c = &scrollView->content();
    const double x = m.totalWidth / 2;
    auto title = placeText(c, "Result", x, 20, kTopCentre, kDarkBlue, {G().boldedFont, 22});
    auto score = placeText(c, "You scored " + plainNumber(correct) + " out of " + plainNumber(total), x,
                           bottomOf(*title) + 14, kTopCentre, kInk, {G().font1, 16});
    const bool passed = p >= kPassMark;
    TextPtr last = placeText(c, plainNumber(p) + "%", x, bottomOf(*score) + 10, kTopCentre, passed ? kPassGreen : kInk,
                             {G().boldedFont, 56});
    if (passed) last = placeText(c, "Well Done!", x, bottomOf(*last) + 6, kTopCentre, kInk, {G().font1, 18});
    pageButton(scrollView, "Retry", bottomOf(*last) + 20, [] { gotoScene(scene::kQuiz); });
  }
};

ENG_REGISTER_SCENE(scene::kQuizResult, QuizResultScene);

}  // namespace
}  // namespace app::quiz
