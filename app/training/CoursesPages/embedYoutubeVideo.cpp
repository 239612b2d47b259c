// The video player page: the video service's player for the last video
// started, in a small local page, under the video's title.
#include "shell/bottomBar.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/runtime.hpp"
#include "shell/globals.hpp"
#include "shell/htmlPages.hpp"
#include "shell/localHtmlPage.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"

namespace app {
namespace {

constexpr double kTitleWidth = 200;
constexpr const char* kDocument = "youtubevideo.html";

void backToPrevious() {
  std::string prev = eng::rt().scenes().previousName();
  gotoScene(prev.empty() ? scene::kOskratv : prev);
}

class VideoPlayerPage : public Screen {
 public:
  void create(const eng::SceneEvent&) override {
    auto& g = G();
    buildFrame({.title = g.youtubeVideoTitle.value_or(""),
                .left = LeftButton::Back,
                .back = backToPrevious,
                .content = Content::None});
    if (titleText) HeaderTitleFit::step1AtCreation(*titleText, kTitleWidth);
    writeDocument(kDocument, youtubeVideoDocument(g.youtubeVideoURL.value_or("")));
    changePage("oskratv");

    // One point into the header and one into the bar, so no seam shows.
    page_.make(*container, headerBottom() - 1, bottomBarTop() + 1, {.fileAccess = true});
    page_.load(kDocument);
    overlay_.show("Loading Video");
    page_.view()->listener = eng::guard(container, [this](const eng::WebViewEvent& ev) {
      if (ev.kind != "loaded") return;
      page_.pageLoaded();
      overlay_.remove();
    });
    header->toFront();
  }

 protected:
  void onHide() override {
    overlay_.remove();
    page_ = {};
  }

 private:
  LocalHtmlPage page_;
  PageOverlay overlay_;
};

ENG_REGISTER_SCENE(scene::kCourseVideo, VideoPlayerPage);

}  // namespace
}  // namespace app
