// Screens that the article and FAQ pages' links reach, standing as titled
// pages with their corner buttons until they are built: back shows the
// screen they were opened from.
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "sceneNames.hpp"
#include "sectionStub.hpp"

namespace app {
namespace {

void backToPrevious() {
  std::string prev = eng::rt().scenes().previousName();
  gotoScene(prev.empty() ? scene::kHome : prev);
}

std::string variableText(const char* key) {
  auto v = eng::rt().scenes().getVariable(key);
  return v.is_string() ? v.get<std::string>() : std::string();
}

struct Titled : SectionStub {
  Titled(const char* title, bool settings)
      : SectionStub({.title = title, .left = LeftButton::Back, .settings = settings, .back = backToPrevious}) {}
};
struct TrainingCourses : Titled {
  TrainingCourses() : Titled("Training Courses", true) {}
};

// The seven course-role menus are headed by the role the row or link chose.
struct CourseRoleMenu : SectionStub {
  CourseRoleMenu()
      : SectionStub({.left = LeftButton::Back, .settings = true, .back = backToPrevious}, {},
                    [] { return variableText("trainingFirstTitle"); }) {}
};

struct SafeTravel : SectionStub {
  SafeTravel()
      : SectionStub({.title = "Safe Travel", .left = LeftButton::Back, .settings = true, .back = backToPrevious},
                    "oskratv") {}
};

struct VideoPlayer : SectionStub {
  VideoPlayer()
      : SectionStub({.left = LeftButton::Back, .back = backToPrevious}, "oskratv",
                    [] { return G().youtubeVideoTitle.value_or(""); }) {}
};

ENG_REGISTER_SCENE(scene::kTrainingCourse, TrainingCourses);
ENG_REGISTER_SCENE(scene::kTrainingOperator, CourseRoleMenu);
ENG_REGISTER_SCENE(scene::kTrainingSlinger, CourseRoleMenu);
ENG_REGISTER_SCENE(scene::kTrainingCrane, CourseRoleMenu);
ENG_REGISTER_SCENE(scene::kTrainingAppointed, CourseRoleMenu);
ENG_REGISTER_SCENE(scene::kTrainingExam, CourseRoleMenu);
ENG_REGISTER_SCENE(scene::kTrainingInstructor, CourseRoleMenu);
ENG_REGISTER_SCENE(scene::kTrainingManager, CourseRoleMenu);
ENG_REGISTER_SCENE(scene::kSafeTravel, SafeTravel);
ENG_REGISTER_SCENE(scene::kCourseVideo, VideoPlayer);

}  // namespace
}  // namespace app
