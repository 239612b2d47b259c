// The news list, the news archive and the news article page on the headless
// backend with scripted server replies: paging by start, the "More" band,
// the cache that brings a list back at its scroll position, thumbnails, and
// the article page's links, back steps and late replies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app_fixture.hpp"
#include "engine/core/listView.hpp"
#include "engine/core/webview.hpp"
#include "shell/globals.hpp"
#include "articles/news.hpp"
#include "shell/pindleLib.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"

using namespace testing_app;
using eng::headless::ScriptedHttp;
using Json = nlohmann::json;
namespace scene = app::scene;
namespace fs = std::filesystem;

namespace {

// A PNG signature followed by plain text. The tests only look at where the download is stored and
// which image object appears, so no real picture is needed.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "picture";

// Takes the simulator's device description but clears the simulator flag, so the app runs as on a
// real device of the given platform.
eng::DeviceInfo phone(eng::Platform platform = eng::Platform::Desktop) {
  eng::DeviceInfo d = simulatorDevice();
  d.simulator = false;
  d.platform = platform;
  return d;
}

// n items numbered from first; every third has no thumbnail.
Json items(int first, int n) {
  // Ids are written as text, as the tests expect to find them in the scene variables. items(1, 6)
  // leaves out the images of 3 and 6, so it leads to four thumbnail downloads.
  Json list = Json::array();
  for (int i = first; i < first + n; ++i) {
    Json item = {{"id", std::to_string(i)}, {"title", "Item " + std::to_string(i)}};
    if (i % 3 != 0) item["images"] = {{"image_intro", "https://cdn.example/img/news-" + std::to_string(i) + ".png"}};
    list.push_back(item);
  }
  return list;
}

struct News {
  // Advances two seconds so the start-up is over before a test changes the scene.
  explicit News(eng::Platform platform = eng::Platform::Desktop) : b(phone(platform)) { b->advance(2000); }

  void go(const char* name) {
    app::gotoScene(name);
    b->frame();
  }
  // The page requests of a type ("news", "news-archive", "article"), in order.
  std::vector<std::string> requests(const std::string& type) {
    // The "&" after the type keeps "news" from matching "news-archive". Answered and cancelled
    // requests are included, so the result is the full history of that type.
    std::vector<std::string> out;
    for (auto& s : b->http().sent())
      if (s.req.url.find("type=" + type + "&") != std::string::npos) out.push_back(s.req.url);
    return out;
  }
  // Gives pointers into the backend's own records and not copies, so a test reads the answered and
  // cancelled marks as they now stand and can answer by id.
  std::vector<eng::headless::SentRequest*> downloads() {
    std::vector<eng::headless::SentRequest*> out;
    for (auto& s : b->http().sent())
      if (s.req.downloadTo) out.push_back(&s);
    return out;
  }
  // Answers the newest request of the type.
  void answer(const std::string& type, const Json& reply) { respond(type, ScriptedHttp::ok(reply.dump())); }
  // Searches from the newest request back and skips those already answered, so repeated calls work
  // towards older ones. If nothing matches, only the frame runs. It does not ask whether the
  // screen that sent the request is still there, which lets the tests deliver late replies.
  void respond(const std::string& type, const eng::HttpResponse& r) {
    auto& sent = b->http().sent();
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (!it->answered && it->req.url.find("type=" + type + "&") != std::string::npos) {
        b->http().respond(it->id, r);
        break;
      }
    b->frame();
  }
  void page(const std::string& type, const Json& list) { answer(type, {{"status", 1}, {"data", list}}); }
  // The server's way of saying the end is reached. It differs from a status of 1 with an empty
  // list, which still brings a "More" band.
  void noArticles(const std::string& type) { answer(type, {{"status", 0}, {"msg", "No articles"}}); }

  // Null while no list has been built. Fetch it again after a change of scene, since a list held
  // from before belongs to the old screen.
  std::shared_ptr<eng::ListView> list() {
    std::shared_ptr<eng::ListView> found;
    b->walk([&](const eng::ObjectPtr& o) {
      if (o->debugName == "newsList") found = std::static_pointer_cast<eng::ListView>(o);
    });
    return found;
  }
  // Scrolls to the end of the list and taps "More".
  bool more() {
    auto l = list();
    if (!l) return false;
    // Scroll positions run from 0 at the top down to a negative minimum at the end. The frame that
    // follows applies the new position before the text is looked for.
    l->setContentY(l->minContentY());
    b->frame();
    bool tapped = b->tapText("More");
    b->frame();
    return tapped;
  }
  size_t overlays() {
    size_t n = 0;
    b->walk([&](const eng::ObjectPtr& o) { n += o->debugName == "loadingOverlay"; }, false);
    return n;
  }
  // A spinner stands in a row whose thumbnail has an address but no picture yet.
  size_t spinners() {
    size_t n = 0;
    b->walk([&](const eng::ObjectPtr& o) { n += o->kind() == eng::Kind::Spinner; });
    return n;
  }
  // Calls the button's handler directly, so a cover that is still fading cannot take the touch.
  // The assertion leaves only this helper: a test goes on after a missing button, with the failure
  // recorded.
  void back() {
    auto button = pindleLib::back();
    ASSERT_TRUE(button);
    button->touchEnded(*button, false);
    b->frame();
  }
  // A variable that was never set reads as null.
  Json var(const char* key) { return b->runtime().scenes().getVariable(key); }
  // Folders are listed along with files, as paths relative to the documents folder.
  std::set<std::string> files() {
    std::set<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(b->documentsDir()))
      out.insert(fs::relative(e.path(), b->documentsDir()).string());
    return out;
  }

