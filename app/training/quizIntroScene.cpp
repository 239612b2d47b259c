// The quiz's start page: what the quiz is, one button per section and one
// for the whole quiz.
#include "training/quizBank.hpp"
#include "training/quizPages.hpp"
#include "shell/sceneNames.hpp"

namespace app::quiz {
namespace {

using namespace eng;

// The start page's own list; the same titles as the bank's.
const char* const kSectionTitles[] = {"Generic Introduction", "Pre-Operational Checks", "Setting Up the Lorry Loader",
                                      "Operating Do's and Don'ts", "Safe Travel"};

// Width of the intro text, centred on the page: a page 320 wide would leave (320 - 232) / 2 = 44
// on each side.
constexpr double kColumn = 232;
constexpr double kGap = 20;
constexpr double kButtonHeight = 29;

// The section is stored before the scene change because the quiz page reads it in its create().
void choose(int section) {
  rt().scenes().setVariable(kChosenKey, section);
  gotoScene(scene::kQuiz);
}

class QuizIntroScene : public Screen {
 public:
  void create(const SceneEvent&) override {
    buildFrame(quizFrame(scene::kTraining));
    Group* c = &scrollView->content();
    const double left = (m.totalWidth - kColumn) / 2;
    auto intro = placeText(c,
                           "This quiz is intended to test your understanding and appreciation of the safe use of lorry "
                           "loaders. It is broken down into the following five sections. You can either test yourself "
                           "on a specific section or take the full quiz.\n\n"
                           "At the end of the quiz you will be presented with your score.",
                           left, kGap, kTopLeft, kInk, {G().font1, 13, kColumn});

    // Starts from the measured bottom of the text, so a longer intro moves the buttons down.
    double top = bottomOf(*intro) + kGap;
    // Takes top by reference and moves it on by 29 + 20 = 49 for each button. The release callback
    // copies section, since it runs after create() has returned.
    auto button = [&](const std::string& label, int section) {
      pindleLib::newLabelButton(c, {.text = label,
                                    .x = m.totalWidth / 2,
                                    .y = top + kButtonHeight / 2,
                                    .onRelease = [section] { choose(section); },
                                    .handOverTo = scrollView});
      top += kButtonHeight + kGap;
    };
    // The number is both the label's prefix and the section stored, so the titles must keep the
    // bank's order.
    int number = 0;
    for (const char* title : kSectionTitles) {
      ++number;
      button(std::to_string(number) + ". " + title, number);
    }
    button("Take the Full Quiz", kFullQuiz);
    // After the last button top is one gap too far down; taking the gap off gives that button's
    // bottom edge.
    roomBelow(*scrollView, top - kGap, 90);
  }
};

ENG_REGISTER_SCENE(scene::kQuizIntro, QuizIntroScene);

}  // namespace
}  // namespace app::quiz
