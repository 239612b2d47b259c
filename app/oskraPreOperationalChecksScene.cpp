#include "sectionStub.hpp"

namespace app {
namespace {
struct PreOpVideosScene : SectionStub {
  PreOpVideosScene()
      : SectionStub({.title = "Pre-Operational Checks", .left = Left::Back, .settings = true, .back = [] {
                       auto& g = G();
                       if (g.cameFromTV) {
                         g.cameFromTV = g.cameFromInternalLink = g.cameFromVideo = false;
                         gotoScene("oskratvScene");
                       } else if (g.cameFromInternalLink) {
                         g.cameFromTV = g.cameFromInternalLink = g.cameFromVideo = false;
                         gotoScene("CoursesPages.trainingCoursesInDepthPages");
                       } else {
                         gotoScene("oskratvScene");
                       }
                     }}) {}
  void create(const eng::SceneEvent& e) override {
    SectionStub::create(e);
    changePage("oskratv");
    auto prev = eng::rt().scenes().previousName();
    auto& g = G();
    if (prev == "CoursesPages.trainingCoursesInDepthPages") g.cameFromInternalLink = true;
    else if (prev == "CoursesPages.embedYoutubeVideo") g.cameFromVideo = true;
    else if (prev == "oskratvScene") g.cameFromTV = true;
  }
};
ENG_REGISTER_SCENE("oskraPreOperationalChecksScene", PreOpVideosScene);
}  // namespace
}  // namespace app