  // --- the article page ---
  std::shared_ptr<eng::WebView> view() {
    auto all = b->webViews();
    return all.empty() ? nullptr : all.back();
  }
  // The form in which the web view reports a page from the documents folder.
  std::string url(const std::string& name) { return "file://" + b->documentsDir() + "/" + name; }
  std::string file(const std::string& name) {
    std::ifstream in(b->documentsDir() + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool exists(const std::string& name) { return fs::exists(b->documentsDir() + "/" + name); }
  // The id is repeated in the intro, so the written page shows which record it was made from. The
  // result is a list because the server answers with one even for a single article.
  static Json article(const std::string& id, const std::string& title) {
    return Json::array({{{"id", id}, {"title", title}, {"intro", "<p>intro " + id + "</p>"}, {"full", "<p>full</p>"}}});
  }
  // From the news list's row of item 501 to its page, loaded.
  void openArticle(const char* from = scene::kNews) {
    go(from);
    page(from == scene::kNews ? "news" : "news-archive",
         Json::array({{{"id", "501"}, {"title", "Power lines"}}, {{"id", 502}, {"title", "Safe use"}}}));
    // Waits until the list's overlay has gone, as it would take the tap on the row.
    b->advance(1000);
    ASSERT_TRUE(b->tapText("Power lines"));
    b->frame();
    ASSERT_EQ(b.scene(), scene::kNewsArticle);
    // The record's title differs from the list's on purpose, so a test can tell which of them the
    // page uses.
    page("article", article("501", "Another title"));
    ASSERT_TRUE(view());
    // No real browser runs here, so the test itself has to report that the page has loaded.
    view()->report({url("article.html"), "loaded"});
    b->frame();
  }
  // A link reaches the app as the fragment of the current page's address. For "news:600" on
  // article.html, the report is that file's address followed by "#news:600".
  void tap(const std::string& link, const char* kind = "link") {
    view()->report({url(view()->file()) + "#" + link, kind});
    b->frame();
  }
  // Picks the text by its parent and not its content, so the title can be read without knowing it
  // beforehand.
  std::string title() {
    for (auto& t : b->findTexts(""))
      if (t->parent() && t->parent()->debugName == "header") return t->text();
    return {};
  }
  // A reference to the live record, so addresses opened later appear in it.
  std::vector<std::string>& opened() { return b->system().openedUrls; }

  Booted b;
};

}  // namespace

TEST(NewsRows, ReadFromARepliesDataAndBackFromTheCache) {
  // The entry that is not an object is dropped, which leaves four rows out of five. An item
  // without an id or with an odd title is kept.
  Json data = Json::parse(R"([
    {"id": 501, "title": "With a thumbnail", "images": {"image_intro": "https://cdn.example/a.png"}},
    {"id": "502", "images": {}},
    {"title": 7, "images": {"image_intro": 12}},
    "not an item",
    {"id": "503", "title": "No images"}])");
  auto rows = app::newsRows(data);
  ASSERT_EQ(rows.size(), 4u);
  // The id keeps the type it had in the reply: a number here, a text in the second row.
  EXPECT_EQ(rows[0].id, 501);
  EXPECT_EQ(rows[0].thumbnail, "https://cdn.example/a.png");
  EXPECT_EQ(rows[1].title, "");
  EXPECT_EQ(rows[1].thumbnail, "");
  // A numeric title is turned into text, while a numeric thumbnail address is ignored.
  EXPECT_EQ(rows[2].title, "7");
  EXPECT_TRUE(rows[2].id.is_null());
  EXPECT_EQ(rows[2].thumbnail, "") << "a thumbnail address that is not a text";
  // Rows go through the cache's JSON form and back, and must come out the same. Otherwise a
  // restored list would differ from the one that was left.
  auto again = app::newsRows(app::newsRowsJson(rows));
  ASSERT_EQ(again.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(again[i].id, rows[i].id);
    EXPECT_EQ(again[i].title, rows[i].title);
    EXPECT_EQ(again[i].thumbnail, rows[i].thumbnail);
  }
  // Data that is not a list gives no rows and no error.
  EXPECT_TRUE(app::newsRows(Json::object()).empty());
}

