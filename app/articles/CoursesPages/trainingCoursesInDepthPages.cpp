// The article page: one article of the server as an HTML page in a web view,
// under its title and a back button. Links come back to the link router; an
// article link loads the next article into the same page, and pageHistory
// lets back walk through them before it leaves.
#include <algorithm>

#include "shell/bottomBar.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/runtime.hpp"
#include "shell/globals.hpp"
#include "shell/htmlPages.hpp"
#include "articles/linkRouter.hpp"
#include "shell/localHtmlPage.hpp"
#include "shell/pindleLib_images.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/sceneNames.hpp"
#include "shell/settings.hpp"
#include "shell/skeleton.hpp"
#include "articles/serverArticlePage.hpp"
#include "shell/webService.hpp"

namespace app {
namespace {

using Json = nlohmann::json;

constexpr double kTitleWidth = 200;

std::string hostOf(const std::string& base) {
  auto p = base.find("://");
  std::string h = p == std::string::npos ? base : base.substr(p + 3);
  return h.substr(0, h.find('/'));
}

// A variable that is unset or holds anything but a string reads as "", so callers never meet a
// type error.
std::string sceneVariableText(const char* key) {
  Json v = eng::rt().scenes().getVariable(key);
  return v.is_string() ? v.get<std::string>() : std::string();
}

class ArticlePage : public ServerArticlePage {
 public:
  void create(const eng::SceneEvent&) override {
    auto& g = G();
    // With entries left in pageHistory the page is being re-entered, so the title comes from the
    // last entry and not from the scene variable.
    buildFrame({.title = g.pageHistory.empty() ? sceneVariableText("trainingCourseTitle") : g.pageHistory.back().title,
                .left = LeftButton::Back,
                .back = [this] { goBack(); },
                .backWidth = 20,
                .backHeight = 17,
                .content = Content::None});
    overlay_.show("Loading");
    // An empty title still gets its text object: links set it later.
    if (!titleText)
      titleText = placeText(header.get(), "", 0, 9, kCentre, kWhite, {g.headerFont, 15, 0, eng::Align::Center});
    HeaderTitleFit::step1AtCreation(*titleText, kTitleWidth);
    HeaderTitleFit::step2OnEveryChange(titleText, kTitleWidth);

    showSpinner();

    // Set before the request goes out, because firstReply matches the records against it.
    requestedId_ = sceneVariableText("trainingCourseID");
    // Failure passes a null Json to firstReply, so a failed request and a reply share one path
    // that drops the spinner.
    request_ = webService::retrieveArticle(
        requestedId_, eng::guard(container, [this](const Json& data, bool) { firstReply(data); }),
        eng::guard(container, [this] { firstReply(Json()); }));
    // The login popup hides the page; it comes back when the popup closes.
    container->enterFrameId = eng::rt().addWatcher([this] { page_.sync(); }, container);
  }

 protected:
  void onHide() override { endPage(); }

 private:
  void firstReply(const Json& data) {
    dropSpinner();
    // Both ids go through numericValue, so the comparison is between numbers and not between their
    // spellings.
    double wanted = pindleLib::numericValue(Json(requestedId_));
    const Json* record = findRecord(data, [&](const Json& id) { return pindleLib::numericValue(id) == wanted; });
    if (!record) {
      overlay_.remove();
      return;
    }
    const Settings& s = settings();
    std::string intro = rewriteIntro(recordText(record->value("intro", Json())), requestedId_,
                                     {hostOf(s.videoHost), hostOf(s.siteBase)});
    // Written even when a later page is loaded below, since the first history entry names
    // article.html and a step back may need it.
    writeDocument("article.html", articleDocument(intro, G().font1));

    page_.make(*container, headerBottom(), bottomBarTop(),
               {.fileAccess = true, .inlineMedia = true});
    // Attached before any load, because the overlay stays up until onEvent sees a "loaded" event.
    page_.view()->listener = eng::guard(container, [this](const eng::WebViewEvent& ev) { onEvent(ev); });
    header->toFront();
    auto& history = G().pageHistory;
    // More than one entry means the user had followed links before leaving, so the last page is
    // loaded again under its own title.
    if (history.size() > 1) {
      page_.load(history.back().link);
      titleText->setText(history.back().title);
      if (mentions(history.back().title, {"course", "training"})) changePage("training");
    } else {
      page_.load("article.html");
    }
    // Only a fresh visit adds this entry; adding it on re-entry would make goBack count one page
    // too many.
    if (history.empty()) history.push_back({"article.html", titleText->text()});
  }

  void onEvent(const eng::WebViewEvent& ev) {
    const bool simulator = eng::rt().services().device.simulator;
    const bool loaded = ev.kind == "loaded" && !ev.isError();
    // In the simulator only successful loads get any further; other events are neither routed nor
    // shown.
    if (simulator && !loaded) return;
    if (!ev.url.empty()) route(ev.url);
    if (!container) return;  // the router has left the page
    if (loaded) {
      overlay_.remove();
      page_.pageLoaded();
    }
    if (visitStart().find(scene::kTrainingSubMenuPrefix) != std::string::npos) changePage("training");
  }

  void route(const std::string& url) {
    followLink(url, LinkRouterKind::Article, [this](const std::string& id) { fetchArticle(id); });
  }

  void fetchArticle(const std::string& id) {
    overlay_.show("Loading");
    articleRequest_ = webService::retrieveArticle(
        id, eng::guard(container, [this, id](const Json& data, bool) { articleReply(id, data); }),
        eng::guard(container, [this] { overlay_.remove(); }));
  }

  // On success the overlay is left up here and goes when onEvent receives the new page's load;
  // without a title no load is awaited, so it is removed at once.
  void articleReply(const std::string& id, const Json& data) {
    auto title = openNumberedArticle(page_, *titleText, data, id, false);
    if (!title) {
      overlay_.remove();
      return;
    }
    if (mentions(*title, {"course", "training"})) changePage("training");
  }

  // Marks "info" first, then "training" if the visit began in a training scene. With three history
  // entries, two presses step back through pages and the third leaves the visit.
  void goBack() {
    auto& g = G();
    changePage("info");
    std::string target = visitStart();
    if (target.find(scene::kTrainingSubMenuPrefix) != std::string::npos || target.find("training") != std::string::npos)
      changePage("training");
    if (g.pageHistory.size() > 1) {
      stepBackInHistory(page_, *titleText);
    } else if (g.pageHistory.size() == 1) {
      leaveVisit();
      // Returns early so that the title check below runs only while the page stays open.
      return;
    }
    if (titleText && mentions(titleText->text(), {"course", "training"})) changePage("training");
  }

  std::string requestedId_;
};

ENG_REGISTER_SCENE(scene::kCourseArticle, ArticlePage);

}  // namespace
}  // namespace app
