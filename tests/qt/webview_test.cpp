// The web view on the Qt backend: a real browser view over the canvas, one
// event per tap and per load, no navigation away, no unknown scheme handed to
// the desktop, and no local file outside what the page may read.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/webview.hpp"
#include "engine/qt/window.hpp"
#include "qt_fixture.hpp"

namespace {

using eng::WebView;
using eng::WebViewEvent;

// Counts what the desktop would have been asked to open.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  std::vector<QUrl> urls;
 public slots:
  void open(const QUrl& u) { urls.push_back(u); }
};

void writeFile(const std::string& path, const std::string& text) {
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.data(), static_cast<qint64>(text.size()));
}

const char* kPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><style>
body { margin: 0 } a { display: block; height: 40px; margin: 0 0 10px 0; background: #ccd }
</style></head><body>
<a id="menu" href="MENU:TR">training</a>
<a id="inner" href="NEWS:150"><span id="span">why join</span></a>
<a id="blank" href="https://www.oskra.example/x" target="_blank">site</a>
<a id="plain" href="menu:TRC">no rewrite</a>
<img id="pic" src="pic.png">
<script>
  // Page script that gets in the way: the listener must still hear each tap once.
  document.addEventListener('click', function (e) { e.stopPropagation(); }, true);
  console.log = function () {};
  var links = document.querySelectorAll('a:not(#plain)');
  for (var i = 0; i < links.length; ++i) links[i].href = '#' + links[i].href;
</script></body></html>)";

struct WebStage {
  WebStage() : window(*st.backend) {
    window.resize(272, 408);
    window.show();
    QDesktopServices::setUrlHandler("menu", &catcher, "open");
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    writeFile(st.docPath("page.html"), kPage);
    writeFile(st.docPath("savedData.json"), R"({"userDetails":{"username":"secret"}})");
    QImage pic(4, 4, QImage::Format_RGB32);
    pic.fill(Qt::red);
    pic.save(QString::fromStdString(st.docPath("pic.png")));
    QDir(st.docs.path()).mkpath("sub");
    writeFile(st.docPath("sub/page.html"), "<p>sub</p>");
    view = WebView::make(&st.stage(), 136, 55 + 150, 272, 300, {.fileAccess = true});
    view->listener = [this](const WebViewEvent& e) { events.push_back(e); };
  }
  ~WebStage() {
    QDesktopServices::unsetUrlHandler("menu");
    QDesktopServices::unsetUrlHandler("https");
  }
  ::testing::AssertionResult waitFor(const std::string& what, const std::function<bool()>& done) {
    return st.waitFor(what, done);
  }
  // Whatever the page reported so far is in: the counts must not grow after.
  ::testing::AssertionResult drain() { return st.drain(*native()); }
  std::string eval(const std::string& js) { return st.evaluate(*native(), js); }
  eng::qt::NativeWebView* native() { return st.backend->webViews().nativeOf(view.get()); }
  size_t count(const std::string& kind) const {
    size_t n = 0;
    for (auto& e : events) n += e.kind == kind;
    return n;
  }
  std::vector<std::string> links() const {
    std::vector<std::string> out;
    for (auto& e : events)
      if (e.kind == "link") out.push_back(e.url);
    return out;
  }
  void loadPage() {
    view->request("page.html");
    ASSERT_TRUE(waitFor("the page loaded", [&] { return count("loaded") == 1; }));
  }
  // A real mouse click at the centre of the element with the id.
  void click(const std::string& id) {
    std::string r = eval("(function(){var b=document.getElementById('" + id +
                         "').getBoundingClientRect();return Math.round(b.left+b.width/2)+','+Math.round(b.top+b.height/2)+','+innerWidth;})()");
    ASSERT_TRUE(qt_testing::clickInPage(*native(), r)) << id;
  }

  qt_testing::QtStage st;
  eng::qt::StageWindow window;
  UrlCatcher catcher;
  std::shared_ptr<WebView> view;
  std::vector<WebViewEvent> events;
};