TEST(NewsLists, StartCountsTheRowsListedPlusOne) {
  struct Case {
    const char* scene;
    const char* type;
    std::vector<int> pages;  // items in each reply
    // One entry more than pages, because "More" is tapped after the last page as well. With
    // replies of 6 and 4 items, the second request starts at 7 and the third at 11. An empty first
    // page leads to start=1.
    std::vector<std::string> starts;
  } cases[] = {
      {scene::kNews, "news", {6, 6, 6}, {"", "&start=7", "&start=13", "&start=19"}},
      {scene::kArchive, "news-archive", {6, 6, 6}, {"", "&start=7", "&start=13", "&start=19"}},
      {scene::kNews, "news", {6, 4}, {"", "&start=7", "&start=11"}},
      {scene::kArchive, "news-archive", {0}, {"", "&start=1"}},
  };
  for (const auto& c : cases) {
    News n;
    n.go(c.scene);
    int listed = 0;
    for (int items : c.pages) {
      // The loop variable hides the helper of the same name, so the helper is reached through the
      // global scope.
      n.page(c.type, ::items(100 + listed, items));
      listed += items;
      n.b->advance(1000);  // the news list's overlay lingers, then fades
      ASSERT_EQ(n.overlays(), 0u) << c.scene;
      ASSERT_TRUE(n.list());
      EXPECT_EQ(n.list()->rowCount(), static_cast<size_t>(listed) + 1) << "the rows and the More band";
      ASSERT_TRUE(n.more()) << c.scene << " after " << listed;
    }
    auto sent = n.requests(c.type);
    ASSERT_EQ(sent.size(), c.starts.size()) << c.scene;
    // Comparing the end of the address also shows that the first request has no start parameter at
    // all.
    for (size_t i = 0; i < sent.size(); ++i)
      EXPECT_TRUE(sent[i].ends_with("type=" + std::string(c.type) + "&limit=6" + c.starts[i])) << sent[i];
  }
}

TEST(NewsLists, OverlaysAndTheMoreBandAtTheEnd) {
  {
    News n;  // the news list covers the screen for every page and a moment after each reply
    n.go(scene::kNews);
    EXPECT_EQ(n.overlays(), 1u);
    n.page("news", items(1, 6));
    // The reply is in, but the cover is still up after 300 ms, so the tap below must not open the
    // article.
    n.b->advance(300);
    EXPECT_EQ(n.overlays(), 1u);
    n.b->tapText("Item 1");
    EXPECT_EQ(n.b.scene(), scene::kNews) << "the overlay takes the touch";
    // Makes a full second since the reply, by which time the cover has gone.
    n.b->advance(700);
    EXPECT_EQ(n.overlays(), 0u);
    ASSERT_TRUE(n.more());
    EXPECT_EQ(n.overlays(), 1u);
    n.noArticles("news");
    n.b->advance(1000);
    EXPECT_EQ(n.overlays(), 0u);
    // There were seven rows with the band. The reply without articles takes away the band alone.
    EXPECT_EQ(n.list()->rowCount(), 6u) << "the rows stay, the band goes";
    EXPECT_FALSE(n.more());
    // The first page and the one that found no more. The failed tap added no third.
    EXPECT_EQ(n.requests("news").size(), 2u);
  }
  {
    News n;  // the archive covers it once, while its first page comes
    n.go(scene::kArchive);
    EXPECT_EQ(n.overlays(), 1u);
    n.page("news-archive", items(1, 6));
    n.b->advance(450);
    EXPECT_EQ(n.overlays(), 0u);
    ASSERT_TRUE(n.more());
    // Unlike the news list, the archive stays open to touches while a further page loads.
    EXPECT_EQ(n.overlays(), 0u);
  }
  {
    News n;  // no articles at all: no rows and no band
    n.go(scene::kNews);
    n.noArticles("news");
    n.b->advance(1000);
    // Without a first page the list object is never made, so code that looks for it has to allow
    // for null.
    EXPECT_FALSE(n.list());
    EXPECT_EQ(n.overlays(), 0u);
  }
  {
    News n;  // no usable reply: the cover goes, and "More" can be tried again
    n.go(scene::kArchive);
    n.page("news-archive", items(1, 6));
    n.b->advance(450);
    ASSERT_TRUE(n.more());
    n.respond("news-archive", ScriptedHttp::networkError());
    n.b->advance(450);
    // Six items and the band. A network error is not the end of the list, so the band has to stay
    // for another try.
    EXPECT_EQ(n.list()->rowCount(), 7u);
    ASSERT_TRUE(n.more());
    EXPECT_EQ(n.requests("news-archive").size(), 3u);
  }
}

