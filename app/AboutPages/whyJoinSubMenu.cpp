/*
 * Registers a titled page whose back button picks its target when pressed, from the scene shown
 * before this one.
 */
#include "sectionStub.hpp"
#include "sceneNames.hpp"

namespace app {
namespace {
struct WhyJoin : SectionStub {
  WhyJoin()
      : SectionStub({.title = "Why Join OSKRA", .left = LeftButton::Back, .back = [] {
                       auto prev = eng::rt().scenes().previousName();
                       // Any scene with CoursesPages in its name also leads to the about menu, not
                       // back to itself.
                       if (prev == scene::kAboutOskra || prev.find("CoursesPages") != std::string::npos) {
                         gotoScene(scene::kAboutOskra);
                         changePage("info");
                       } else {
                         gotoScene(prev.empty() ? scene::kHome : prev);
                       }
                     }}) {}
};
ENG_REGISTER_SCENE(scene::kWhyJoin, WhyJoin);
}  // namespace
}  // namespace app