TEST(QtWebView, ExactlyOneEventPerTapAndPerLoadAndNoNavigation) {
  WebStage s;
  s.loadPage();
  std::string page = "file://" + s.st.docPath("page.html");
  EXPECT_EQ(s.events[0].url, page);

  s.click("menu");
  s.click("menu");  // the same link again: a second event, not a lost one
  s.click("span");  // inside a link
  s.click("blank");
  s.click("plain");  // an unknown scheme without the rewrite
  ASSERT_TRUE(s.waitFor("five link events", [&] { return s.links().size() >= 5; }));
  ASSERT_TRUE(s.drain());
  std::vector<std::string> want = {page + "#menu:TR", page + "#menu:TR", page + "#news:150",
                                   page + "#https://www.oskra.example/x", "menu:TRC"};
  EXPECT_EQ(s.links(), want);
  EXPECT_EQ(s.count("loaded"), 1u) << "a tap navigated the view";
  EXPECT_TRUE(s.catcher.urls.empty()) << "an address went to the desktop";
  // Fragments only: the document is still the page.
  EXPECT_EQ(s.eval("location.href.split('#')[0]"), page);

  // Clicks made by the page's own script, at once or later, are no taps.
  const char* scripted[] = {
      "document.getElementById('menu').click()",
      "document.getElementById('span').dispatchEvent(new MouseEvent('click', {bubbles: true, cancelable: true}))",
      "document.getElementById('blank').click()",
      "document.getElementById('plain').click()",
      "var a = document.createElement('a'); a.href = '#https://www.oskra.example/made'; a.target = '_blank';"
      " document.body.appendChild(a); setTimeout(function () { a.click(); document.title = 'clicked'; }, 50)",
      "var b = document.createElement('a'); b.href = 'MENU:TR'; b.target = '_blank';"
      " document.body.appendChild(b); b.click()",
  };
  for (const char* js : scripted) s.eval(std::string("(function(){") + js + ";})(); 'ok'");
  ASSERT_TRUE(s.waitFor("the delayed script click made", [&] { return s.eval("document.title") == "clicked"; }));
  ASSERT_TRUE(s.drain());
  EXPECT_EQ(s.links().size(), 5u) << "a script's click made a link event";
  EXPECT_TRUE(s.catcher.urls.empty()) << "a script's click handed an address to the desktop";
  EXPECT_EQ(s.count("loaded"), 1u);
  // A finger on the same link still counts once.
  s.click("menu");
  ASSERT_TRUE(s.waitFor("the tap's link event", [&] { return s.links().size() >= 6; }));
  ASSERT_TRUE(s.drain());
  EXPECT_EQ(s.links().size(), 6u);
  EXPECT_EQ(s.links().back(), page + "#menu:TR");
}

TEST(QtWebView, ThePageReadsItsOwnFilesOnly) {
  WebStage s;
  s.loadPage();
  auto read = [&](const std::string& path) {
    return s.eval("(function(){var x=new XMLHttpRequest();try{x.open('GET','file://" + path +
                  "',false);x.send();return 'read:'+x.responseText.length;}catch(e){return 'blocked';}})()");
  };
  EXPECT_EQ(read(s.st.docPath("savedData.json")), "blocked");
  EXPECT_EQ(read("/etc/hostname"), "blocked");
  EXPECT_EQ(read(s.st.docPath("sub/../savedData.json")), "blocked");
  EXPECT_NE(read(s.st.docPath("sub/page.html")), "blocked");
  EXPECT_EQ(s.eval("String(document.getElementById('pic').naturalWidth)"), "4") << "its own image did not load";
}

// The window as the display shows it: on a real display what the screen has
// (the browser's own drawing composed in), elsewhere the window's own picture.
QImage onDisplay(QWidget& window) {
  if (QGuiApplication::platformName() == "xcb") return window.screen()->grabWindow(window.winId()).toImage();
  return window.grab().toImage();
}

