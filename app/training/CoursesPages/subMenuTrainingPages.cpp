// The seven course-role menus: one screen, headed by the role chosen, that
// lists the course articles of its role. They differ only in their rows, the
// wrap of the titles, the Operator menu's back and the Instructor menu's
// application form.
#include <vector>

#include "shell/bottomBar.hpp"
#include "engine/core/runtime.hpp"
#include "shell/menuActions.hpp"
#include "shell/sceneNames.hpp"
#include "shell/settings.hpp"
#include "shell/skeleton.hpp"

namespace app {
namespace {

constexpr const char* kIcon = "IMG/Icons/oskra.jpg";
// Appended directly to the site base, so it has to keep its leading slash.
constexpr const char* kApplicationForm = "/images/stories/forms/Application_for_Accreditation.pdf";

// An aggregate filled by position: a row of two values takes the default icon, a third value
// replaces it.
struct RoleRow {
  const char* title;
  const char* article;           // null: the application form
  const char* icon = kIcon;
};

// The menus fill this with designated initialisers, which must follow the order of the fields
// here. A field left out keeps its default, so most menus name only their rows.
struct RoleMenu {
  std::vector<RoleRow> rows;
  double titleWrap = 140;
  bool backByOrigin = false;  // back returns to a link's page, as the course list's does
};

// Reads the role's title from the scene store each time a menu is created; a missing or non-text
// value gives the general title.
std::string headerTitle() {
  auto v = eng::rt().scenes().getVariable("trainingFirstTitle");
  return v.is_string() ? v.get<std::string>() : "Training Course";
}

void openApplicationForm() {
  changePage("training");
  openExternal(settings().siteBase + kApplicationForm);
}

class CourseRoleMenu : public Screen {
 public:
  // Takes the menu by value and moves it in, so the scene owns its rows. The titles and article
  // numbers inside them still point to string literals.
  explicit CourseRoleMenu(RoleMenu menu) : menu_(std::move(menu)) {}

  void create(const eng::SceneEvent&) override {
    // Copied to a local so that the back callback captures a plain bool and does not reach into
    // the scene object when it runs.
    const bool byOrigin = menu_.backByOrigin;
    buildFrame({.title = headerTitle(), .left = LeftButton::Back, .back = [byOrigin] {
                  if (byOrigin) {
                    // Only this path lets the page that led here decide where back goes; the other
                    // path shows the course list whatever came before.
                    backToParent(scene::kTrainingCourse, "training", {scene::kTrainingCourse});
                    return;
                  }
                  gotoScene(scene::kTrainingCourse);
                  changePage("training");
                }});
    std::vector<pindleLib::MenuRow> rows;
    for (const auto& r : menu_.rows) {
      // The null test has to come before the conversion, because building a std::string from a
      // null pointer is undefined. The empty string then stands for the application form, so no
      // real row may use "" as its article.
      std::string title = r.title, article = r.article ? r.article : "";
      // Title and article are captured by value, since both locals end with the loop pass and the
      // callback runs later. The row {"Course Modules", "12"} ends up calling
      // openArticle("training", "Course Modules", "12").
      rows.push_back({.iconPath = r.icon, .title = title, .callback = [title, article] {
                        if (article.empty())
                          openApplicationForm();
                        else
                          openArticle("training", title, article);
                      }});
    }
    pindleLib::buildMenuTiles(scrollView, rows, {.twoLine = false, .oneLineWrap = menu_.titleWrap});
  }

 private:
  RoleMenu menu_;
};

// The one menu that sets backByOrigin. Its last row is also the only one in these menus with an
// icon of its own.
struct OperatorMenu : CourseRoleMenu {
  OperatorMenu()
      : CourseRoleMenu({.rows = {{"10 Reasons to Choose OSKRA Training", "150"},
                                 {"Operator Training", "11"},
                                 {"Course Modules", "12"},
                                 {"Training Categories", "13"},
                                 {"HSE Commendation", "10", "IMG/TrainingScene/courses-hse.jpg"}},
                        .backByOrigin = true}) {}
};
struct SlingerMenu : CourseRoleMenu {
  SlingerMenu()
      : CourseRoleMenu({.rows = {{"Slinger / Signaller Training", "15"},
                                 {"Course Modules", "16"},
                                 {"How To Become Accredited", "18"}}}) {}
};
struct CraneMenu : CourseRoleMenu {
  CraneMenu() : CourseRoleMenu({.rows = {{"Crane Supervisor Training", "172"}, {"Course Dates", "295"}}}) {}
};
struct AppointedMenu : CourseRoleMenu {
  AppointedMenu()
      : CourseRoleMenu({.rows = {{"Appointed Person Training", "112"},
                                 {"Course Costs", "117"},
                                 {"Course Dates", "151"},
                                 {"How to Apply", "113"},
                                 {"Foundation Course", "115"}}}) {}
};
// Its titles wrap at 150 where the other menus keep 140.
struct ExamMenu : CourseRoleMenu {
  ExamMenu()
      : CourseRoleMenu({.rows = {{"Thorough Exam. Training", "44"}, {"Course Dates", "294"}}, .titleWrap = 150}) {}
};
// The nullptr row becomes an empty article in create() and so opens the application form in place
// of an article.
struct InstructorMenu : CourseRoleMenu {
  InstructorMenu()
      : CourseRoleMenu({.rows = {{"Instructor Accreditation", "17"},
                                 {"Instructor Courses", "20"},
                                 {"Instructional Techniques", "19"},
                                 {"Accreditation Costs", "21"},
                                 {"Application Form PDF", nullptr},
                                 {"Course Dates", "36"}}}) {}
};
struct ManagerMenu : CourseRoleMenu {
  ManagerMenu() : CourseRoleMenu({.rows = {{"Courses for Managers", "168"}, {"Course Dates", "296"}}}) {}
};

// The registration takes a type and no rows, so each role needs its own struct whose default
// constructor supplies the menu.
ENG_REGISTER_SCENE(scene::kTrainingOperator, OperatorMenu);
ENG_REGISTER_SCENE(scene::kTrainingSlinger, SlingerMenu);
ENG_REGISTER_SCENE(scene::kTrainingCrane, CraneMenu);
ENG_REGISTER_SCENE(scene::kTrainingAppointed, AppointedMenu);
ENG_REGISTER_SCENE(scene::kTrainingExam, ExamMenu);
ENG_REGISTER_SCENE(scene::kTrainingInstructor, InstructorMenu);
ENG_REGISTER_SCENE(scene::kTrainingManager, ManagerMenu);

}  // namespace
}  // namespace app
