// The Training tab's root menu. Every row marks the tab first; two rows are
// for instructors only and open the instructor login popup to anyone else.
#include "shell/bottomBar.hpp"
#include "shell/loginPopup.hpp"
#include "shell/menuActions.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"

namespace app {
namespace {

// Decides how run treats a row's target: Show goes straight to it as a scene, InstructorOnly does
// so after an access check, and Article passes it on as an article identifier.
enum class Act { Show, InstructorOnly, Article };

struct TrainingRow {
  const char* icon;
  const char* title;
  const char* description;
  Act act;
  const char* target;  // the scene shown, or the article identifier
};

const TrainingRow kRows[] = {
    {"IMG/TrainingScene/training-tpdirectory.jpg", "TP Directory", "Contact a training provider", Act::Show,
     scene::kTPDirectoryList},
    {"IMG/TrainingScene/training-courses.jpg", "Training Courses", "All lifting team roles & more", Act::Show,
     scene::kTrainingCourse},
    {"IMG/TrainingScene/training-ins-area.jpg", "Instructor Area", "Documentation & guidance", Act::InstructorOnly,
     scene::kInstructorArea},
    {"IMG/TrainingScene/courses-builduk.jpg", "Build UK Recognition", "Construction industry recognition",
     Act::Article, "315"},
    {"IMG/Icons/cscs.jpg", "CSCS Approval", "Courses recognised by CSCS", Act::Article, "334"},
    {"IMG/TrainingScene/training-oskra-quiz.jpg", "OSKRA Quiz", "Test yourself on safe use", Act::Show,
     scene::kQuizIntro},
    {"IMG/Icons/course-reg.jpg", "Course Registration", "Training provider course booking", Act::InstructorOnly,
     scene::kCourseBookingList},
};

// Carries out a tapped row. Cases that break fall through to the scene change at the end, while
// those that return have finished or refused the tap. TP Directory marks the tab and reaches
// gotoScene; CSCS Approval calls openArticle with "334" and returns, since its target is no scene
// name.
void run(const TrainingRow& r) {
  switch (r.act) {
    case Act::Article:
      openArticle("training", r.title, r.target);
      return;
    case Act::InstructorOnly:
      changePage("training");
      // Access is asked for at the tap, not when the menu is built, so a login or logout made
      // while the menu is up counts at once. The tab is already marked even if the popup opens
      // instead.
      if (!pindleLib::hasInstructorAccess()) {
        loginPopup(true);
        return;
      }
      break;
    case Act::Show:
      changePage("training");
      break;
  }
  gotoScene(r.target);
}

class TrainingScene : public Screen {
 public:
  void create(const eng::SceneEvent&) override {
    buildFrame({.title = "Training", .left = LeftButton::Home, .settings = true});
    std::vector<pindleLib::MenuRow> rows;
    for (const auto& r : kRows)
      rows.push_back({.iconPath = r.icon, .title = r.title, .description = r.description, .callback = [&r] { run(r); }});
    pindleLib::buildMenuTiles(scrollView, rows);
    // Marks the tab on entry as well, for arrivals that did not come through one of the rows.
    changePage("training");
  }
};

ENG_REGISTER_SCENE(scene::kTraining, TrainingScene);

}  // namespace
}  // namespace app