// The browser starts on the first web view with no set-up before the
// application: a page loads and its colours reach the display.
TEST(QtWebView, APageLoadsAndShowsInTheWindow) {
  WebStage s;
  writeFile(s.st.docPath("green.html"), R"(<!DOCTYPE html><html><body style="margin:0;background:#00c000">
<p>shown</p></body></html>)");
  s.view->request("green.html");
  ASSERT_TRUE(s.waitFor("the page loaded", [&] { return s.count("loaded") == 1; }));
  QPoint centre = s.native()->widget()->geometry().center();
  QImage img;
  EXPECT_TRUE(s.waitFor("the page's green at the view's centre on the display", [&] {
    img = onDisplay(s.window);
    return qt_testing::near(img, centre.x(), centre.y(), QColor(0, 0xc0, 0), 16);
  })) << qt_testing::near(img, centre.x(), centre.y(), QColor(0, 0xc0, 0), 16).message();
}

TEST(QtWebView, FollowsTheTreeAndLoadsAgain) {
  WebStage s;
  s.loadPage();
  QWidget* w = s.native()->widget();
  EXPECT_TRUE(s.waitFor("the page's widget shown", [&] { return w->isVisible(); }));
  const auto& m = s.st.rt().metrics();
  auto vp = eng::qt::Viewport::fit(m.contentWidth, m.contentHeight, s.window.width(), s.window.height());
  auto near = [&](const QRect& got, double x0, double y0, double x1, double y1) {
    QRectF want(x0 * vp.scale + vp.offsetX, y0 * vp.scale + vp.offsetY, (x1 - x0) * vp.scale, (y1 - y0) * vp.scale);
    return std::abs(got.left() - want.left()) <= 1 && std::abs(got.top() - want.top()) <= 1 &&
           std::abs(got.right() - want.right()) <= 1.5 && std::abs(got.bottom() - want.bottom()) <= 1.5;
  };
  EXPECT_TRUE(near(w->geometry(), 0, 55, 272, 355));
  s.view->isVisible = false;
  s.st.backend->frames(1);
  EXPECT_FALSE(w->isVisible());
  s.view->isVisible = true;

  // Inside a clipping container that shows its top half only: the widget is cut there.
  auto clip = std::make_shared<eng::Container>();
  clip->clip = {0, 0, 272, 205};
  s.st.stage().insert(clip);
  clip->insert(s.view);
  s.st.backend->frames(1);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(near(w->geometry(), 0, 55, 272, 355));
  EXPECT_TRUE(near(w->mask().boundingRect().translated(w->pos()), 0, 55, 272, 205));
  clip->clip = {0, 0, 272, 50};  // the whole view outside the container's clip
  s.st.backend->frames(1);
  EXPECT_FALSE(w->isVisible());

  s.view->request("sub/page.html");
  ASSERT_TRUE(s.waitFor("the second page loaded", [&] { return s.count("loaded") == 2; }));
  EXPECT_EQ(s.events.back().url, "file://" + s.st.docPath("sub/page.html"));
  s.view->removeSelf();
  s.view.reset();
  s.st.backend->frames(2);
  EXPECT_EQ(s.st.backend->webViews().count(), 0u);
}

// The about page's kind of view: a tapped link loads in the view itself.
TEST(QtWebView, AViewThatFollowsItsLinksLoadsThemAndStillHandsNoSchemeToTheDesktop) {
  WebStage s;
  s.view->removeSelf();
  s.view = WebView::make(&s.st.stage(), 136, 55 + 150, 272, 300, {.fileAccess = true, .followLinks = true});
  s.view->listener = [&s](const WebViewEvent& e) { s.events.push_back(e); };
  writeFile(s.st.docPath("follow.html"), R"(<!DOCTYPE html><html><body style="margin:0">
<a id="menu" href="MENU:TR" style="display:block;height:40px">menu</a>
<a id="sub" href="sub/page.html" style="display:block;height:40px">sub</a></body></html>)");
  s.view->request("follow.html");
  ASSERT_TRUE(s.waitFor("the page loaded", [&] { return s.count("loaded") == 1; }));
  s.click("menu");
  ASSERT_TRUE(s.drain());
  EXPECT_TRUE(s.catcher.urls.empty()) << "an unknown scheme went to the desktop";
  EXPECT_EQ(s.count("loaded"), 1u);
  s.click("sub");
  ASSERT_TRUE(s.waitFor("the followed link's page loaded", [&] { return s.count("loaded") == 2; }));
  EXPECT_EQ(s.events.back().url, "file://" + s.st.docPath("sub/page.html"));
  EXPECT_TRUE(s.links().empty()) << "a followed link is no link event";
}

