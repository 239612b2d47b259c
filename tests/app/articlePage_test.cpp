// The article and FAQ pages on the headless backend: what they write, when
// their web view shows, the page stack and its back rules, and late replies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app_fixture.hpp"
#include "engine/core/webview.hpp"
#include "shell/globalHelpers.hpp"
#include "shell/pindleLib.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"

using namespace testing_app;
using eng::headless::ScriptedHttp;
using Json = nlohmann::json;

namespace {

eng::DeviceInfo phone() {
  eng::DeviceInfo d = simulatorDevice();
  d.simulator = false;  // link events are handled on a device only
  return d;
}

// Drives a page the way a user and the server would: open() sends the request, reply() answers it,
// loaded() lets the view report its page, tap() follows a link in it. The steps are separate so
// that a test can stop between them, for instance to leave the screen while a reply is still due.
struct Pages {
  Pages() : b(phone()) { b->advance(2000); }

  std::string file(const std::string& name) {
    std::ifstream in(b->documentsDir() + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool exists(const std::string& name) { return std::filesystem::exists(b->documentsDir() + "/" + name); }
  // The last view in the list, or null before a page has made one. loaded() and tap() use it
  // unchecked, so a reply must have created a view first.
  std::shared_ptr<eng::WebView> view() {
    auto all = b->webViews();
    return all.empty() ? nullptr : all.back();
  }
  std::string url(const std::string& name) { return "file://" + b->documentsDir() + "/" + name; }
  // The reply to the newest request.
  void reply(const Json& data) {
    // Goes to the newest request, so an earlier one has to be answered before the next is sent.
    // The frame afterwards lets the app act on the reply.
    b->http().respondLast(ScriptedHttp::ok(Json{{"status", 1}, {"data", data}}.dump()));
    b->frame();
  }
  // The full text names the id, so a test can tell from a file's content which article was written
  // to it.
  static Json article(const std::string& id, const std::string& title, const std::string& intro = "<p>x</p>") {
    return Json::array({{{"id", id}, {"title", title}, {"intro", intro}, {"full", "<p>full " + id + "</p>"}}});
  }
  // `from` is shown first so that it becomes the scene that back returns to. The two variables
  // must be set before the article scene is entered, as the page takes its id and title from them.
  // The request is left unanswered.
  void open(const std::string& id, const std::string& title, const char* from = app::scene::kInfo) {
    app::gotoScene(from);
    b->runtime().scenes().setVariable("trainingCourseID", id);
    b->runtime().scenes().setVariable("trainingCourseTitle", title);
    app::gotoScene(app::scene::kCourseArticle);
    b->frame();
  }
  void loaded(const std::string& name) {
    view()->report({url(name), "loaded"});
    b->frame();
  }
  // A link on an article page arrives as the page's own file address with the link after a "#",
  // such as ".../article.html#news:150".
  void tap(const std::string& link) {
    view()->report({url(view()->file()) + "#" + link, "link"});
    b->frame();
  }
  // The first text that sits directly in the group named "header", or empty text when there is
  // none.
  std::string title() {
    for (auto& t : b->findTexts(""))
      if (t->parent() && t->parent()->debugName == "header") return t->text();
    return {};
  }
  void back() {
    auto button = pindleLib::back();
    ASSERT_TRUE(button);
    button->touchEnded(*button, false);
    b->frame();
  }
  // Counts the loading overlays in the whole object tree, so that one left behind by a page that
  // is gone is found too.
  size_t overlays() {
    size_t n = 0;
    b->walk([&](const eng::ObjectPtr& o) { n += o->debugName == "loadingOverlay"; }, false);
    return n;
  }
  // The page stack from bottom to top, each entry as its file and title with a space between.
  std::vector<std::string> history() {
    std::vector<std::string> out;
    for (auto& e : b.g().pageHistory) out.push_back(e.link + " " + e.title);
    return out;
  }

  Booted b;
};

TEST(ArticlePage, FromAMenuThroughArticleLinksAndBack) {
  Pages p;
  p.open("17", "Instructor Accreditation");
  EXPECT_EQ(p.overlays(), 1u);
  // The reply's title differs from the one the menu passed on purpose: the header must keep the
  // menu's. The first page is written from the intro, the linked ones from the full text.
  p.reply(Pages::article("17", "Another title", "<p>Accredited <a href=\"NEWS:150\">x</a></p>"));
  EXPECT_NE(p.file("article.html").find("<p>Accredited <a href=\"NEWS:150\">x</a></p>"), std::string::npos);
  ASSERT_TRUE(p.view());
  EXPECT_EQ(p.view()->file(), "article.html");
  EXPECT_TRUE(p.view()->options().fileAccess);
  EXPECT_TRUE(p.view()->options().inlineMedia);
  EXPECT_FALSE(p.view()->isVisible) << "shown before it has loaded";
  EXPECT_EQ(p.title(), "Instructor Accreditation");
  EXPECT_EQ(p.history(), std::vector<std::string>{"article.html Instructor Accreditation"});
  p.loaded("article.html");
  EXPECT_TRUE(p.view()->isVisible);
  // Gives the overlay time to go away after the page has loaded.
  p.b->advance(500);
  EXPECT_EQ(p.overlays(), 0u);

  // A further article: written, loaded hidden, pushed.
  p.tap("news:150");
  EXPECT_EQ(p.overlays(), 1u);
  p.reply(Pages::article("150", "Why members join"));
  EXPECT_TRUE(p.exists("article2.html"));
  EXPECT_NE(p.file("article2.html").find("<p>full 150</p>"), std::string::npos);
  EXPECT_EQ(p.view()->file(), "article2.html");
  EXPECT_FALSE(p.view()->isVisible);
  // No menu title exists for a linked article, so the header takes the one in the reply.
  EXPECT_EQ(p.title(), "Why members join");
  p.loaded("article2.html");
  EXPECT_TRUE(p.view()->isVisible);
  // A reply without the record still counts: the next page is article4.
  p.tap("news:999");
  // The failed reply uses up number 3 without writing a file or pushing an entry. The stack is
  // then article, article2 and article4, which makes the three entries counted below.
  p.b->http().respondLast(ScriptedHttp::ok(R"({"status":0,"msg":"No articles"})"));
  p.b->frame();
  p.tap("news:46");
  p.reply(Pages::article("46", "Owners & Operators"));
  EXPECT_FALSE(p.exists("article3.html"));
  EXPECT_EQ(p.view()->file(), "article4.html");
  EXPECT_EQ(p.history().size(), 3u);

  p.back();
  EXPECT_EQ(p.view()->file(), "article2.html");
  EXPECT_EQ(p.title(), "Why members join");
  p.back();
  EXPECT_EQ(p.view()->file(), "article.html");
  EXPECT_EQ(p.title(), "Instructor Accreditation");
  // With one entry left, back leaves the page, and the stack and the remembered first scene are
  // both emptied.
  p.back();
  EXPECT_EQ(p.b.scene(), app::scene::kInfo);
  EXPECT_TRUE(p.history().empty());
  EXPECT_FALSE(p.b.g().initialPrevScene);
}

TEST(ArticlePage, ALinkLeavesAndTheLinkedScreensBackRebuildsTheTopPage) {
  Pages p;
  p.open("17", "Instructor Accreditation");
  p.reply(Pages::article("17", "t"));
  p.loaded("article.html");
  p.tap("news:150");
  p.reply(Pages::article("150", "Training news"));
  // Following an article link leaves the scene variable at the first article, so coming back to
  // this scene asks for 17 again and not for 150.
  EXPECT_EQ(p.b->runtime().scenes().getVariable("trainingCourseID"), "17");
  p.tap("menu:tr");
  EXPECT_EQ(p.b.scene(), app::scene::kTraining);
  // Two scenes are kept for the way back: the one the visit began from, and the article page as
  // the target of the linked screen's back.
  EXPECT_EQ(p.b.g().initialPrevScene, app::scene::kInfo);
  EXPECT_EQ(p.b.g().sceneToSave2, app::scene::kCourseArticle);
  p.b->advance(500);
  EXPECT_EQ(p.overlays(), 0u) << "an overlay outlived the page";

  app::gotoScene(app::scene::kCourseArticle);  // the linked screen's back
  p.b->frame();
  // The title is right before the reply is in, because it comes from the top entry of the stack.
  // The reply is for article 17, yet the view then shows article2, the page the user had left.
  EXPECT_EQ(p.title(), "Training news");
  p.reply(Pages::article("17", "t"));
  EXPECT_EQ(p.view()->file(), "article2.html");
  EXPECT_EQ(p.history().size(), 2u) << "nothing is pushed on re-entry";
  p.back();
  EXPECT_EQ(p.view()->file(), "article.html");
  p.back();
  // The scene before this one was the training screen; returning there would send the user round
  // in a circle.
  EXPECT_EQ(p.b.scene(), app::scene::kInfo) << "back at level 1 returns past the linked screen";
}

// After an excursion the page is built again: a later article must not take
// the file of an entry still on the stack, and a visit the bar ended must not
// steer the next visit's back.
TEST(ArticlePage, EntriesKeepTheirOwnPageAcrossBuildsAndTheBarEndsTheVisit) {
  Pages p;
  p.open("17", "Instructor Accreditation");
  p.reply(Pages::article("17", "t"));
  p.loaded("article.html");
  p.tap("news:150");
  p.reply(Pages::article("150", "Old one"));
  // Kept to compare with the page opened after the rebuild. If numbering began again at 2, article
  // 151 would overwrite this file and back would show 151 under the title "Old one".
  const std::string oldFile = p.view()->file();
  p.tap("menu:tr");
  app::gotoScene(app::scene::kCourseArticle);
  p.b->frame();
  p.reply(Pages::article("17", "t"));
  p.tap("news:151");
  p.reply(Pages::article("151", "New one"));
  EXPECT_NE(p.view()->file(), oldFile);
  p.back();
  EXPECT_EQ(p.title(), "Old one");
  EXPECT_EQ(p.view()->file(), oldFile);
  EXPECT_NE(p.file(oldFile).find("<p>full 150</p>"), std::string::npos) << "the entry shows another article";

  // This second excursion leaves the first visit's scene remembered. The bar button then ends the
  // visit, and must drop it, or back from article 20 would lead to the info screen instead of
  // home.
  p.tap("menu:tr");
  ASSERT_EQ(p.b.g().initialPrevScene, app::scene::kInfo);
  p.b->tapObject(testing_app::barButton("tools"));
  p.b->frame();
  ASSERT_EQ(p.b.scene(), app::scene::kTools);
  p.open("20", "Another visit", app::scene::kHome);
  p.reply(Pages::article("20", "t"));
  p.loaded("article.html");
  p.back();
  EXPECT_EQ(p.b.scene(), app::scene::kHome) << "back led to the earlier visit's screen";
}

TEST(ArticlePage, TheLoginPopupHidesTheViewUntilItCloses) {
  Pages p;
  p.open("17", "t");
  p.reply(Pages::article("17", "t"));
  p.loaded("article.html");
  // Written in capitals here and in small letters in other tests: links are matched in either
  // case. This one opens the login popup over the page, so the scene stays the same and the view
  // is hidden by a flag until the popup is cancelled.
  p.tap("MENU:MEMA");
  EXPECT_EQ(p.b.scene(), app::scene::kCourseArticle);
  EXPECT_TRUE(p.b.g().webViewInvisible);
  EXPECT_FALSE(p.view()->isVisible);
  ASSERT_TRUE(p.b->tapImage("IMG/HomeScene/cancelButton.png"));
  p.b->frame();
  EXPECT_FALSE(p.b.g().webViewInvisible);
  EXPECT_TRUE(p.view()->isVisible);
}

TEST(ArticlePage, LateRepliesWriteNothingAndNoOverlayStays) {
  Pages p;
  p.open("17", "t");
  app::gotoScene(app::scene::kInfo);
  // The screen is already gone when this answer comes. Its completion must not write the file or
  // bring the overlay back.
  p.reply(Pages::article("17", "t"));
  EXPECT_FALSE(p.exists("article.html"));
  p.b->advance(500);
  EXPECT_EQ(p.overlays(), 0u);

  p.open("17", "t");
  p.reply(Pages::article("17", "t"));
  p.loaded("article.html");
  // The same for a linked article: the page is left between the tap and the reply.
  p.tap("news:150");
  app::gotoScene(app::scene::kInfo);
  p.reply(Pages::article("150", "late"));
  EXPECT_FALSE(p.exists("article2.html"));
  p.b->advance(500);
  EXPECT_EQ(p.overlays(), 0u);
}

TEST(ArticlePage, ALeadingZeroFindsTheRecordButNoPatch) {
  Pages p;
  const std::string blank = "<a href=\"x\" target=\"_blank\">y</a>";
  p.open("0201", "t");
  // The record's id "201" is accepted for the requested "0201", but the change that removes the
  // "_blank" target goes by the id as requested. The same text therefore stays whole here and
  // loses its target in the second half, where "201" is asked for.
  p.reply(Pages::article("201", "t", blank));
  EXPECT_NE(p.file("article.html").find(blank), std::string::npos);
  p.open("201", "t");
  p.reply(Pages::article("201", "t", blank));
  EXPECT_EQ(p.file("article.html").find("_blank"), std::string::npos);
}

// The FAQ page on the same driver, with a reply whose one record holds a menu link.
struct Faq : Pages {
  void openFaq(const char* from = app::scene::kContact) {
    app::gotoScene(from);
    app::gotoScene(app::scene::kFaqs);
    b->frame();
    reply(Json::array({{{"content", "<p><a href=\"MENU:TR\">t</a></p>"}}}));
  }
  void openAndLoad() {
    openFaq();
    loaded("faqs.html");
    b->advance(500);
  }
  // The FAQ page gets the bare link as the address, without the file name and "#" that tap() puts
  // before it.
  void tapFaq(const std::string& link) {
    view()->report({link, "link"});
    b->frame();
  }
};

TEST(FaqPage, PushesItsPageOnEveryVisitAndBackWalksTheStack) {
  Faq p;
  p.openFaq();
  EXPECT_NE(p.file("faqs.html").find("<div style=\"margin: 1rem 2.5rem;\"><p><a href=\"MENU:TR\">t</a></p></div>"),
            std::string::npos);
  EXPECT_EQ(p.view()->file(), "faqs.html");
  EXPECT_FALSE(p.view()->options().inlineMedia);
  EXPECT_EQ(p.history(), std::vector<std::string>{"faqs.html FAQs"});
  p.loaded("faqs.html");
  EXPECT_TRUE(p.view()->isVisible);

  p.tapFaq("menu:TR");
  EXPECT_EQ(p.b.scene(), app::scene::kTraining);
  EXPECT_EQ(p.b.g().sceneToSave2, app::scene::kFaqs);
  app::gotoScene(app::scene::kFaqs);
  p.b->frame();
  // Even an empty list counts as a page. Unlike the article page, the FAQ page pushes itself again
  // on re-entry, so the stack now holds two entries.
  p.reply(Json::array());
  EXPECT_EQ(p.history().size(), 2u);
  // An article link: the FAQ form of the numbered page.
  p.tapFaq("NEWS:150");
  p.reply(Pages::article("150", "Course dates"));
  // The number counts article pages in this build and not stack entries: two FAQ entries are below
  // it, and it is still page 2.
  EXPECT_EQ(p.view()->file(), "article2.html");
  EXPECT_EQ(p.file("article2.html").find("<script>"), std::string::npos);
  EXPECT_EQ(p.history().size(), 3u);
  p.back();
  EXPECT_EQ(p.view()->file(), "faqs.html");
  EXPECT_EQ(p.title(), "FAQs");
  // The next two steps pass through both FAQ entries, so the file stays the same once before back
  // leaves for the contact screen.
  p.back();
  EXPECT_EQ(p.view()->file(), "faqs.html");
  p.back();
  EXPECT_EQ(p.b.scene(), app::scene::kContact);
  EXPECT_TRUE(p.history().empty());
}

TEST(FaqPage, SettingsEmptiesTheHistoryAndWebAddresses) {
  Faq p;
  // Set by hand to see that settings empties the page stack but leaves this value alone.
  p.b.g().initialPrevScene = app::scene::kNews;
  p.openAndLoad();
  ASSERT_TRUE(p.b->tapImage("IMG/HomeScene/settingButton.png"));
  p.b->frame();
  EXPECT_EQ(p.b.scene(), app::scene::kSettings);
  EXPECT_TRUE(p.history().empty());
  EXPECT_EQ(p.b.g().initialPrevScene, app::scene::kNews);

  p.openFaq();
  p.tapFaq("http://www.oskra.example/Operator-Training/Course-Dates.html");
  p.tapFaq("https://www.oskra.example/contact-us/oskra.html");
  EXPECT_EQ(p.b->system().openedUrls,
            (std::vector<std::string>{"http://www.oskra.example/Operator-Training/Course-Dates.html",
                                      "https://www.oskra.example/contact-us/oskra.html"}));
  // This address is turned into the app's own contact screen, while the https one in small letters
  // above was handed to the system.
  p.tapFaq("http://WWW.oskra.example/contact-us/OSKRA.html");
  EXPECT_EQ(p.b.scene(), app::scene::kContact);
  EXPECT_EQ(p.b.g().initialPrevScene, app::scene::kContact) << "set to the previous scene even when set";
}

}  // namespace

namespace {

TEST(ArticlePage, LongTitlesFitTheHeader) {
  Pages p;
  const std::string longTitle = "Training and the association's links, and some more words";
  p.open("17", longTitle);
  std::shared_ptr<eng::Text> title;
  // The same text object is held through the whole test, since the header reuses it when a linked
  // article changes the title.
  for (auto& t : p.b->findTexts(longTitle)) title = t;
  ASSERT_TRUE(title);
  EXPECT_LE(title->contentBounds().width(), 200.0);
  EXPECT_LT(title->xScale, 0.5);
  const double size = title->fontSize;
  p.reply(Pages::article("17", "t"));
  p.loaded("article.html");
  p.tap("news:150");
  p.reply(Pages::article("150", longTitle + " again"));
  p.b->frame();
  // The two titles are fitted in different ways: the first by a smaller scale, the later one by a
  // smaller font at the base scale of 0.5. Both must stay within 200 wide.
  EXPECT_EQ(title->xScale, 0.5) << "back at the base scale";
  EXPECT_LT(title->fontSize, size);
  EXPECT_LE(title->contentBounds().width(), 200.0);
}

}  // namespace
