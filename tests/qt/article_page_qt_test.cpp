// The article and FAQ pages on the desktop backend: the stand-in server's
// article in a real web view, taps that reach the router once each, a page
// that cannot read the saved data, and pictures on three screen shapes; the
// same for the news list, the archive and the news article page.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cmath>
#include <functional>
#include <memory>

#include "app.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/webview.hpp"
#include "engine/qt/window.hpp"
#include "globals.hpp"
#include "qt_fixture.hpp"
#include "sceneNames.hpp"
#include "settings.hpp"
#include "skeleton.hpp"
#include "standin.hpp"

namespace {

using namespace eng;

struct Desktop {
  standin::Server server{{.fixturesDir = STANDIN_FIXTURES, .checkConstant = app::Settings{}.checkConstant}};
  qt_testing::QtStage st;
  qt::StageWindow window{*st.backend};
  std::unique_ptr<app::App> a;
  std::vector<std::string> links;  // link events that reached the page's router

  Desktop(int w, int h) : st(w, h, /*simulator=*/false) {
    server.start(0);
    window.resize(w, h);
    a = std::make_unique<app::App>(st.rt());
    a->globals().settings.serverBase = server.baseUrl();
    a->start();
    window.show();
    st.backend->advance(2000);  // past the splash
  }
  ~Desktop() { a.reset(); }

