// The safe-use quiz: start page, question pages and result page.
#include "bottomBar.hpp"
#include "sceneNames.hpp"
#include "sectionStub.hpp"

namespace app {
namespace {

// The frame the three quiz pages share; only the back target differs. The callback keeps the
// pointer, so backTo must outlive the page.
FrameOptions quizFrame(const char* backTo) {
  return {.title = "OSKRA Quiz", .left = LeftButton::Back, .back = [backTo] {
            gotoScene(backTo);
            changePage("training");
          }};
}

struct QuizIntro : SectionStub {
  QuizIntro() : SectionStub(quizFrame(scene::kTraining)) {}
};
struct QuizPage : SectionStub {
  QuizPage() : SectionStub(quizFrame(scene::kQuizIntro)) {}
};
// Back from the result leads to the start page, not into the questions just answered.
struct QuizResult : SectionStub {
  QuizResult() : SectionStub(quizFrame(scene::kQuizIntro)) {}
};

ENG_REGISTER_SCENE(scene::kQuizIntro, QuizIntro);
ENG_REGISTER_SCENE(scene::kQuiz, QuizPage);
ENG_REGISTER_SCENE(scene::kQuizResult, QuizResult);

}  // namespace
}  // namespace app