// Server pages that try to move or to speak by themselves, one way each. The
// view stays on each page, shows no box and hands nothing to the desktop;
// the app's own next load still goes, whatever the page's unload handler asks.
TEST(QtWebView, APageMovesNowhereAndRaisesNoDialogOfItsOwn) {
  WebStage s;
  qt_testing::ModalWatch modal;
  QDesktopServices::setUrlHandler("http", &s.catcher, "open");
  writeFile(s.st.docPath("moved.html"), "<title>moved</title><p>moved</p>");
  // Each page sets its title to "tried" and its answers once its attempts are over.
  const std::string head = R"HTML(<!DOCTYPE html><html><head><meta charset="utf-8"><script>
  var answers = [];
  function done(ms) { setTimeout(function () { document.title = ['tried'].concat(answers).join(' '); }, ms); }
  function again(img, n) { alert('loop ' + n); if (n < 30) img.src = 'missing.png?' + n; else done(300); }
</script>)HTML";
  struct Case {
    const char* what;
    std::string page;
    const char* title = "tried";
  } cases[] = {
      {"a meta refresh", R"P(<meta http-equiv="refresh" content="0; url=http://127.0.0.1:9/moved"></head><body onload="done(600)">)P"},
      {"a page that refreshes itself", R"P(<meta http-equiv="refresh" content="0"></head><body onload="done(600)">)P"},
      {"a form that submits itself",
       R"P(</head><body><form id="f" action="moved.html"><input name="q"></form><script>
          document.getElementById('f').submit(); done(600);</script>)P"},
      {"script navigation", R"P(</head><body><script>
          setTimeout(function () { location.replace('moved.html'); }, 0);
          setTimeout(function () { location.href = 'http://www.oskra.example/x'; }, 100); done(600);</script>)P"},
      {"a step back in the history", R"P(</head><body><script>history.back(); done(600);</script>)P"},
      {"a window and a link made with target=_blank", R"P(</head><body><script>
          var a = document.createElement('a');
          a.href = 'https://www.oskra.example/blank'; a.target = '_blank'; a.textContent = 'made';
          document.body.appendChild(a);
          answers.push(String(window.open('https://www.oskra.example/opened'))); done(600);</script>)P",
       "tried null"},
      {"an alert loop, a confirm and a prompt", R"P(</head><body><script>
          answers.push(String(confirm('sure?')), String(prompt('password?')));</script>
          <img src="missing.png" onerror="again(this, (this.n = (this.n || 0) + 1))">)P",
       "tried false null"},
  };
  size_t loads = 0;
  for (const auto& c : cases) {
    const std::string file = "hostile" + std::to_string(loads) + ".html";
    writeFile(s.st.docPath(file), head + c.page + "</body></html>");
    s.view->request(file);
    ++loads;
    ASSERT_TRUE(s.waitFor(std::string(c.what) + ": the page loaded", [&] { return s.count("loaded") >= loads; }));
    std::string state;
    ASSERT_TRUE(s.waitFor(std::string(c.what) + ": the page's attempts over, or the page left", [&] {
      state = s.native() ? s.eval("location.pathname.split('/').pop() + ' ' + document.title") : "";
      return state.rfind(file + " tried", 0) == 0 || (!state.empty() && state.rfind(file, 0) != 0);
    }));
    ASSERT_TRUE(s.drain());
    EXPECT_EQ(state, file + " " + c.title) << c.what;
    EXPECT_EQ(s.count("loaded"), loads) << c.what;
    EXPECT_EQ(s.events.size(), loads) << c.what << ": a load other than the app's own";
  }
  EXPECT_TRUE(s.links().empty());
  EXPECT_TRUE(s.catcher.urls.empty()) << "an address went to the desktop";
  EXPECT_EQ(modal.seen, 0) << "a page raised a dialog";

  // A tap gives a page the right to ask before it is left; it is not asked.
  writeFile(s.st.docPath("stay.html"), head + R"HTML(</head><body style="margin:0"><script>
    window.onbeforeunload = function (e) { e.preventDefault(); e.returnValue = 'stay'; return 'stay'; };
  </script><div id="area" style="height:100px">text</div>)HTML");
  s.view->request("stay.html");
  ASSERT_TRUE(s.waitFor("the page that asks to stay", [&] { return s.count("loaded") == loads + 1; }));
  s.click("area");
  ASSERT_TRUE(s.drain());
  s.view->request("page.html");
  ASSERT_TRUE(s.waitFor("the app's own next load", [&] { return s.count("loaded") == loads + 2; }));
  EXPECT_EQ(s.events.back().url, "file://" + s.st.docPath("page.html"));
  EXPECT_EQ(modal.seen, 0) << "the page raised a dialog";
  QDesktopServices::unsetUrlHandler("http");
}

