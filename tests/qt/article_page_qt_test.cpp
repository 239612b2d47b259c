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

#include "shell/app.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/webview.hpp"
#include "engine/qt/window.hpp"
#include "shell/globals.hpp"
#include "qt_fixture.hpp"
#include "shell/sceneNames.hpp"
#include "shell/settings.hpp"
#include "shell/skeleton.hpp"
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

  ::testing::AssertionResult waitFor(const std::string& what, const std::function<bool()>& done,
                                     int ms = qt_testing::kPatienceMs) {
    return st.waitFor(what, done, ms);
  }
  std::shared_ptr<WebView> view() {
    auto all = objectsOfKind<WebView>(st.rt().stagePtr(), Kind::WebView);
    return all.empty() ? nullptr : all.back();
  }
  qt::NativeWebView* native() { return view() ? st.backend->webViews().nativeOf(view().get()) : nullptr; }
  // Shows a page and waits until its web view shows a page that has finished
  // loading; the page's own listener is wrapped so every link event is counted.
  ::testing::AssertionResult openAndWait(const std::function<void()>& open) {
    open();
    auto shown = waitFor("the page's web view shown", [&] { return view() && view()->isVisible && native(); });
    if (!shown) return shown;
    auto v = view();
    auto inner = v->listener;
    v->listener = [this, inner](const WebViewEvent& e) {
      if (e.kind == "link") links.push_back(e.url);
      if (inner) inner(e);
    };
    return untilPageComplete();
  }
  std::string eval(const std::string& js) { return st.evaluate(*native(), js); }
  // Until the page's web view has the file it was asked for, finished loading.
  ::testing::AssertionResult untilPageComplete() {
    return waitFor("a page that has finished loading", [&] {
      if (!native()) return false;
      std::string got = eval("document.readyState + ' ' + location.pathname"), file = "/" + view()->file();
      return got.rfind("complete ", 0) == 0 && got.size() >= file.size() &&
             got.compare(got.size() - file.size(), file.size(), file) == 0;
    });
  }
  // Until the page's text holds the words.
  ::testing::AssertionResult untilPageSays(const std::string& words) {
    return waitFor("the page to say \"" + words + "\"",
                   [&] { return native() && eval("document.body.innerText").find(words) != std::string::npos; });
  }
  // A mouse click on the link with this text, scrolled into view first and
  // measured once two readings of its place agree.
  void click(const std::string& text) {
    std::string link = "[].slice.call(document.links).filter(function(l){return l.textContent==='" + text + "';})[0]";
    eval("(function(){var a=" + link + ";if(a)a.scrollIntoView({block:'center'});return 'ok';})()");
    std::string place = "(function(){var a=" + link + ";if(!a)return 'none';var b=a.getBoundingClientRect();"
                        "return Math.round(b.left+4)+','+Math.round(b.top+b.height/2)+','+innerWidth;})()";
    std::string r, before;
    ASSERT_TRUE(waitFor("the link \"" + text + "\" to hold still", [&] {
      before = r;
      r = eval(place);
      return r != "none" && !r.empty() && r == before;
    }));
    ASSERT_TRUE(qt_testing::clickInPage(*native(), r)) << text;
    st.backend->frames(2);
  }
  // The window with the page drawn in it; the browser paints a moment after
  // it reports the load, so wait until text shows in the band.
  QImage picture() {
    QImage img;
    QRect band(0, window.height() / 4, window.width(), window.height() / 2);
    EXPECT_TRUE(waitFor("the page's text drawn in the window", [&] {
      img = window.grab().toImage();
      return qt_testing::darkPixels(img, band) > 20;
    }));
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
  // Images of the stage whose path starts so.
  int images(const std::string& prefix) {
    int n = 0;
    forEachObject(st.rt().stagePtr(), [&](const ObjectPtr& o) {
      n += o->kind() == Kind::Image && static_cast<Image&>(*o).path.rfind(prefix, 0) == 0;
    });
    return n;
  }
  bool covered() {
    bool up = false;
    forEachObject(st.rt().stagePtr(), [&](const ObjectPtr& o) { up = up || o->debugName == "loadingOverlay"; });
    return up;
  }
  // A news list's first page, its thumbnails downloaded and its cover gone.
  ::testing::AssertionResult newsListShown() {
    return waitFor("a news list with three thumbnails and no cover",
                   [&] { return images("imageCache/") >= 3 && !covered() && st.rt().activeTransitions() == 0; });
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
  ASSERT_TRUE(d.waitFor("two link events", [&] { return d.links.size() >= 2; }));
  d.click("member area");  // MENU:MEMA without a user: the login popup over the page
  ASSERT_TRUE(d.waitFor("three link events", [&] { return d.links.size() >= 3; }));
  ASSERT_TRUE(d.st.drain(*d.native()));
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
  ASSERT_TRUE(d.waitFor("the next article's page shown",
                        [&] { return d.view()->file() == "article2.html" && d.view()->isVisible; }));
  ASSERT_TRUE(d.untilPageSays("Members shape the industry"));
  EXPECT_EQ(d.links.size(), 4u);
  EXPECT_EQ(d.a->globals().pageHistory.size(), 2u);
}

// Links the page's own script makes and clicks, with click(), a dispatched
// click or a click on a new-window link, on each page with a web view: no
// link event, no other screen, nothing handed to the system. A real tap on
// the same links still routes once each.
TEST(QtArticlePage, APageScriptsClicksAreNoTaps) {
  Desktop d(360, 640);
  const auto& opened = d.st.backend->system().openedUrls;
  const std::string evil = "https://evil.example/no-tap";
  // The course article's links carry their address after a "#", as its own
  // script writes them; the other pages' carry it as it is. Each page has a
  // link of its own that leaves for another screen.
  struct Page {
    const char* name;
    const char* scene;
    std::string mark, leave;
    const char* leavesFor;
    std::function<void()> open;
  } pages[] = {
      {"course article", app::scene::kCourseArticle, "#", "MENU:TR", app::scene::kTraining,
       [&] {
         app::gotoScene(app::scene::kInfo);
         d.openArticle("700", "Where to go next");
       }},
      {"FAQ", app::scene::kFaqs, "", "MENU:TR", app::scene::kTraining,
       [&] {
         app::gotoScene(app::scene::kContact);
         app::gotoScene(app::scene::kFaqs);
       }},
      {"news article", app::scene::kNewsArticle, "", "https://www.oskra.example/contact-us/oskra.html",
       app::scene::kContact,
       [&] {
         app::gotoScene(app::scene::kNews);
         ASSERT_TRUE(d.newsListShown());
         ASSERT_TRUE(d.tapText("New guidance on lifting near overhead power lines"));
       }},
  };
  for (auto& p : pages) {
    d.links.clear();
    d.st.backend->system().openedUrls.clear();
    ASSERT_TRUE(d.openAndWait(p.open)) << p.name;
    d.eval("(function(){var links=[['evil','" + p.mark + evil + "',''],['leave','" + p.mark + p.leave + "',''],['blank','" +
           p.mark + evil + "','_blank']].map(function(l){var a=document.createElement('a');a.textContent=l[0];a.href=l[1];"
           "a.target=l[2];a.style.cssText='display:block;position:relative;z-index:9';document.body.appendChild(a);return a;});"
           "links.forEach(function(a){a.click();a.dispatchEvent(new MouseEvent('click',{bubbles:true,cancelable:true}));});"
           "setTimeout(function(){links.forEach(function(a){a.click();});document.title='clicked';},100);"
           "return 'ok';})()");
    auto stayed = [&] { return d.st.rt().scenes().currentName() == p.scene && d.native(); };
    ASSERT_TRUE(d.waitFor("the page's later clicks", [&] { return !stayed() || d.eval("document.title") == "clicked"; }));
    ASSERT_TRUE(stayed()) << p.name << ": a script's click left for " << d.st.rt().scenes().currentName();
    ASSERT_TRUE(d.st.drain(*d.native()));
    EXPECT_TRUE(d.links.empty()) << p.name << ": " << d.links.front();
    EXPECT_TRUE(opened.empty()) << p.name << ": " << opened.front();

    d.click("evil");
    ASSERT_TRUE(d.waitFor("the tapped address opened", [&] { return !opened.empty(); })) << p.name;
    d.click("blank");
    ASSERT_TRUE(d.waitFor("the tapped new-window link opened", [&] { return opened.size() >= 2; })) << p.name;
    ASSERT_TRUE(d.st.drain(*d.native()));
    EXPECT_EQ(opened, (std::vector<std::string>{evil, evil})) << p.name;
    d.click("leave");
    ASSERT_TRUE(d.waitFor("the other screen", [&] { return d.st.rt().scenes().currentName() == p.leavesFor; }))
        << p.name;
    EXPECT_EQ(d.links.size(), 3u) << p.name;
  }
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
    EXPECT_TRUE(d.waitFor("the page " + std::to_string(want()) + " css px wide", [&] {
      return std::abs(std::stod("0" + d.eval("String(window.innerWidth)")) - want()) <= 2;
    })) << when << ": page " << d.eval("String(window.innerWidth)") << " css px, window " << d.window.width() << "x"
        << d.window.height();
  };
  auto atShapes = [&](const std::function<double()>& want, const std::string& page) {
    widthIs(want, page);
    for (auto [w, h] : {std::pair{320, 480}, {360, 640}, {1080, 2340}}) {
      d.window.resize(w, h);
      // The page has taken the view's new size: its height in CSS pixels at its zoom is the widget's.
      EXPECT_TRUE(d.waitFor("the page resized with the window", [&] {
        QWidget* v = d.native()->widget();
        double cssW = std::stod("0" + d.eval("String(window.innerWidth)"));
        double cssH = std::stod("0" + d.eval("String(window.innerHeight)"));
        return cssW > 0 && std::abs(cssH * v->width() / cssW - v->height()) <= 3;
      }));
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
    QImage page = d.picture();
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
  ASSERT_TRUE(d.waitFor("the linked article's page", [&] { return d.view()->file() == "article2.html"; }));
  ASSERT_TRUE(d.untilPageSays("open their yards"));
  EXPECT_EQ(d.links.size(), 1u);

  // A tap the page ignores, then a second article loaded in place.
  d.eval("(function(){[['mail the office','#mailto:office@oskra.example'],['standards','#NEWS:486']].forEach("
         "function(p){var a=document.createElement('a');a.textContent=p[0];a.href=p[1];a.style.display='block';"
         "document.body.insertBefore(a,document.body.firstChild);});return 'ok';})()");
  d.click("mail the office");
  d.click("standards");
  ASSERT_TRUE(d.waitFor("the second linked article's page", [&] { return d.view()->file() == "article3.html"; }));
  ASSERT_TRUE(d.untilPageSays("Distributor Agreement"));
  EXPECT_EQ(d.links.size(), 3u);
  // The browser's own history holds a fragment entry for every tap besides
  // each page, more than the page's three entries, so stepping the browser
  // back once an entry would show the wrong page: back loads the entry's file.
  EXPECT_GT(std::stoi(d.eval("String(history.length)")), 3);
  auto header = [&] {
    for (auto& t : objectsOfKind<Text>(d.st.rt().stagePtr(), Kind::Text))
      if (t->parent() && t->parent()->debugName == "header" && t->visibleOnStage()) return t->text();
    return std::string();
  };
  auto back = pindleLib::back();
  ASSERT_TRUE(back);
  const struct {
    const char* file;
    const char* says;
    std::string title;
  } steps[] = {{"article2.html", "open their yards", "Safe-use week: free pre-use check sessions across the regions"},
               {"article.html", "Keep a safe distance", first}};
  for (const auto& step : steps) {
    qt_testing::tapInWindow(d.window, *d.st.backend, *back);
    // What the browser shows, whatever the page asked of it.
    ASSERT_TRUE(d.waitFor(std::string("the page of ") + step.file, [&] {
      std::string shown = d.eval("document.readyState + ' ' + location.pathname.split('/').pop() + ' ' + "
                                 "document.body.innerText");
      return shown.rfind(std::string("complete ") + step.file + " ", 0) == 0 &&
             shown.find(step.says) != std::string::npos;
    }));
    EXPECT_EQ(header(), step.title) << step.file;
    EXPECT_EQ(d.st.rt().scenes().currentName(), app::scene::kNewsArticle);
  }
  EXPECT_EQ(d.view()->backCount(), 0);

  d.click("contact the office");  // the https contact page
  ASSERT_TRUE(d.waitFor("the contact page",
                        [&] { return d.st.rt().scenes().currentName() == std::string(app::scene::kContact); }));
  EXPECT_EQ(d.links.size(), 4u);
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
      d.st.backend->frames(2);
    };
    toEnd();
    int rows = d.images("IMG/HomeScene/tableBlock.png");
    ASSERT_TRUE(d.tapText("More"));
    ASSERT_TRUE(d.waitFor("the next page of rows, its cover gone", [&] {
      return d.images("IMG/HomeScene/tableBlock.png") > rows && !d.covered() && d.st.rt().activeTransitions() == 0;
    }));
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

// What a server page's own script can do in the real pages: on the article
// page it tries to move to a remote page every way it can and raises alerts
// in a loop; on the news article page its links to PDFs of other schemes
// reach the link reader. Nothing shows, nothing but the web address goes to
// the system, and each tap counts once.
TEST(QtNewsPages, APageMovesNowhereByItselfAndOnlyWebAddressesReachTheSystem) {
  Desktop d(360, 640);
  qt_testing::ModalWatch modal;
  const auto& opened = d.st.backend->system().openedUrls;
  app::gotoScene(app::scene::kInfo);
  ASSERT_TRUE(d.openAndWait([&] { d.openArticle("700", "Where to go next"); }));
  // A form sent to a remote page, then a meta refresh and alerts in a loop.
  const std::string remote = d.server.baseUrl() + "/moved";
  d.eval("(function(){var f=document.createElement('form');f.action='" + remote +
         "';document.body.appendChild(f);f.submit();setTimeout(function(){var m=document.createElement('meta');"
         "m.httpEquiv='refresh';m.content='0; url=" + remote + "';document.head.appendChild(m);},300);"
         "var n=0,img=new Image();img.onerror=function(){alert(n);if(++n<20)img.src='missing.png?'+n;"
         "else setTimeout(function(){document.title='tried';},500);};setTimeout(function(){img.src='missing.png';},600);"
         "return 'ok';})()");
  std::string state;
  ASSERT_TRUE(d.waitFor("the page's attempts over, or the page left", [&] {
    state = d.native() ? d.eval("location.pathname.split('/').pop() + ' ' + document.title") : "";
    return state == "article.html tried" || (!state.empty() && state.rfind("article.html", 0) != 0);
  }));
  ASSERT_TRUE(d.st.drain(*d.native()));
  EXPECT_EQ(state, "article.html tried");
  EXPECT_TRUE(opened.empty()) << opened.front();
  EXPECT_EQ(d.st.rt().scenes().currentName(), app::scene::kCourseArticle);
  EXPECT_TRUE(d.links.empty());
  EXPECT_EQ(modal.seen, 0) << "the page raised a dialog";

  app::gotoScene(app::scene::kNews);
  ASSERT_TRUE(d.newsListShown());
  d.links.clear();
  ASSERT_TRUE(d.openAndWait([&] { ASSERT_TRUE(d.tapText("New guidance on lifting near overhead power lines")); }));
  d.eval("(function(){[['local','#file:///usr/bin/xterm?x.pdf'],['share','smb://host/share/a.pdf'],"
         "['made','made-up:a.pdf'],['web','#https://www.oskra.example/docs/a.pdf']].forEach(function(p){"
         "var a=document.createElement('a');a.textContent=p[0];a.href=p[1];a.style.display='block';"
         "document.body.insertBefore(a,document.body.firstChild);});return 'ok';})()");
  for (const char* link : {"local", "share", "made", "web"}) d.click(link);
  const std::string pdf = "https://www.oskra.example/docs/a.pdf";
  // The PDFs tapped before it would have gone first.
  ASSERT_TRUE(d.waitFor("four taps and an opened PDF", [&] { return d.links.size() >= 4 && !opened.empty(); }));
  ASSERT_TRUE(d.st.drain(*d.native()));
  EXPECT_EQ(d.links.size(), 4u);
  EXPECT_EQ(opened, std::vector<std::string>{pdf});
  EXPECT_EQ(d.st.rt().scenes().currentName(), app::scene::kNewsArticle);
  EXPECT_EQ(modal.seen, 0);
}

}  // namespace