TEST(NewsLists, MoreWhilePendingLoadsThePageOnce) {
  // The two lists need the same guard for different reasons. The news list is covered while a page
  // loads, but the archive is not, so there the page itself has to ignore the repeated taps.
  for (auto [name, type] : {std::pair{scene::kNews, "news"}, {scene::kArchive, "news-archive"}}) {
    News n;
    n.go(name);
    n.page(type, items(1, 6));
    n.b->advance(1000);
    ASSERT_TRUE(n.more());
    // The results are ignored on purpose: whether the tap lands does not matter, only that no
    // further request goes out.
    n.more();
    n.more();
    EXPECT_EQ(n.requests(type).size(), 2u) << name;
    n.page(type, items(7, 6));
    n.b->advance(1000);
    // Twelve items and one band. A page added twice would give nineteen.
    EXPECT_EQ(n.list()->rowCount(), 13u) << name;
  }
}

TEST(NewsLists, BackFromAnArticleRestoresTheListWithoutARequest) {
  News n;
  n.go(scene::kNews);
  n.page("news", items(1, 6));
  n.b->advance(1000);
  n.go(scene::kArchive);  // leaving the news list fills the cache; the archive replaces it
  n.page("news-archive", items(201, 6));
  n.b->advance(450);
  ASSERT_TRUE(n.more());
  n.page("news-archive", items(207, 6));
  auto list = n.list();
  // Scrolls away from the top, so that the restored position cannot be mistaken for that of a
  // fresh list.
  list->scrollToRow(6);
  n.b->frame();
  const double at = list->contentY();
  ASSERT_LT(at, 0);
  ASSERT_TRUE(n.b->tapText("Item 208"));
  n.b->frame();
  ASSERT_EQ(n.b.scene(), scene::kNewsArticle);
  EXPECT_EQ(n.var("isArchive"), true);
  EXPECT_EQ(n.var("articleTitle"), "Item 208");
  EXPECT_EQ(n.var("articleID"), "208");
  // The cache holds the items of both pages without the band, which is not part of the data.
  EXPECT_EQ(n.var("lastNewsData").size(), 12u);

  // Counted after the article request has gone out, so whatever follows is caused by going back.
  const size_t sentBefore = n.b->http().sent().size();
  n.back();
  EXPECT_EQ(n.b.scene(), scene::kArchive);
  n.b->advance(450);  // the covers of the page and of the list fade out
  EXPECT_EQ(n.overlays(), 0u);
  ASSERT_TRUE(n.list());
  EXPECT_EQ(n.list()->rowCount(), 13u);
  EXPECT_DOUBLE_EQ(n.list()->contentY(), at);
  EXPECT_EQ(n.var("newsScene"), false) << "the flag is consumed";
  // Still the two page requests from before the article was opened, so the rows came from the
  // cache.
  EXPECT_EQ(n.requests("news-archive").size(), 2u);
  EXPECT_EQ(n.requests("news").size(), 1u);
  // Only the article request and thumbnails went out.
  for (size_t i = sentBefore; i < n.b->http().sent().size(); ++i)
    EXPECT_TRUE(n.b->http().sent()[i].req.downloadTo) << n.b->http().sent()[i].req.url;
  ASSERT_TRUE(n.more());
  // The start is worked out from the restored rows: twelve listed, so the next is 13.
  EXPECT_TRUE(n.requests("news-archive").back().ends_with("&start=13"));

  // The end reached, then an article and back: the rows with a new band.
  n.noArticles("news-archive");
  ASSERT_FALSE(n.more());
  ASSERT_TRUE(n.b->tapText("Item 212"));
  n.b->frame();
  n.back();
  // The cache does not remember that the end was reached. The band is back, and a tap on it would
  // simply ask again.
  EXPECT_EQ(n.list()->rowCount(), 13u);
  n.b->advance(450);

  // Every other way in starts from the first page at the top.
  n.b->tapImage("IMG/ToolsScene/back.png");
  n.b->frame();
  EXPECT_EQ(n.b.scene(), scene::kNews);
  // The cache now belongs to the archive, so the news list is empty until its new first page is
  // answered.
  EXPECT_FALSE(n.list());
  EXPECT_EQ(n.requests("news").size(), 2u);
  EXPECT_TRUE(n.requests("news").back().ends_with("&limit=6"));
}

