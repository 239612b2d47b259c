// The lifting-team roles: each row opens the course-role menu of its role,
// headed by the row's title.
#include "shell/bottomBar.hpp"
#include "shell/menuActions.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"

namespace app {
namespace {

// The fields are plain pointers, so a row stays valid only as long as the strings it points to;
// the literals used for icons and titles last for the whole run.
struct RoleRow {
  const char* icon;
  const char* title;
  const char* menu;
};

// Tiles appear in this order. A new role needs only a row here, provided its menu scene is
// registered under the name given.
const RoleRow kRows[] = {
    {"IMG/TrainingScene/courses-operator.jpg", "Operator", scene::kTrainingOperator},
    {"IMG/TrainingScene/courses-slinger.jpg", "Slinger / Signaller", scene::kTrainingSlinger},
    {"IMG/TrainingScene/courses-crane.jpg", "Crane Supervisor", scene::kTrainingCrane},
    {"IMG/TrainingScene/courses-ap.jpg", "Appointed Person", scene::kTrainingAppointed},
    {"IMG/TrainingScene/courses-thorough-exam.jpg", "Thorough Examiner", scene::kTrainingExam},
    {"IMG/TrainingScene/courses-instructor.jpg", "Instructor", scene::kTrainingInstructor},
    {"IMG/TrainingScene/courses-manager.jpg", "Manager - PUWER 9.2", scene::kTrainingManager},
};

class TrainingCourseScene : public Screen {
 public:
  void create(const eng::SceneEvent&) override {
    buildFrame({.title = "Training Courses",
                .left = LeftButton::Back,
                .settings = true,
                .back = [] { backToParent(scene::kTraining, "training", {scene::kTraining}); }});
    std::vector<pindleLib::MenuRow> rows;
    // The callback captures the row by reference. That holds after create returns because the row
    // lives in the static table; a row copied into a local would dangle by the time of the tap.
    for (const auto& r : kRows)
      rows.push_back({.iconPath = r.icon, .title = r.title, .callback = [&r] {
                        changePage("training");
                        // Set before the scene change, so the heading is already in place when the
                        // role's menu is built. The Operator row stores "Operator" here, then
                        // opens scene::kTrainingOperator.
                        eng::rt().scenes().setVariable("trainingFirstTitle", r.title);
                        gotoScene(r.menu);
                      }});
    // One line each: no wrap.
    pindleLib::buildMenuTiles(scrollView, rows, {.twoLine = false, .oneLineWrap = 0});
  }
};

ENG_REGISTER_SCENE(scene::kTrainingCourse, TrainingCourseScene);

}  // namespace
}  // namespace app
