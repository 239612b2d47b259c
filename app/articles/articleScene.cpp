// The news article page: one news item as an HTML page in a web view, under
// its title, a settings button and a back button. Its links are read by a
// handler of its own: the in-depth articles open in the article page, any
// other article loads in place as a numbered page, PDF documents and web
// addresses go to the system, and the contact page opens the contact screen.
// Back steps through the articles loaded in place, then returns to the list
// the item came from, which is drawn again from its cache.
#include <optional>

#include "shell/bottomBar.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/runtime.hpp"
#include "shell/globals.hpp"
#include "shell/htmlPages.hpp"
#include "shell/localHtmlPage.hpp"
#include "articles/news.hpp"
#include "shell/sceneNames.hpp"
#include "shell/settings.hpp"
#include "shell/skeleton.hpp"
#include "shell/webService.hpp"

namespace app {
namespace {

using eng::rt;
using Json = nlohmann::json;

constexpr double kTitleWidth = 190;
// A PDF opens in the system a moment after the page has stopped loading it.
constexpr double kPdfDelayMs = 150;

// Where the page returns to after an excursion to the article page or the
// contact page, and where the last excursion went. Only this page uses them.
struct Excursion {
  std::optional<std::string> oldPrevScene, sceneToSave;
};

std::string contactPage() {
  const std::string& base = settings().siteBase;
  auto p = base.find("://");
  std::string host = p == std::string::npos ? base : base.substr(p + 3);
  return "https://" + host.substr(0, host.find('/')) + "/contact-us/oskra.html";
}

void openInSystem(const std::string& url) {
  if (auto* sys = rt().services().system) sys->openUrl(url);
}

class NewsArticlePage : public Screen {
 public:
  void create(const eng::SceneEvent&) override {
    auto& vars = rt().scenes();
    auto& trip = moduleState<Excursion>();
    if (!trip.sceneToSave || *trip.sceneToSave != vars.previousName()) trip.oldPrevScene.reset();

    history_.clear();
    ownId_.reset();
    currentKey_.reset();
    shownFile_.clear();
    buildFrame({.title = "News",
                .left = LeftButton::Back,
                .right = RightButton{"IMG/HomeScene/settingButton.png", 21, 21,
                                     [] {
                                       changePage("home");
                                       gotoScene(scene::kSettings);
                                     }},
                .back = [this] { goBack(); },
                .content = Content::None});
    overlay_.show("Loading Article");
    Json title = vars.getVariable("articleTitle");
    titleValue_ = title.is_string() ? title.get<std::string>() : std::string();
    HeaderTitleFit::step2OnEveryChange(titleText, kTitleWidth);
    titleText->setText(titleValue_);

    Json id = vars.getVariable("articleID");
    std::string idText = recordText(id);
    request_ = webService::retrieveArticle(
        id, eng::guard(container, [this, idText](const Json& data, bool) { ownReply(idText, data); }),
        eng::guard(container, [this] { overlay_.remove(); }));
    archiveMark_ = vars.getVariable("isArchive") == true;
  }

 protected:
  void onHide() override {
    overlay_.remove();
    request_.cancel();
    for (auto& r : linkRequests_) r.cancel();
    linkRequests_.clear();
    page_ = {};
    history_.clear();
  }

 private:
  struct Entry {
    std::string key, file, title;
  };

  static const Json* recordOf(const Json& data, const std::string& id) {
    return findRecord(data, [&](const Json& rid) { return recordText(rid) == id; });
  }

  std::string writePage(const std::string& file, const std::string& title, const Json& record) {
    writeDocument(file, newsArticleDocument(title, recordText(record.value("intro", Json())),
                                            recordText(record.value("full", Json())), G().font1, file != "article.html"));
    return file;
  }

  void ownReply(const std::string& id, const Json& data) {
    const Json* record = recordOf(data, id);
    if (!record) {
      // Nothing to show: the header and the bar stay, without a cover.
      overlay_.remove();
      return;
    }
    writePage("article.html", titleValue_, *record);
    ownId_ = currentKey_ = id;
    history_.push_back({id, "article.html", titleValue_});
    page_.make(*container, headerBottom(), bottomBarTop(), {.fileAccess = true});
    page_.view()->listener = eng::guard(container, [this](const eng::WebViewEvent& ev) { onEvent(ev); });
    header->toFront();
    page_.load("article.html");
    shownFile_ = "article.html";
  }

