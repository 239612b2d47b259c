/*
 * Shows a titled skeleton whose back button depends on where the visitor came from. On creation it
 * notes the previous scene in one of three flags in G(), and back reads them later to choose
 * between the course article and the TV page. The flags are process-wide, so they outlive this
 * scene.
 */
#include "sectionStub.hpp"
#include "sceneNames.hpp"

namespace app {
namespace {
struct PreOpVideosScene : SectionStub {
  PreOpVideosScene()
      : SectionStub({.title = "Pre-Operational Checks", .left = LeftButton::Back, .settings = true, .back = [] {
                       auto& g = G();
                       // Tested first, so the TV page wins if both flags are set.
                       if (g.cameFromTV) {
                         g.cameFromTV = g.cameFromInternalLink = g.cameFromVideo = false;
                         gotoScene(scene::kOskratv);
                       } else if (g.cameFromInternalLink) {
                         g.cameFromTV = g.cameFromInternalLink = g.cameFromVideo = false;
                         gotoScene(scene::kCourseArticle);
                       } else {
                         gotoScene(scene::kOskratv);
                       }
                     }}) {}
  void create(const eng::SceneEvent& e) override {
    SectionStub::create(e);
    changePage("oskratv");
    auto prev = eng::rt().scenes().previousName();
    auto& g = G();
    // Coming from kCourseArticle sets cameFromInternalLink, for instance; an unlisted scene sets
    // nothing.
    if (prev == scene::kCourseArticle) g.cameFromInternalLink = true;
    else if (prev == scene::kCourseVideo) g.cameFromVideo = true;
    else if (prev == scene::kOskratv) g.cameFromTV = true;
  }
};
ENG_REGISTER_SCENE(scene::kPreopVideos, PreOpVideosScene);
}  // namespace
}  // namespace app