TEST(NewsLists, ThumbnailsAreDownloadedOnceIntoTheirFolderOnly) {
  News n;
  // Files present after the boot are noted so that only new ones are judged below.
  const auto before = n.files();
  n.go(scene::kNews);
  Json list = Json::parse(R"([
    {"id": "1", "title": "First", "images": {"image_intro": "https://cdn.example/a/shared.png"}},
    {"id": "2", "title": "Second", "images": {"image_intro": "https://other.example/b/shared.png"}},
    {"id": "3", "title": "Escape", "images": {"image_intro": "https://cdn.example/x/..%2F..%2FsavedData.json"}},
    {"id": "4", "title": "Dots", "images": {"image_intro": "https://cdn.example/x/.."}},
    {"id": "5", "title": "Local", "images": {"image_intro": "file:///etc/passwd"}},
    {"id": "6", "title": "Built in"}])");
  n.page("news", list);
  n.b->advance(1000);
  EXPECT_EQ(n.b->findImages("IMG/Icons/oskra.jpg").size(), 1u);
  // Every item with an address starts with a spinner, including those that will never be
  // downloaded. The sixth has no address and shows the built-in picture at once.
  EXPECT_EQ(n.spinners(), 5u);
  // Answers every download with the same bytes, so the file's name and place are all that can
  // differ.
  for (auto* d : n.downloads()) n.b->http().respond(d->id, ScriptedHttp::ok(kPng));
  n.b->frame();
  EXPECT_EQ(n.b->findImages("imageCache/shared.png").size(), 2u) << "two addresses, one file";
  // Three of the five spinners go: the two rows that share a file, and the item whose name holds
  // encoded slashes. That name is used as it stands and not decoded, so its file stays in the
  // cache folder, as the next check shows.
  EXPECT_EQ(n.spinners(), 2u) << "names without a file name, and an address that is not the web's";
  for (auto& f : n.files())
    if (!before.count(f)) EXPECT_TRUE(f.starts_with("imageCache")) << f;

  // Cached: shown at once, no spinner, no download.
  const size_t downloads = n.downloads().size();
  ASSERT_TRUE(n.b->tapText("First"));
  n.b->frame();
  n.back();
  EXPECT_EQ(n.b.scene(), scene::kNews);
  EXPECT_EQ(n.b->findImages("imageCache/shared.png").size(), 2u);
  EXPECT_EQ(n.spinners(), 2u);
  // Coming back starts no download for the two unusable addresses either.
  EXPECT_EQ(n.downloads().size(), downloads);
}

TEST(NewsLists, LeavingAListCancelsItsThumbnailDownloads) {
  for (const char* list : {scene::kNews, scene::kArchive}) {
    News n;
    n.go(list);
    n.page(list == scene::kNews ? "news" : "news-archive", items(1, 6));
    n.b->advance(1000);
    // Counts the downloads that are still running, neither cancelled nor answered.
    auto open = [&] {
      size_t k = 0;
      for (auto* d : n.downloads()) k += !d->cancelled && !d->answered;
      return k;
    };
    // Four of the six items have a thumbnail, as 3 and 6 go without.
    ASSERT_EQ(open(), 4u) << list;
    // One download is finished first, to show that leaving cancels only those still running.
    n.b->http().respond(n.downloads()[0]->id, ScriptedHttp::ok(kPng));
    n.b->frame();
    ASSERT_EQ(open(), 3u);
    n.go(scene::kHome);
    EXPECT_EQ(open(), 0u) << list << ": every download still running ends with its screen";
    EXPECT_FALSE(n.downloads()[0]->cancelled) << "the finished one was not touched";
    // A cancelled download must not leave its partial file in the documents folder.
    for (auto& f : n.files()) EXPECT_FALSE(f.ends_with(".part")) << f;
  }
}

TEST(NewsLists, ARepliesAfterLeavingChangeNothing) {
  News n;
  n.go(scene::kNews);
  n.go(scene::kHome);
  // The cover outlives the list that raised it for the length of its fade.
  EXPECT_EQ(n.overlays(), 1u) << "fading";
  n.b->advance(450);
  EXPECT_EQ(n.overlays(), 0u);
  // This reply arrives after the list has gone. It must neither build rows nor fill the cache.
  n.page("news", items(1, 6));
  EXPECT_TRUE(n.var("lastNewsData").is_null()) << "no rows for a list that is gone";

  n.go(scene::kArchive);
  n.page("news-archive", items(1, 6));
  n.b->advance(450);
  ASSERT_TRUE(n.more());
  ASSERT_EQ(n.requests("news-archive").size(), 2u);
  n.go(scene::kHome);
  n.page("news-archive", items(7, 6));
  // The six rows stored on leaving. Had the late second page been added, there would be twelve.
  EXPECT_EQ(n.var("lastNewsData").size(), 6u);
}

