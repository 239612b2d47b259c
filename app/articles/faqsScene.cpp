// The FAQ page: the association's questions and answers as an HTML page in
// a web view, with its own variant of the link router. It belongs to the
// Contact section and starts afresh on every visit.
#include "shell/bottomBar.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "shell/globals.hpp"
#include "shell/htmlPages.hpp"
#include "articles/linkRouter.hpp"
#include "shell/localHtmlPage.hpp"
#include "shell/pindleLib_images.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"
#include "articles/serverArticlePage.hpp"
#include "shell/webService.hpp"

namespace app {
namespace {

using Json = nlohmann::json;

constexpr double kTitleWidth = 190;

class FaqsScene : public ServerArticlePage {
 public:
  void create(const eng::SceneEvent&) override {
    changePage("contact");
    buildFrame({.title = "FAQs",
                .left = LeftButton::Back,
                .right = RightButton{"IMG/HomeScene/settingButton.png", 20, 20,
                                     [] {
                                       G().pageHistory.clear();
                                       changePage("home");
                                       gotoScene(scene::kSettings);
                                     }},
                .back = [this] { goBack(); },
                .content = Content::None});
    overlay_.show("Loading FAQs");
    pindleLib::back()->x += 4;  // 5 points inside the left edge
    HeaderTitleFit::step2OnEveryChange(titleText, kTitleWidth);

    showSpinner();
    request_ = webService::retrieveFAQs(eng::guard(container, [this](const Json& data) { reply(data); }),
                                        eng::guard(container, [this] { failed(); }));
    container->enterFrameId = eng::rt().addWatcher([this] { page_.sync(); }, container);
  }

 protected:
  void onHide() override {
    if (page_.view()) page_.view()->removeSelf();
    endPage();
    // The next visit builds the page from nothing.
    eng::rt().post([] {
      if (eng::rt().scenes().currentName() != scene::kFaqs) eng::rt().scenes().removeScene(scene::kFaqs);
    });
  }

 private:
  // No reply: the overlay and spinner go, and back leads away as at level 1.
  void failed() {
    dropSpinner();
    overlay_.remove();
  }

  void reply(const Json& data) {
    dropSpinner();
    std::string content;
    if (data.is_array() && !data.empty() && data[0].is_object()) content = recordText(data[0].value("content", Json()));
    writeDocument("faqs.html", faqsDocument(content, G().font1));
    page_.make(*container, headerBottom(), bottomBarTop(),
               {.fileAccess = true});
    page_.view()->listener = eng::guard(container, [this](const eng::WebViewEvent& ev) { onEvent(ev); });
    header->toFront();
    page_.load("faqs.html");
    G().pageHistory.push_back({"faqs.html", titleText->text()});
  }

  void onEvent(const eng::WebViewEvent& ev) {
    const bool loaded = ev.kind == "loaded" && !ev.isError();
    if (ev.isError()) page_.hide();
    // Taps come as "link" events here: the view never navigates on a tap.
    if (!ev.url.empty() && (ev.isError() || loaded || ev.kind == "other" || ev.kind == "link")) route(ev.url);
    if (!container) return;
    if (loaded) {
      overlay_.remove();
      page_.pageLoaded();
    }
  }

  void route(const std::string& url) {
    followLink(url, LinkRouterKind::Faq, [this](const std::string& id) { fetchArticle(id); });
  }

  void fetchArticle(const std::string& id) {
    articleRequest_ = webService::retrieveArticle(
        id, eng::guard(container, [this, id](const Json& data, bool) { articleReply(id, data); }), nullptr);
  }

  void articleReply(const std::string& id, const Json& data) {
    auto title = openNumberedArticle(page_, *titleText, data, id, true);
    if (title && mentions(*title, {"training"})) changePage("training");
  }

  void goBack() {
    auto& g = G();
    if (g.pageHistory.size() > 1) {
      stepBackInHistory(page_, *titleText);
      changePage("contact");
    } else if (g.pageHistory.size() == 1 || !spinner_) {
      // With no entry the page leads away once its request has ended
      // without a page; while it waits, back does nothing.
      leaveVisit();
    }
  }

};

ENG_REGISTER_SCENE(scene::kFaqs, FaqsScene);

}  // namespace
}  // namespace app