  void onEvent(const eng::WebViewEvent& ev) {
    if (!page_.view()) return;
    const bool loaded = ev.kind == "loaded" && !ev.isError();
    if (loaded) {
      overlay_.remove();
      page_.pageLoaded();
    }
    // On Android a tap arrives as the load of the page's own address with
    // "#" and the link; a load without "#" is a page of the app's own (its
    // first one, or one a back step loaded) and never a tap.
    const bool tap = rt().services().device.platform == eng::Platform::Android
                         ? loaded && ev.url.find('#') != std::string::npos
                         : ev.kind == "link" || ev.kind == "other";
    if (tap && follow(ev.url)) return;
    if (!tap && ev.kind.empty()) page_.view()->stop();
  }

  // True when the link has left the page.
  bool follow(const std::string& url) {
    NewsLink link = readNewsLink(url, contactPage());
    if (link.followedKey) {
      currentKey_ = *link.followedKey;
      history_.push_back({*link.followedKey, shownFile_, titleText->text()});
    }
    if (link.articleId) fetch(*link.articleId);
    switch (link.address) {
      case NewsLink::Address::Pdf:
        page_.view()->stop();
        rt().timer(kPdfDelayMs, eng::guard(container, [target = link.target] { openInSystem(target); }), 1,
                   container);
        break;
      case NewsLink::Address::Contact:
        leaveFor(scene::kContact);
        return true;
      case NewsLink::Address::Browser:
        // The view never navigates on a tap, so no event of its own follows to be ignored.
        openInSystem(link.target);
        break;
      case NewsLink::Address::None:
        break;
    }
    return false;
  }

  void leaveFor(const char* to) {
    auto& trip = moduleState<Excursion>();
    if (!trip.oldPrevScene) trip.oldPrevScene = rt().scenes().previousName();
    trip.sceneToSave = to;
    gotoScene(to);
  }

  void fetch(const std::string& id) {
    std::erase_if(linkRequests_, [](const webService::Request& r) { return !r.pending(); });
    linkRequests_.push_back(webService::retrieveArticle(
        id, eng::guard(container, [this, id](const Json& data, bool) { linkedReply(id, data); })));
  }

  void linkedReply(const std::string& id, const Json& data) {
    if (!data.is_array()) return;
    const Json* record = recordOf(data, id);
    if (isInDepthArticle(id)) {
      if (!record) return;
      auto& vars = rt().scenes();
      vars.setVariable("trainingCourseTitle", recordText(record->value("title", Json())));
      vars.setVariable("trainingCourseID", id);
      leaveFor(scene::kCourseArticle);
      return;
    }
    const int number = nextPageNumber();
    if (!record || !page_.view()) return;
    std::string title = recordText(record->value("title", Json()));
    std::string file = writePage("article" + std::to_string(number) + ".html", title, *record);
    titleText->setText(title);
    currentKey_ = id;
    // Loaded in view: the page stays shown while the next one comes.
    page_.view()->request(file, "documents");
    shownFile_ = file;
    history_.push_back({id, file, title});
  }

  void goBack() {
    if (currentKey_ && ownId_ && *currentKey_ != *ownId_ && history_.size() > 1) {
      stepBack();
      return;
    }
    auto& vars = rt().scenes();
    const std::string prev = vars.previousName();
    if (prev == scene::kNews || prev == scene::kArchive) {
      vars.setVariable("newsScene", true);
      gotoScene(prev == scene::kArchive && archiveMark_ ? scene::kArchive : scene::kNews);
      changePage("news");
      return;
    }
    std::string to = moduleState<Excursion>().oldPrevScene.value_or(prev);
    gotoScene(to.empty() ? scene::kHome : to);
  }

  // One page back through the history. The browser's own history also holds
  // the fragment steps of every tap, so the page loads the entry's file itself.
  void stepBack() {
    history_.pop_back();
    const Entry& top = history_.back();
    if (top.file != shownFile_ && page_.view()) {
      page_.view()->request(top.file, "documents");
      shownFile_ = top.file;
    }
    titleText->setText(history_.size() == 1 ? titleValue_ : top.title);
  }

  std::string titleValue_;
  std::optional<std::string> ownId_, currentKey_;
  std::vector<Entry> history_;
  std::string shownFile_;
  bool archiveMark_ = false;
  LocalHtmlPage page_;
  PageOverlay overlay_;
  webService::Request request_;
  std::vector<webService::Request> linkRequests_;
};

ENG_REGISTER_SCENE(scene::kNewsArticle, NewsArticlePage);

}  // namespace
}  // namespace app