  bool until(const std::function<bool()>& done, int ms = 15000) { return st.until(done, ms); }
  void settle(int ms) { st.settle(ms); }
  std::shared_ptr<WebView> view() {
    auto all = objectsOfKind<WebView>(st.rt().stagePtr(), Kind::WebView);
    return all.empty() ? nullptr : all.back();
  }
  qt::NativeWebView* native() { return view() ? st.backend->webViews().nativeOf(view().get()) : nullptr; }
  // Shows a page and waits until its web view shows a loaded page; the
  // page's own listener is wrapped so every link event is counted.
  bool openAndWait(const std::function<void()>& open) {
    open();
    if (!until([&] { return view() && view()->isVisible && native(); })) return false;
    auto v = view();
    auto inner = v->listener;
    v->listener = [this, inner](const WebViewEvent& e) {
      if (e.kind == "link") links.push_back(e.url);
      if (inner) inner(e);
    };
    settle(300);
    return true;
  }
  std::string eval(const std::string& js) { return st.evaluate(*native(), js, 15000); }
  // Until the page's web view has a document that has finished loading.
  bool untilPageComplete() { return until([&] { return native() && eval("document.readyState") == "complete"; }); }
  // A mouse click on the link with this text, scrolled into view first (and
  // measured once the scroll has settled).
  void click(const std::string& text) {
    std::string link = "[].slice.call(document.links).filter(function(l){return l.textContent==='" + text + "';})[0]";
    eval("(function(){var a=" + link + ";if(a)a.scrollIntoView({block:'center'});return 'ok';})()");
    settle(100);
    std::string r = eval("(function(){var a=" + link + ";if(!a)return 'none';var b=a.getBoundingClientRect();"
                         "return Math.round(b.left+4)+','+Math.round(b.top+b.height/2)+','+innerWidth;})()");
    ASSERT_TRUE(qt_testing::clickInPage(*native(), r)) << text;
    st.backend->frames(2);
  }
  // The window with the page drawn in it; the browser paints a moment after
  // it reports the load, so wait until text shows in the band.
  QImage picture(int ms = 8000) {
    QImage img;
    QRect band(0, window.height() / 4, window.width(), window.height() / 2);
    until([&] {
      img = window.grab().toImage();
      return qt_testing::darkPixels(img, band) > 20;
    }, ms);
    return img;
  }
  // Taps the centre of the first shown text that reads so (a screen's own
  // before the bottom bar's).
  bool tapText(const std::string& text) {
    std::shared_ptr<Text> found;
    for (auto& t : objectsOfKind<Text>(st.rt().stagePtr(), Kind::Text))
      if (!found && t->text() == text && t->visibleOnStage()) found = t;
    if (!found) return false;
    TouchEvent ev;
    auto b = found->contentBounds();
    ev.x = ev.xStart = b.centerX();
    ev.y = ev.yStart = b.centerY();
    st.rt().dispatchTouch(ev);
    ev.phase = TouchPhase::Ended;
    st.rt().dispatchTouch(ev);
    st.backend->frames(2);
    return true;
  }
  // A news list's first page, its thumbnails downloaded and its cover gone.
  bool newsListShown() {
    bool shown = until([&] {
      int thumbs = 0, covers = 0;
      forEachObject(st.rt().stagePtr(), [&](const ObjectPtr& o) {
        covers += o->debugName == "loadingOverlay";
        thumbs += o->kind() == Kind::Image && static_cast<Image&>(*o).path.rfind("imageCache/", 0) == 0;
      });
      return thumbs >= 3 && covers == 0;
    });
    settle(300);
    return shown;
  }
  void openArticle(const char* id, const char* title) {
    st.rt().scenes().setVariable("trainingCourseID", id);
    st.rt().scenes().setVariable("trainingCourseTitle", title);
    app::gotoScene(app::scene::kCourseArticle);
  }
};

TEST(QtArticlePage, TheStandinsArticleInARealViewWithTapsReachingTheRouterOnce) {
  Desktop d(360, 640);
  app::gotoScene(app::scene::kInfo);
  ASSERT_TRUE(d.openAndWait([&] { d.openArticle("700", "Where to go next"); })) << "the article never showed";
  EXPECT_EQ(d.view()->file(), "article.html");
  // Shown in the band between the header and the bar.
  QRect box = d.native()->widget()->geometry();
  EXPECT_GT(box.top(), 40);
  EXPECT_LT(box.bottom(), 640 - 40);

  d.click("a retired page");
  d.click("a retired page");
  ASSERT_TRUE(d.until([&] { return d.links.size() >= 2; }));
  d.click("member area");  // MENU:MEMA without a user: the login popup over the page
  ASSERT_TRUE(d.until([&] { return d.links.size() >= 3; }));
  d.settle(300);
  EXPECT_EQ(d.links.size(), 3u);
  EXPECT_TRUE(d.a->globals().webViewInvisible);
  EXPECT_EQ(d.st.rt().scenes().currentName(), app::scene::kCourseArticle);
  d.a->globals().webViewInvisible = false;

  // The page may not read the saved data beside it.
  QFile saved(QString::fromStdString(d.st.docPath("savedData.json")));
  ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
  saved.write(R"({"userDetails":{"username":"someone"}})");
  saved.close();
  std::string read = d.eval("(function(){var x=new XMLHttpRequest();try{x.open('GET','savedData.json',false);x.send();"
                            "return 'read '+x.responseText;}catch(e){return 'blocked';}})()");
  EXPECT_EQ(read, "blocked");

  d.click("why members join");  // NEWS:150: the next article in the same page
  ASSERT_TRUE(d.until([&] { return d.view()->file() == "article2.html" && d.view()->isVisible; }));
  d.settle(300);
  EXPECT_EQ(d.links.size(), 4u);
  EXPECT_EQ(d.a->globals().pageHistory.size(), 2u);
  EXPECT_NE(d.eval("document.body.innerText").find("Members shape the industry"), std::string::npos);
}

// Pictures of the article and FAQ pages, web content included, at three
// screen shapes (in the temporary folder, to be looked at).
TEST(QtArticlePage, PicturesOnThreeScreenShapes) {
  for (auto [w, h] : {std::pair{320, 480}, {360, 640}, {1080, 2340}}) {
    Desktop d(w, h);
    app::gotoScene(app::scene::kInfo);
    ASSERT_TRUE(d.openAndWait([&] { d.openArticle("700", "Training and the association's links"); }));
    QString size = QString("%1x%2").arg(w).arg(h);
    for (auto& t : objectsOfKind<Text>(d.st.rt().stagePtr(), Kind::Text))
      if (t->text().rfind("Training and", 0) == 0)
        EXPECT_LE(t->contentBounds().width(), 200.5) << "scale " << t->xScale << " size " << t->fontSize << " w " << t->width();
    QImage article = d.picture();
    EXPECT_TRUE(article.save(QDir::tempPath() + "/oskra-article-" + size + ".png"));
    app::gotoScene(app::scene::kContact);
    ASSERT_TRUE(d.openAndWait([&] { app::gotoScene(app::scene::kFaqs); }));
    QImage faq = d.picture();
    EXPECT_TRUE(faq.save(QDir::tempPath() + "/oskra-faqs-" + size + ".png"));
    // The pages' text is drawn in the band: not a blank view.
    EXPECT_GT(qt_testing::darkPixels(article, QRect(0, h / 4, w, h / 2)), 20) << size.toStdString();
    EXPECT_GT(qt_testing::darkPixels(faq, QRect(0, h / 4, w, h / 2)), 20) << size.toStdString();
  }
}

// A page that declares its viewport gets a CSS pixel per point; the app's
// generated pages, which do not, are laid out 980 CSS pixels wide and fitted
// to the view. Both at every window shape, after a resize and on the next page.
TEST(QtWebViewZoom, PagesKeepTheirWidthInCssPixelsAtEveryShape) {
  Desktop d(1080, 2340);
  auto widthIs = [&](const std::function<double()>& want, const std::string& when) {
    EXPECT_TRUE(d.until([&] { return std::abs(std::stod(d.eval("String(window.innerWidth)")) - want()) <= 2; }, 5000))
        << when << ": page " << d.eval("String(window.innerWidth)") << " css px, want " << want() << ", window "
        << d.window.width() << "x" << d.window.height();
  };
  auto atShapes = [&](const std::function<double()>& want, const std::string& page) {
    widthIs(want, page);
    for (auto [w, h] : {std::pair{320, 480}, {360, 640}, {1080, 2340}}) {
      d.window.resize(w, h);
      d.settle(200);
      widthIs(want, page + " " + std::to_string(w) + "x" + std::to_string(h));
    }
  };
  app::gotoScene(app::scene::kInfo);
  ASSERT_TRUE(d.openAndWait([&] { d.openArticle("700", "Training and the association's links"); }));
  atShapes([] { return 980.0; }, "article");
  app::gotoScene(app::scene::kAboutOskra);
  ASSERT_TRUE(d.openAndWait([&] { app::gotoScene(app::scene::kAboutOskraPage); }));
  atShapes([&] { return d.view()->contentBounds().width(); }, "about");
}

// The about page: the shipped page drawn in a real view at three shapes
// (pictures in the temporary folder), loaded afresh on every visit.
TEST(QtAboutPage, TheShippedPageShowsItsTextAndEachVisitStartsAtTheTop) {
  for (auto [w, h] : {std::pair{320, 480}, {360, 640}, {1080, 2340}}) {
    Desktop d(w, h);
    app::gotoScene(app::scene::kAboutOskra);
    app::gotoScene(app::scene::kAboutOskraPage);
    ASSERT_TRUE(d.untilPageComplete());
    QImage page = d.picture(30000);  // the largest view paints slowly on a busy machine
    QString size = QString("%1x%2").arg(w).arg(h);
    EXPECT_TRUE(page.save(QDir::tempPath() + "/oskra-about-" + size + ".png"));
    EXPECT_GT(qt_testing::darkPixels(page, QRect(0, h / 4, w, h / 2)), 20) << size.toStdString();
    if (w != 320) continue;
    d.eval("window.scrollTo(0, 300); 'ok'");
    EXPECT_NE(d.eval("String(window.scrollY)"), "0");
    app::gotoScene(app::scene::kAboutOskra);
    d.st.backend->frames(2);
    app::gotoScene(app::scene::kAboutOskraPage);
    ASSERT_TRUE(d.untilPageComplete());
    EXPECT_EQ(d.eval("String(window.scrollY)"), "0");
  }
}

TEST(QtNewsPages, FromTheListToAnArticleAndItsLinksInARealView) {
  Desktop d(360, 640);
  app::gotoScene(app::scene::kNews);
  ASSERT_TRUE(d.newsListShown()) << "the thumbnails never came";
  const std::string first = "New guidance on lifting near overhead power lines";
  ASSERT_TRUE(d.openAndWait([&] { ASSERT_TRUE(d.tapText(first)); })) << "the article never showed";
  EXPECT_EQ(d.view()->file(), "article.html");

  d.click("safe-use week");  // NEWS:502, loaded in place
  ASSERT_TRUE(d.until([&] { return d.view()->file() == "article2.html"; }));
  d.settle(500);
  EXPECT_NE(d.eval("document.body.innerText").find("open their yards"), std::string::npos);
  EXPECT_EQ(d.links.size(), 1u);

  // Back loads the item's page again, whatever the browser's own history holds.
  auto back = pindleLib::back();
  ASSERT_TRUE(back);
  back->touchEnded(*back, false);
  ASSERT_TRUE(d.until([&] { return d.eval("document.body.innerText").find("Keep a safe distance") != std::string::npos; }));
  EXPECT_EQ(d.st.rt().scenes().currentName(), app::scene::kNewsArticle);

  d.click("contact the office");  // the https contact page
  ASSERT_TRUE(d.until([&] { return d.st.rt().scenes().currentName() == std::string(app::scene::kContact); }));
  EXPECT_EQ(d.links.size(), 2u);
}

// Pictures of the news list with its thumbnails, the archive and a news
// article at three screen shapes (in the temporary folder, to be looked at).
TEST(QtNewsPages, PicturesOnThreeScreenShapes) {
  for (auto [w, h] : {std::pair{320, 480}, {360, 640}, {1080, 2340}}) {
    Desktop d(w, h);
    QString size = QString("%1x%2").arg(w).arg(h);
    app::gotoScene(app::scene::kNews);
    ASSERT_TRUE(d.newsListShown()) << size.toStdString();
    EXPECT_TRUE(d.window.grab().toImage().save(QDir::tempPath() + "/oskra-news-" + size + ".png"));
    auto toEnd = [&] {
      for (auto& sv : objectsOfKind<ScrollView>(d.st.rt().stagePtr(), Kind::ScrollView)) sv->setContentY(sv->minContentY());
      d.settle(300);
    };
    toEnd();
    ASSERT_TRUE(d.tapText("More"));
    d.settle(1500);
    toEnd();
    EXPECT_TRUE(d.window.grab().toImage().save(QDir::tempPath() + "/oskra-news-more-" + size + ".png"));
    app::gotoScene(app::scene::kArchive);
    ASSERT_TRUE(d.newsListShown()) << size.toStdString();
    EXPECT_TRUE(d.window.grab().toImage().save(QDir::tempPath() + "/oskra-archive-" + size + ".png"));
    app::gotoScene(app::scene::kNews);
    ASSERT_TRUE(d.newsListShown()) << size.toStdString();
    ASSERT_TRUE(d.openAndWait([&] { ASSERT_TRUE(d.tapText("New guidance on lifting near overhead power lines")); }));
    QImage article = d.picture();
    EXPECT_TRUE(article.save(QDir::tempPath() + "/oskra-news-article-" + size + ".png"));
    EXPECT_GT(qt_testing::darkPixels(article, QRect(0, h / 8, w, h / 4)), 20) << size.toStdString();
  }
}

}  // namespace
