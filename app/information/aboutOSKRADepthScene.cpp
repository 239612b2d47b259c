// The about page: the page about the association shipped with the app, in a
// web view that follows its own links.
#include "shell/bottomBar.hpp"
#include "engine/core/webview.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"

namespace app {
namespace {

struct AboutPage : Screen {
  void create(const eng::SceneEvent&) override {
    buildFrame({.title = "About OSKRA", .left = LeftButton::Back, .back = [] {
                  gotoScene(scene::kAboutOskra);
                  changePage("info");
                }, .content = Content::None});
    double top = headerBottom();
    auto barImage = bottomBarImage();
    double bottom = barImage ? barImage->contentBounds().yMin : bottomBarTop();
    // Half as wide again as the screen, as the article page's: the page keeps
    // its text in the left two thirds.
    double w = 1.5 * (m.totalWidth + 2), h = std::max(0.0, bottom - top);
    auto web = eng::WebView::make(container.get(), m.leftSide + w / 2, top + h / 2, w, h,
                                  {.fileAccess = true, .followLinks = true});
    web->debugName = "webView";
    web->request("WEB/about.html", "resource");
    header->toFront();
  }
};
ENG_REGISTER_SCENE(scene::kAboutOskraPage, AboutPage);

}  // namespace
}  // namespace app