TEST(NewsArticle, WrittenShownAndBackToTheList) {
  News n;
  n.openArticle();
  EXPECT_TRUE(n.requests("article").back().ends_with("type=article&id=501"));
  std::string doc = n.file("article.html");
  EXPECT_NE(doc.find("<br />Power lines</div>"), std::string::npos) << "the list's title, not the record's";
  EXPECT_NE(doc.find("<p>intro 501</p><p>full</p>"), std::string::npos);
  // The first article and the linked ones are laid out with different widths, as the check on the
  // second file shows.
  EXPECT_NE(doc.find("width: 65%"), std::string::npos);
  EXPECT_TRUE(n.view()->options().fileAccess);
  EXPECT_FALSE(n.view()->options().inlineMedia);
  EXPECT_TRUE(n.view()->isVisible);
  EXPECT_EQ(n.title(), "Power lines");
  n.b->advance(450);
  EXPECT_EQ(n.overlays(), 0u);

  // Two articles loaded in place, then back through them.
  n.tap("news:600");
  n.page("article", News::article("600", "Six hundred"));
  EXPECT_EQ(n.view()->file(), "article2.html");
  EXPECT_TRUE(n.view()->isVisible) << "not hidden while the next page loads";
  EXPECT_NE(n.file("article2.html").find("width: 66.66%; padding-left: 0px; padding-right: 20px;"), std::string::npos);
  EXPECT_EQ(n.title(), "Six hundred");
  // Traces the numbering of the files. The first article is article.html and 600 becomes
  // article2.html. The reply without articles for 601 is not counted. The one for 602 holds
  // another record, so it uses up number 3 but writes nothing. Article 603 therefore becomes
  // article4.html.
  n.tap("news:601");
  n.answer("article", {{"status", 0}, {"msg", "No articles"}});
  n.tap("news:602");
  n.page("article", News::article("999", "Another record"));  // a list without the one asked for
  n.tap("news:603");
  n.page("article", News::article("603", "Six hundred and three"));
  EXPECT_EQ(n.view()->file(), "article4.html") << "each list counts, a no-articles reply does not";
  EXPECT_FALSE(n.exists("article3.html"));

  // Steps straight from the fourth file to the second, since the two failed links left no entry.
  // The title has to follow the page.
  n.back();
  EXPECT_EQ(n.view()->file(), "article2.html");
  EXPECT_EQ(n.title(), "Six hundred");
  // The load caused by the step back is reported, as a browser would do, before the next step is
  // taken.
  n.view()->report({n.url("article2.html"), "loaded"});
  n.b->frame();
  n.back();
  EXPECT_EQ(n.view()->file(), "article.html");
  EXPECT_EQ(n.title(), "Power lines");
  // No page is left to step back to, so the next back leaves the screen.
  EXPECT_EQ(n.view()->backCount(), 0);
  n.back();
  EXPECT_EQ(n.b.scene(), scene::kNews);
  EXPECT_EQ(n.requests("news").size(), 1u) << "restored from the cache";
  // The two items and the band.
  EXPECT_EQ(n.list()->rowCount(), 3u);
}

TEST(NewsArticle, EachLinkFormDoesItsOneThing) {
  struct Case {
    std::string link;
    // The first list is expected as soon as the link is tapped, the second only after the delay
    // for a PDF. For the events link the expected address is cut at its "#".
    std::vector<std::string> openedAtOnce, openedLater;
    // How many times the page's own loading was stopped. Only the PDF links that open do so.
    int stops;
    bool backStays;  // an "http:" link left an entry to step back over
    const char* scene = scene::kNewsArticle;
  } cases[] = {
      {"http://www.oskra.example/docs/a.pdf", {}, {"http://www.oskra.example/docs/a.pdf"}, 1, true},
      {"https://www.oskra.example/docs/a.pdf", {}, {"https://www.oskra.example/docs/a.pdf"}, 1, false},
      // Nothing but a web address reaches the system, whatever it holds.
      {"file:///usr/bin/xterm?x.pdf", {}, {}, 0, false},
      {"smb://host/share/a.pdf", {}, {}, 0, false},
      {"made-up:a.pdf", {}, {}, 0, false},
      {"file:///usr/bin/xterm?http://www.oskra.example/", {}, {}, 0, false},
      {"https://www.oskra.example/contact-us/oskra.html", {}, {}, 0, false, scene::kContact},
      {"http://www.oskra.example/contact-us/oskra.html", {"http://www.oskra.example/contact-us/oskra.html"}, {}, 0, true},
      {"https://www.oskra.example/events#autumn", {"https://www.oskra.example/events"}, {}, 0, false},
      {"http://www.oskra.example/news", {"http://www.oskra.example/news"}, {}, 0, true},
      {"mailto:office@oskra.example", {}, {}, 0, false},
      {"tel:+441234", {}, {}, 0, false},
      {"menu:TR", {}, {}, 0, false},
      {"page:TROP", {}, {}, 0, false},
      {"", {}, {}, 0, false},
  };
  for (const auto& c : cases) {
    News n;
    n.openArticle();
    // None of these links may send a request of the app's own, so the number has to stay the same.
    const size_t sent = n.b->http().sent().size();
    n.tap(c.link);
    EXPECT_EQ(n.b.scene(), c.scene) << c.link;
    EXPECT_EQ(n.opened(), c.openedAtOnce) << c.link;
    EXPECT_EQ(n.b->http().sent().size(), sent) << c.link;
    // The contact link has left the article page, so there is no web view left to check.
    if (n.b.scene() != scene::kNewsArticle) continue;
    EXPECT_EQ(n.view()->stopCount(), c.stops) << c.link;
    // The two steps, 130 ms and then 70 ms, lie on either side of the 150 ms delay.
    n.b->advance(130);
    EXPECT_EQ(n.opened(), c.openedAtOnce) << c.link << ": a PDF waits 150 ms";
    n.b->advance(70);
    auto all = c.openedAtOnce;
    all.insert(all.end(), c.openedLater.begin(), c.openedLater.end());
    // Checked as a whole list, so an address opened twice or out of order would fail.
    EXPECT_EQ(n.opened(), all) << c.link;
    // The next tap counts as usual.
    n.tap("news:700");
    // One request from opening the page and one from this tap, so the link before it has not left
    // the page deaf to taps.
    EXPECT_EQ(n.requests("article").size(), 2u) << c.link;
    n.back();
    // Where an entry was left, the first back only steps over it and the article page stays.
    // Otherwise the same press returns to the list.
    EXPECT_EQ(n.b.scene(), c.backStays ? scene::kNewsArticle : scene::kNews) << c.link;
  }
}