// A page's screen keeps its view for the next visit: the browser page goes
// as soon as the view leaves the tree, and comes back with it.
TEST(QtWebView, AViewKeptPastItsRemovalLosesItsPageUntilPutBack) {
  WebStage s;
  s.loadPage();
  QPointer<QWidget> page = s.native()->widget();
  s.view->removeSelf();
  s.st.backend->frames(1);
  EXPECT_EQ(s.native(), nullptr);
  EXPECT_TRUE(page.isNull());

  s.st.stage().insert(s.view);
  ASSERT_TRUE(s.waitFor("the page to load again", [&] { return s.count("loaded") == 2; }));
  EXPECT_TRUE(s.native()->widget()->isVisible());
}

// A page that floods the console, or the report of its errors, shown and
// left: the next view's page still loads. Each page counts its rounds in its title.
TEST(QtWebView, APageThatFloodsTheConsoleHoldsBackNoLaterPage) {
  WebStage s;
  struct Case {
    const char* what;
    std::string page;
  } cases[] = {
      {"console text", "<script>var n = 0; setInterval(function () {"
                       " for (var i = 0; i < 20000; i++) console.log('flood ' + i); document.title = ++n; }, 10)</script>"},
      {"a strict page's own console methods",
       "<script>'use strict'; console.log = console.error; var n = 0; setInterval(function () {"
       " for (var i = 0; i < 20000; i++) { console.log(i); console.warn(i); } document.title = ++n; }, 10)</script>"},
      {"unhandled rejections", "<script>var n = 0; setInterval(function () {"
                               " for (var i = 0; i < 20000; i++) Promise.reject(i); document.title = ++n; }, 10)</script>"},
      {"a frame's console", "<body><iframe srcdoc=\"<script>var n = 0; setInterval(function () {"
                            " for (var i = 0; i < 20000; i++) console.log(i); parent.document.title = ++n; }, 10)"
                            "</script>\"></iframe>"},
  };
  // A view of its own for each page; the one before leaves the tree and is gone.
  auto fresh = [&] {
    s.view->removeSelf();
    s.view.reset();
    s.st.backend->frames(2);
    s.events.clear();
    s.view = WebView::make(&s.st.stage(), 136, 55 + 150, 272, 300, {.fileAccess = true});
    s.view->listener = [&s](const WebViewEvent& e) { s.events.push_back(e); };
  };
  for (const auto& c : cases) {
    writeFile(s.st.docPath("flood.html"), c.page);
    s.view->request("flood.html");
    ASSERT_TRUE(s.waitFor(std::string(c.what) + ": the flooding page loaded", [&] { return s.count("loaded") == 1; }));
    ASSERT_TRUE(s.waitFor(std::string(c.what) + ": 30 rounds of its script",
                          [&] { return std::atoi(s.eval("document.title").c_str()) >= 30; }));
    fresh();
    s.view->request("page.html");
    ASSERT_TRUE(s.waitFor(std::string(c.what) + ": the next page loaded", [&] { return s.count("loaded") == 1; }));
    fresh();
  }
}

}  // namespace

#include "webview_test.moc"
