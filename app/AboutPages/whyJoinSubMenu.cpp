#include "sectionStub.hpp"

namespace app {
namespace {
struct WhyJoin : SectionStub {
  WhyJoin()
      : SectionStub({.title = "Why Join OSKRA", .left = Left::Back, .back = [] {
                       auto prev = eng::rt().scenes().previousName();
                       if (prev == "aboutOSKRAScene" || prev.find("CoursesPages") != std::string::npos) {
                         gotoScene("aboutOSKRAScene");
                         changePage("info");
                       } else {
                         gotoScene(prev.empty() ? "homeScene" : prev);
                       }
                     }}) {}
};
ENG_REGISTER_SCENE("AboutPages.whyJoinSubMenu", WhyJoin);
}  // namespace
}  // namespace app