TEST(NewsArticle, InDepthArticlesAndTheContactPageAreExcursions) {
  News n;
  n.openArticle();
  n.tap("news:17");
  n.page("article", News::article("17", "Instructor Accreditation"));
  // The reply for this item leads to the course article screen and is not shown in place, so no
  // second file is written.
  EXPECT_EQ(n.b.scene(), scene::kCourseArticle);
  EXPECT_EQ(n.var("trainingCourseID"), "17");
  EXPECT_EQ(n.var("trainingCourseTitle"), "Instructor Accreditation");
  EXPECT_FALSE(n.exists("article2.html"));

  // The article page's back: this page again, from its item; then the contact page.
  n.go(scene::kNewsArticle);
  n.page("article", News::article("501", "Power lines"));
  EXPECT_EQ(n.view()->file(), "article.html");
  n.view()->report({n.url("article.html"), "loaded"});
  n.b->frame();
  n.tap("https://www.oskra.example/contact-us/oskra.html");
  EXPECT_EQ(n.b.scene(), scene::kContact);
  n.back();  // the contact page's own back
  ASSERT_EQ(n.b.scene(), scene::kNewsArticle);
  n.page("article", News::article("501", "Power lines"));
  n.back();
  // The page remembers the list it was opened from, through both excursions. Taking the last
  // screen instead would send the user back to the contact page.
  EXPECT_EQ(n.b.scene(), scene::kNews) << "the list, never an excursion's screen";
  EXPECT_EQ(n.requests("news").size(), 2u) << "built fresh";

  // Opened from a list again, the old return is forgotten.
  n.go(scene::kArchive);
  n.page("news-archive", Json::array({{{"id", "501"}, {"title", "Power lines"}}}));
  n.b->advance(450);
  ASSERT_TRUE(n.b->tapText("Power lines"));
  n.b->frame();
  ASSERT_EQ(n.b.scene(), scene::kNewsArticle);
  n.page("article", News::article("501", "Power lines"));
  n.view()->report({n.url("article.html"), "loaded"});
  n.b->frame();
  n.tap("news:17");
  n.page("article", News::article("17", "Instructor Accreditation"));
  ASSERT_EQ(n.b.scene(), scene::kCourseArticle);
  n.go(scene::kNewsArticle);
  // The page's own request is still unanswered here, so back has to work without a loaded article.
  n.back();
  EXPECT_EQ(n.b.scene(), scene::kArchive);
}

