// The course form stands as a titled page with its back button until its
// own module is built.
#include "listRows.hpp"
#include "sceneNames.hpp"
#include "sectionStub.hpp"

namespace app {
namespace {
struct CourseEditAdd : SectionStub {
  CourseEditAdd()
      : SectionStub({.title = "Add / Edit Course", .back = showAndMark(scene::kCourseBookingList, "training")}) {}
};
ENG_REGISTER_SCENE(scene::kCourseEditAdd, CourseEditAdd);
}  // namespace
}  // namespace app