TEST(NewsArticle, LateRepliesAndTimersDoNothing) {
  {
    News n;  // the page's own article after it was left
    n.go(scene::kNews);
    n.page("news", items(1, 3));
    n.b->advance(1000);
    ASSERT_TRUE(n.b->tapText("Item 1"));
    n.b->frame();
    // Leaves while the article request is still open. The reply then comes for a page that no
    // longer exists and must not write its file.
    n.back();
    n.page("article", News::article("1", "Item 1"));
    EXPECT_FALSE(n.exists("article.html"));
    n.b->advance(450);
    EXPECT_EQ(n.overlays(), 0u);
  }
  {
    News n;  // a linked article, in depth or not, after the page was left
    n.openArticle();
    // Two links are tapped without a reply in between, so both requests are open when the page is
    // left.
    n.tap("news:17");
    n.tap("news:600");
    n.back();
    // The last two requests sent are those for 17 and 600, in that order. Going back adds none, as
    // the list comes from the cache and its items have no thumbnails. The first reply would change
    // the scene and the second would write a file, so both effects are checked.
    for (int i = 0; i < 2; ++i) n.b->http().respond(n.b->http().sent()[n.b->http().sent().size() - 2 + i].id,
                                                    ScriptedHttp::ok(Json{{"data", News::article(i ? "600" : "17", "x")}}.dump()));
    n.b->frame();
    EXPECT_EQ(n.b.scene(), scene::kNews);
    EXPECT_FALSE(n.exists("article2.html"));
  }
  {
    News n;  // a PDF whose page was left before it opened
    n.openArticle();
    n.tap("https://www.oskra.example/docs/a.pdf");
    // Leaves after 100 ms, before the PDF's delay has run out. The wait that follows is long
    // enough for the timer to have fired.
    n.b->advance(100);
    n.back();
    n.b->advance(500);
    EXPECT_TRUE(n.opened().empty());
  }
  {
    News n;  // no article to show: the cover goes, no web view
    n.go(scene::kNews);
    n.page("news", items(1, 3));
    n.b->advance(1000);
    ASSERT_TRUE(n.b->tapText("Item 2"));
    n.b->frame();
    // The reply is well formed but holds a different id, so it counts as having no article to
    // show.
    n.page("article", News::article("9", "Another"));
    n.b->advance(450);
    EXPECT_FALSE(n.view());
    EXPECT_EQ(n.overlays(), 0u);
  }
}

TEST(NewsArticle, OnAndroidALoadWithALinkIsTheTapAndThePagesOwnLoadsAreNot) {
  News n(eng::Platform::Android);
  n.openArticle();
  EXPECT_EQ(n.requests("article").size(), 1u) << "the page's own load reads as nothing";
  // On Android this kind of report is ignored, and the same link counts once it is reported as
  // loaded. Acting on both would request the article twice.
  n.tap("news:600", "link");
  EXPECT_EQ(n.requests("article").size(), 1u);
  n.tap("news:600", "loaded");
  n.page("article", News::article("600", "Six hundred"));
  // An address without a fragment is the page's own load and must not be taken for a tap.
  n.view()->report({n.url("article2.html"), "loaded"});
  n.b->frame();
  n.back();
  EXPECT_EQ(n.view()->file(), "article.html");
  n.view()->report({n.url("article.html"), "loaded"});  // the back step's own load
  n.b->frame();
  // The page's own article and the linked one. The step back and its load added nothing.
  EXPECT_EQ(n.requests("article").size(), 2u);
  n.tap("news:601", "loaded");
  // A real tap still works after the step back, so ignoring the page's own loads does not swallow
  // it.
  EXPECT_EQ(n.requests("article").size(), 3u);
}

// A long title wraps (or, a word too long to wrap, shrinks) clear of its
// row's arrow, on the archive as on the news list.
TEST(NewsLists, LongTitlesKeepClearOfTheArrow) {
  // One title has spaces to break at. The other is a single long word, which can only be made to
  // fit by shrinking.
  const std::string wrapping = "Lorry loader operators reminded to check outrigger pads before every lift",
                    unbroken = "www.oskra.example/guidance/outrigger-pads";
  for (const char* list : {scene::kNews, scene::kArchive}) {
    News n;
    n.go(list);
    n.page(list == scene::kNews ? "news" : "news-archive",
           Json::array({{{"id", "1"}, {"title", wrapping}}, {{"id", "2"}, {"title", unbroken}}}));
    n.b->advance(700);
    auto arrows = n.b->findImages("IMG/HomeScene/arrow.png");
    ASSERT_EQ(arrows.size(), 2u) << list;
    for (const std::string& title : {wrapping, unbroken}) {
      auto t = n.b->findText(title);
      ASSERT_TRUE(t) << list << " " << title;
      // Measures the text itself, because the object's bounds may be wider than what is drawn.
      double ink = n.b->runtime().services().text->measure(title, t->font, t->fontSize, t->wrapWidth).width;
      // The measured width is unscaled, so it is multiplied by the scale that shrinks an
      // unbreakable title. At least 6 units must remain before the arrow. The first row's arrow
      // serves for both rows, since only its horizontal position is used.
      EXPECT_LE(t->contentBounds().xMin + ink * t->xScale + 6, arrows[0]->contentBounds().xMin) << list << " " << title;
    }
  }
}
