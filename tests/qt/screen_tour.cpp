/*
 * Drives the app through a fixed list of named stops on a simulated stage, and separately works
 * out which controls on the current screen a user could not bring into reach. For each stop, walk
 * restores the settings, runs the stop's reach function, waits for transitions to end, hands the
 * screen to the caller's look function, then removes a login popup and open alerts. Stops act
 * mostly through Visit, whose waits record a test expectation and do not abort, so a failed wait
 * lets the tour go on. One app serves the whole walk, so scene variables, saved values and globals
 * other than the settings carry over, and the order of the stops matters. The reachability check
 * reads only the live object tree and needs a screen at rest, but not the tour.
 */
#include "screen_tour.hpp"

#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <optional>
#include <sstream>

#include "shell/app.hpp"
#include "shell/bottomBar.hpp"
#include "engine/core/controls.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/webview.hpp"
#include "engine/qt/qt_alerts.hpp"
#include "engine/qt/window.hpp"
#include "shell/globals.hpp"
#include "shell/loginPopup.hpp"
#include "shell/menuActions.hpp"
#include "shell/pickerWheel.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/skeleton.hpp"
#include "standin.hpp"
#include "shell/webService.hpp"

namespace tour {

using namespace eng;

namespace {

// The box a scroll view shows, in content coordinates.
Bounds viewBox(const ScrollView& sv) {
  // Both corners go through localToContent, so the box can be compared directly with the
  // contentBounds of the controls inside the view.
  auto box = sv.localBox();
  Bounds b;
  sv.localToContent(box.xMin, box.yMin, b.xMin, b.yMin);
  sv.localToContent(box.xMax, box.yMax, b.xMax, b.yMax);
  return b;
}

// Starts at the parent, so a scroll view passed in gives the one around it, not itself. With
// nested views the innermost wins, and null means that nothing around the object scrolls.
ScrollView* scrollViewOf(const Object& o) {
  for (Group* p = o.parent(); p; p = p->parent())
    if (p->kind() == Kind::ScrollView) return static_cast<ScrollView*>(p);
  return nullptr;
}

// Matches the whole string exactly. Each later match overwrites the one before, so with equal
// texts on several layers the last one visited is returned; null when there is none.
std::shared_ptr<Text> findText(const ObjectPtr& root, const std::string& text) {
  std::shared_ptr<Text> found;  // the front-most one
  forEachObject(
      root,
      [&](const ObjectPtr& o) {
        if (o->kind() == Kind::Text && static_cast<Text&>(*o).text() == text)
          found = std::static_pointer_cast<Text>(o);
      },
      true);
  return found;
}

}  // namespace

// --- Visit ---------------------------------------------------------------------------

void Visit::set(std::initializer_list<std::pair<const char*, Json>> values) {
  for (auto& [k, v] : values) rt().scenes().setVariable(k, v);
}

// Values the scene reads must be stored before this call, and its fields exist only after it. That
// is why page runs its before step ahead of go and types afterwards.
void Visit::go(const std::string& scene) {
  app::gotoScene(scene);
  st_.backend->advance(100);  // a few pages fill in after a short timer
}

// Needs a current scene, as the pointer is used without a check. Each call asks for the view
// afresh, so after a scene change callers get the new page's objects.
ObjectPtr Visit::view() const { return st_.rt().scenes().currentScene()->view; }

// Pairs texts with fields by position in the page. An empty string leaves its field untouched, so
// {"", "5"} would fill only the second field, and surplus texts or fields are ignored.
void Visit::type(const std::vector<std::string>& texts) {
  auto fields = objectsOfKind<TextField>(view(), Kind::TextField);
  for (size_t i = 0; i < texts.size() && i < fields.size(); ++i)
    if (!texts[i].empty()) fields[i]->userInput(texts[i]);
  frames();
}

// True means that a touch was sent, not that anything reacted to it; a null object gives false and
// records no test failure. Stops therefore follow an important tap with a wait for its result.
bool Visit::tap(const ObjectPtr& o) {
  if (!o) return false;
  // A control in a scroll view may stand outside the visible part, where a touch would miss it, so
  // its centre is first brought to the middle of the visible part. With a visible part from 50 to
  // 400 and a control centred at 600, contentY changes by 225 - 600 = -375, which moves the
  // content up.
  if (auto* sv = scrollViewOf(*o)) {
    auto box = viewBox(*sv);
    double bottom = box.yMax;
    // The bottom bar covers the lower end of the scroll view, so the middle is taken of what
    // remains above it. Otherwise a control could end up under the bar and the bar would get the
    // touch.
    if (auto bar = app::bottomBarImage()) bottom = std::min(bottom, bar->contentBounds().yMin);
    sv->setContentY(sv->contentY() + (box.yMin + bottom) / 2 - o->contentBounds().centerY());
    // One frame with the new scroll position passes before the control's centre is used for the
    // touch.
    frames(1);
  }
  qt_testing::tapCentre(rt(), *o);
  st_.backend->advance(100);
  return true;
}

bool Visit::tapText(const std::string& text) { return tap(findText(rt().stagePtr(), text)); }

// Taps the highest of the visible images with this path. For info buttons at y 120, 180 and 240 it
// is the one at 120, which is how openFirstCompany gets the first row whatever order the rows were
// added in. On equal heights the first one visited stays.
bool Visit::tapImage(const std::string& path) {
  ObjectPtr top;
  forEachObject(rt().stagePtr(), [&](const ObjectPtr& o) {
    if (o->kind() == Kind::Image && static_cast<Image&>(*o).path == path && o->visibleOnStage() &&
        (!top || o->contentBounds().yMin < top->contentBounds().yMin))
      top = o;
  });
  return tap(top);
}

// Keeps the first match visited, unlike findText, which keeps the last. With repeated names such
// as selectorField this decides which one is tapped.
bool Visit::tapNamed(const std::string& debugName) {
  ObjectPtr found;
  forEachObject(rt().stagePtr(), [&](const ObjectPtr& o) {
    if (!found && o->debugName == debugName) found = o;
  }, true);
  return tap(found);
}

// Moves every scroll view of the page by the same amount. A negative dy moves the content up and
// shows what lies lower: -480 reveals the equipment rows of the course form.
void Visit::scroll(double dy) {
  for (auto& sv : objectsOfKind<ScrollView>(view(), Kind::ScrollView)) sv->setContentY(sv->contentY() + dy);
  frames();
}

void Visit::frames(int n) { st_.backend->frames(n); }

// Writes the saved user details and token directly, so no login request is made here. Nothing in
// the tour signs the user out again, so later stops start with whatever was written last.
void Visit::signIn(const std::string& user, const Json& data) {
  pindleLib::setSaveValue("userDetails", Json{{"username", user}, {"data", data}});
  pindleLib::setSavedToken("sampleToken");
}

// Waits for at least n, so a list with more rows than expected also passes. On failure the message
// ends with the current scene's name, as the same path is awaited on several screens.
void Visit::waitForImages(const std::string& path, size_t n) {
  EXPECT_TRUE(st_.waitFor(std::to_string(n) + " images of " + path, [&] {
    size_t seen = 0;
    forEachObject(rt().stagePtr(), [&](const ObjectPtr& o) {
      if (o->kind() == Kind::Image && static_cast<Image&>(*o).path == path) ++seen;
    }, true);
    return seen >= n;
  })) << rt().scenes().currentName();
}

void Visit::waitForPage(bool text) {
  // Browser views are only looked at when the walk was started with pages. Without them the call
  // returns at once, so stops can call it in either mode.
  if (!pages_) return;
  // Each failed look overwrites this, so the failure message names the condition that was still
  // unmet at the end. The returns below assign it and then yield false through the comma operator.
  std::string missing;  // what the page lacked at the last look
  EXPECT_TRUE(st_.waitFor("the web page loaded and drawn, its cover gone", [&] {
    auto views = objectsOfKind<WebView>(view(), Kind::WebView);
    auto* page = views.empty() ? nullptr : st_.backend->webViews().nativeOf(views.back().get());
    if (!page || !page->widget()->isVisible()) return missing = "no browser view shown", false;
    // Gives a string such as "complete /some/folder/page.html", so the load state and the document
    // it belongs to are read in one look.
    std::string got = st_.evaluate(*page, "document.readyState + ' ' + location.pathname");
    std::string file = "/" + views.back()->file();
    // "complete" alone is not enough, since a blank or earlier document reports it too; the path
    // must also end in the expected file. The size test comes before the subtraction because
    // got.size() - file.size() is unsigned and would wrap round for a short answer.
    if (got.rfind("complete ", 0) != 0 || got.size() < file.size() ||
        got.compare(got.size() - file.size(), file.size(), file) != 0)
      return missing = "the document of " + file + " complete, not " + got, false;
    if (covered(rt())) return missing = "the cover gone", false;
    // The browser draws a moment after it reports the load.
    QImage drawn = page->picture();
    // A page with text needs more than 20 dark pixels, as an empty page can already be loaded.
    // With text false, as the video stops pass it, any picture that is not null will do.
    if (drawn.isNull() || (text && qt_testing::darkPixels(drawn, drawn.rect()) <= 20))
      return missing = "text drawn", false;
    return true;
  })) << rt().scenes().currentName() << ": " << missing;
}

void Visit::waitUncovered() {
  EXPECT_TRUE(st_.waitFor("the loading overlay gone", [&] { return !covered(rt()); })) << rt().scenes().currentName();
}

// Recognises the cover by its debug name alone. If the overlay were renamed, this would return
// false and the waits built on it would pass at once, so both names must change together.
bool covered(Runtime& rt) {
  bool up = false;
  forEachObject(rt.stagePtr(), [&](const ObjectPtr& o) { up = up || o->debugName == "loadingOverlay"; });
  return up;
}

// The match is exact. The 500 ms after it run whether or not the text came, so a failed wait costs
// them too.
void Visit::waitForText(const std::string& text) {
  EXPECT_TRUE(st_.waitFor("the text \"" + text + "\"", [&] { return findText(rt().stagePtr(), text) != nullptr; }));
  st_.backend->advance(500);  // a loading cover fades out
}

// Looks only at the top alert and compares the whole message, so an alert lying under another is
// not seen. The box is left open for the picture; walk closes it after the look.
void Visit::waitForAlert(const std::string& message) {
  EXPECT_TRUE(st_.waitFor("an alert saying \"" + message + "\"", [&] {
    auto* box = st_.backend->alerts().top();
    return box && box->isVisible() && box->messageLabel()->text().toStdString() == message;
  }));
}

// Also passes when the text never appeared. The save stops therefore call waitForAlert after it,
// which shows that the save was really tried and ended in an error.
void Visit::waitUntilGone(const std::string& text) {
  EXPECT_TRUE(st_.waitFor("the text \"" + text + "\" to go", [&] { return findText(rt().stagePtr(), text) == nullptr; }));
  frames();
}

// A failure shows within a second, whichever way the server fails.
void serveBadly(const std::string& base) {
  // Changes the shared settings for the current stop; walk puts its copy back before the next.
  // Call it ahead of the request that is to fail. A silent server is given up on through the 400
  // ms idle limit and the 1000 ms deadline, well inside the time a wait allows.
  auto& s = app::G().settings;
  s.serverBase = base;
  s.idleLimitMs = 400;
  s.deadlineMs = 1000;
}

// Lets the system choose a free port by listening without naming one, then closes the probe, so
// that connections to the port are refused. The port is static: it is found on the first call and
// used again by later stops.
void Visit::serverStopped() {
  static const quint16 port = [] {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();  // free again once the probe closes
  }();
  serveBadly("http://127.0.0.1:" + std::to_string(port));
}

// Here the connection succeeds and only the reply stays away, so the error must come from the time
// limits set in serveBadly. serverStopped covers the other case, where connecting already fails.
void Visit::serverSilent() {
  // Takes connections and answers nothing; lives for the run. Each
  // connection goes when the app hangs up, so tours do not pile them up.
  static QTcpServer* silent = [] {
    auto* t = new QTcpServer;
    t->listen(QHostAddress::LocalHost);
    QObject::connect(t, &QTcpServer::newConnection, t, [t] {
      while (QTcpSocket* c = t->nextPendingConnection())
        QObject::connect(c, &QTcpSocket::disconnected, c, &QObject::deleteLater);
    });
    return t;
  }();
  serveBadly("http://127.0.0.1:" + std::to_string(silent->serverPort()));
}

// Runs the whole list passes times on one app, so a second pass meets the state that the first one
// left. With pages true a real window is opened for the browser views. The server is declared
// first and is therefore destroyed last, after the app and stage that talk to it.
void walk(const Shape& shape, const std::function<void(const Stop&, qt_testing::QtStage&, Visit&)>& look,
          bool pages, int passes) {
  // The lists come from the stand-in server's sample content.
  standin::Server server{{.fixturesDir = STANDIN_FIXTURES, .checkConstant = app::Settings{}.checkConstant}};
  // Must run before baseUrl is read below. Port 0 lets the system pick a free one, so the address
  // differs from walk to walk and stops have to read it from the settings.
  server.start(0);
  qt_testing::QtStage st(shape.width, shape.height, /*simulator=*/true);
  // Declared after the stage it is built on, so it is destroyed before it. It stays empty when no
  // browser views are wanted.
  std::optional<eng::qt::StageWindow> window;
  if (pages) {
    window.emplace(*st.backend);
    window->resize(shape.width, shape.height);
    window->show();
  }
  app::App a(st.rt());
  a.globals().settings.serverBase = server.baseUrl();
  a.start();
  st.backend->advance(1000);
  Visit v(st, pages);
  // Copied after serverBase was set to the running server. A copy taken earlier would send every
  // stop to the default address once it is put back.
  const app::Settings settings = a.globals().settings;
  for (int pass = 0; pass < passes; ++pass) {
    for (const auto& stop : screenTour()) {
      a.globals().settings = settings;  // a stop that stopped the server had it for itself only
      stop.reach(v);
      v.frames();
      // At rest: the previous screen's cover has faded out, this one's has come or gone.
      EXPECT_TRUE(st.waitFor("every fade and slide run out", [&] { return st.rt().activeTransitions() == 0; }))
          << stop.name;
      // Called before any tidying up, so the caller sees popups and alerts as the stop left them.
      look(stop, st, v);
      // auto makes a copy of the child list, which the loop needs because removeSelf changes the
      // stage's own list while it runs. Only direct children of the stage are looked at.
      auto kids = st.rt().stage().children();
      for (auto& k : kids)
        if (k->debugName == "loginPopup") {
          k->removeSelf();
          a.globals().webViewInvisible = false;  // as closing it shows the pages again
        }
      // Its alerts answered by the button that changes nothing, as the next stop starts clear.
      while (auto* box = st.backend->alerts().top()) box->safeButton()->click();
    }
  }
}

// --- the check -----------------------------------------------------------------------

namespace {

// The edges a control must lie within, in content coordinates with y growing downwards, so top is
// the smaller number.
struct Band {
  double top, bottom, left, right;
};

// A control found on the stage, with the box it is judged by, which may be that of a picture
// inside or beside it. The two flags are noted when it is visited, since they depend on what was
// drawn before it and change as the visit goes on.
struct Control {
  ObjectPtr obj;
  Bounds box;
  bool frontOfBackdrop, frontOfBar;
};

// Builds the failure line, for example: IMG/a.png "Save" at y 400 to 440, x 20 to 300. A text
// counts as the control's label when its centre lies strictly inside the box, so text that only
// overlaps an edge is left out and several labels are all listed.
std::string describe(const Control& c, const ObjectPtr& stage) {
  std::ostringstream s;
  const Object& o = *c.obj;
  if (o.kind() == Kind::TextField) s << "field";
  else if (o.kind() == Kind::Image) s << static_cast<const Image&>(o).path;
  else s << (o.debugName.empty() ? "control" : o.debugName);
  // The label over it, when there is one.
  forEachObject(stage, [&](const ObjectPtr& t) {
    if (t->kind() != Kind::Text) return;
    auto tb = t->contentBounds();
    if (tb.centerX() > c.box.xMin && tb.centerX() < c.box.xMax && tb.centerY() > c.box.yMin &&
        tb.centerY() < c.box.yMax)
      s << " \"" << static_cast<const Text&>(*t).text() << "\"";
  }, true);
  s << " at y " << c.box.yMin << " to " << c.box.yMax << ", x " << c.box.xMin << " to " << c.box.xMax;
  return s.str();
}

}  // namespace

// Returns one line for each control that cannot be brought wholly into its allowed band, so an
// empty result means that all those found can be reached. It first collects the controls from back
// to front, then tests each one. Scroll positions are only calculated with, never changed. Call it
// when transitions have ended, as the boxes are read where they stand.
std::vector<std::string> unreachableControls(Runtime& rt) {
  const auto& m = rt.metrics();
  // The visible screen can be larger than the content area, with the same margin on opposite
  // sides. With contentHeight 480 and originY -30 it runs from -30 to 510.
  const Band screen{m.originY, m.contentHeight - m.originY, m.originX, m.contentWidth - m.originX};
  auto* scene = rt.scenes().currentScene();
  ObjectPtr view = scene ? scene->view : nullptr;
  auto barImage = app::bottomBarImage();
  // Null when the bar is absent or hidden. The comparison in visit then never matches, and the
  // band keeps the screen's bottom.
  Object* barGroup = barImage && barImage->visibleOnStage() ? barImage->parent() : nullptr;

  Band band = screen;
  if (view) {
    // The band starts under the header's first child. A page without a header, or with an empty
    // one, keeps the screen's top.
    forEachObject(view, [&](const ObjectPtr& o) {
      if (o->debugName == "header" && o->isGroup() && static_cast<Group&>(*o).numChildren() > 0)
        band.top = static_cast<Group&>(*o).child(0)->contentBounds().yMax;
    }, true);
  }
  if (barGroup) band.bottom = barImage->contentBounds().yMin;

  // What lies in front of the bar (a wheel rising from the screen's bottom) may reach the screen's bottom.
  bool frontOfBar = false;
  // Climbs the parents, so the view itself counts as inside. Without a current scene view is null
  // and the answer is false for every object.
  auto inView = [&](const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
      if (p == view.get()) return true;
    return false;
  };

  // Back to front; a backdrop that takes every touch covers what lies behind it.
  std::vector<Control> controls;
  // Set again at each backdrop, so it holds for the controls drawn after the latest one.
  bool frontOfBackdrop = false;
  // Both directions must reach 80 percent: on a screen of 320 by 480 that is 256 wide and 384
  // high. A full-width row 60 high stays an ordinary control.
  auto coversScreen = [&](const Bounds& b) {
    return b.width() >= 0.8 * (screen.right - screen.left) && b.height() >= 0.8 * (screen.bottom - screen.top);
  };
  // A page background or a backdrop (a popup's, a loading cover) that takes every touch.
  auto backdrop = [&](const Object& o) {
    // What was collected so far lies behind this object and can no longer be touched, so it is
    // dropped.
    controls.clear();
    // A backdrop outside the scene's view is a popup or cover lying over header and bar, so
    // controls in front of it may use the whole screen. A background inside the view leaves the
    // band as it is.
    frontOfBackdrop = !inView(o);
  };
  // Goes through the tree in drawing order, which the handling of backdrops and of the bar relies
  // on. A group that takes touches is judged as one control; other visible groups are only passed
  // through to their children.
  std::function<void(const ObjectPtr&)> visit = [&](const ObjectPtr& o) {
    if (o.get() == barGroup) {
      // The bar's own buttons lie outside the band and are not judged. What is visited from here
      // on is drawn in front of the bar.
      frontOfBar = true;
      return;
    }
    // The header stands above the band by definition, so its buttons would all be reported.
    if (o->debugName == "header") return;
    // An object counts when it has a touch handler and can be hit: either shown with some opacity,
    // or marked hit-testable although hidden.
    bool takesTouch = o->touch && (o->isVisible && o->alpha > 0 ? true : o->isHitTestable);
    if (o->isGroup()) {
      if (!o->isVisible) return;
      // Scroll views are left out here even if they have a touch handler, as their children must
      // be judged one by one. For other groups the first child gives the box, being the picture
      // the user sees, and the children are not visited.
      if (o->kind() != Kind::ScrollView && o->touch) {  // a button made of an image in a touch area
        auto& g = static_cast<Group&>(*o);
        if (g.numChildren() == 0) return;
        Bounds first = g.child(0)->contentBounds();
        if (coversScreen(first))
          backdrop(*o);
        else
          controls.push_back({o, first, frontOfBackdrop, frontOfBar});
        return;
      }
      for (auto& c : static_cast<Group&>(*o).children()) visit(c);
      return;
    }
    // A web view is a page that scrolls itself, half as wide again as the
    // screen by design; what a user taps in it is the page's.
    if (o->kind() == Kind::WebView) return;
    auto b = o->contentBounds();
    if (o->kind() == Kind::TextField) {
      // A field the page hides while it stands outside the band still counts.
      controls.push_back({o, b, frontOfBackdrop, frontOfBar});
      return;
    }
    if (!takesTouch) return;
    // An invisible touch margin around the picture beside it (the letter strip's) counts by that picture.
    if (!o->isVisible && o->parent() && o->parent()->isGroup()) {
      // Applies only when the group's first child is another object and a visible image. The
      // margin may then reach beyond the band without being reported, as long as the picture
      // itself fits.
      auto& g = static_cast<Group&>(*o->parent());
      if (g.numChildren() > 1 && g.child(0) != o && g.child(0)->kind() == Kind::Image && g.child(0)->isVisible)
        b = g.child(0)->contentBounds();
    }
    if (coversScreen(b)) {
      backdrop(*o);
      return;
    }
    controls.push_back({o, b, frontOfBackdrop, frontOfBar});
  };
  visit(rt.stagePtr());

  // Allows for rounding, so a control that ends exactly on an edge is not reported.
  constexpr double eps = 0.01;
  std::vector<std::string> out;
  for (auto& c : controls) {
    // The wider limits are chosen per control: the whole screen in front of a popup's backdrop,
    // and otherwise the band, extended down to the screen's bottom for what lies in front of the
    // bar.
    Band in = c.frontOfBackdrop ? screen : band;
    if (c.frontOfBar) in.bottom = screen.bottom;
    const Bounds& b = c.box;
    // Only vertical scrolling is considered below, so the horizontal position must already be
    // right.
    bool ok = b.xMin >= in.left - eps && b.xMax <= in.right + eps;
    auto* sv = scrollViewOf(*c.obj);
    // A locked view, or one with vertical scrolling off, cannot help the user, so its controls are
    // judged where they stand, like those outside any scroll view.
    if (sv && !sv->isLocked() && !sv->verticalScrollDisabled()) {
      auto box = viewBox(*sv);
      double top = std::max(in.top, box.yMin), bottom = std::min(in.bottom, box.yMax);
      double cur = sv->contentY();
      // lo and hi bound the shift that would show the whole control. The shift must bring its top
      // to the band's top or below and cannot pass the end of the scroll range. For a band from 60
      // to 420, a control from 600 to 640, contentY 0 and minContentY -300, lo is max(-540, -300)
      // = -300.
      double lo = std::max(top - b.yMin, sv->minContentY() - cur);
      // The shift must also bring the bottom edge to the band's bottom or above, and cannot go
      // past contentY 0. In the same example hi is min(420 - 640, 0) = -220, so any shift from
      // -300 to -220 works. With minContentY -200, lo would be -200, greater than hi, and the
      // control is reported. One taller than the band also fails here.
      double hi = std::min(bottom - b.yMax, -cur);
      ok = ok && lo <= hi + eps;
    } else {
      ok = ok && b.yMin >= in.top - eps && b.yMax <= in.bottom + eps;
    }
    if (!ok) out.push_back(describe(c, rt.stagePtr()));
  }
  return out;
}

// --- the stops -------------------------------------------------------------------------

namespace {

// Stores what the later calculator pages read, so each can be opened without walking through the
// pages before it. The types matter: the padcalc values are strings, as typed into fields, while
// the others are numbers.
void padInputs(Visit& v, const char* auxSpan) {
  v.set({{"groundBearingPressure", 200.0}, {"loaderCraneData", 164.808}, {"padcalc3f1", "6"},
         {"padcalc3f2", auxSpan}, {"padcalc3f3", "2.5"}, {"padcalc3f4", "0.5"},
         {"establishingForces", Json::array({6, 4, 1.99, 0.5})}, {"padcalc4f1", "329.62"}});
}

// Stores the three answers as strings, years included, so the comments and result pages can be
// opened without filling in the form.
void safetyAnswers(Visit& v, const char* manufacture, const char* installation, const char* reinstallation) {
  v.set({{"yearOfManufacture", manufacture}, {"yearOfInstallation", installation},
         {"isReinstallation", reinstallation}});
}

// A stop that shows the scene after storing values and typing into its fields.
Stop page(std::string name, std::string scene, std::vector<std::string> typed = {},
          std::function<void(Visit&)> before = {}, std::function<void(Visit&)> after = {}) {
  // Everything is captured by copy, because the stop is kept in a static list and run long after
  // page has returned. scene is copied, not moved, as both the stop and its function need it. The
  // order is fixed: before stores what the scene reads, go opens it, type fills its fields, and
  // after acts on the filled page.
  return {std::move(name), scene, [scene, typed, before, after](Visit& v) {
            if (before) before(v);
            v.go(scene);
            v.type(typed);
            if (after) after(v);
          }};
}

Stop toolInfo(int index) {
  return page("tool-info-" + std::to_string(index), "toolsInfoScene", {},
              [index](Visit& v) { v.set({{"toolsInfoScene", index}}); });
}

Stop toolInstructions(int index) {
  // The instructions scene takes its index from toolsInfoScene too, not from a variable named
  // after itself.
  return page("tool-instructions-" + std::to_string(index), "toolsInstructionsScene", {},
              [index](Visit& v) { v.set({{"toolsInfoScene", index}}); });
}

}  // namespace

// A list of the member or instructor areas, signed in as user, once its rows have come.
Stop list(std::string name, std::string scene, std::string user, Json data, size_t rows,
          std::function<void(Visit&)> before = {}) {
  return page(std::move(name), std::move(scene), {},
              [user, data, before](Visit& v) {
                // Signs in before the page opens, as the list is requested for the saved user. The
                // extra before step comes second and can still change what was stored.
                v.signIn(user, data);
                if (before) before(v);
              },
              [rows](Visit& v) { v.waitForImages("IMG/ToolsScene/smallBar.png", rows); });
}

// A news list with its first page of rows, once the thumbnail has come and the cover has gone.
Stop newsList(std::string name, std::string scene, std::string thumbnail) {
  return page(std::move(name), std::move(scene), {}, {}, [thumbnail](Visit& v) {
    // Six rows are the least to wait for. The thumbnail and the cover are awaited separately,
    // since rows can stand before their pictures have loaded and the cover may outlast both.
    v.waitForImages("IMG/HomeScene/tableBlock.png", 6);
    v.waitForImages("imageCache/" + thumbnail, 1);
    v.waitUncovered();
  });
}

// Opens the wheel of a course form box, turns each column to its row and,
// unless told to leave it open, closes it by its backdrop.
void pick(Visit& v, const std::string& box, std::vector<int> rows, bool close = true) {
  ObjectPtr found;  // on this visit's page, not on one still leaving
  forEachObject(v.view(), [&](const ObjectPtr& o) {
    if (o->debugName == box) found = o;
  }, false);
  v.tap(found);
  v.frames(24);  // the form's scroll to the box runs 400 ms
  auto wheel = app::openedWheel();
  // Returns without recording a failure when no wheel came up, for instance because the box was
  // not found.
  if (!wheel) return;
  // Wheel columns count from 1 and the vector from 0, hence the + 1. {6, 16, 8} selects row 6 in
  // column 1, row 16 in column 2 and row 8 in column 3.
  for (size_t c = 0; c < rows.size(); ++c) wheel->selectRow(rows[c], static_cast<int>(c) + 1);
  v.frames();
  if (close) {
    // On the left margin under the header, where no native field lets the touch through.
    TouchEvent ev;
    ev.x = v.rt().metrics().originX + 3;
    ev.y = v.rt().metrics().originY + 70;
    // The same event is sent twice, first with its default phase and then as ended, which together
    // make one tap.
    v.rt().dispatchTouch(ev);
    ev.phase = TouchPhase::Ended;
    v.rt().dispatchTouch(ev);
  }
  v.frames();
}

// The course form with a booked course of a type, its dates and its attachment;
// then, when given, what the user does on it.
Stop courseForm(std::string name, const char* type, const char* start, const char* end, const char* attachment,
                std::function<void(Visit&)> then = {}) {
  // The values are all strings, numbers and flags included. ins_id matches the one entry under
  // instructors, so the form can show that instructor's name. Equal start and end dates make a
  // course of one day.
  Json course = {{"id", "9001"},           {"ins_id", "14"},          {"course_name", type},
                 {"completed", "0"},       {"places", "2"},           {"loc_company", "Acme Lifting"},
                 {"loc_town", "Leeds"},    {"loc_postcode", "LS1 1AA"}, {"start_date", start},
                 {"end_date", end},        {"day1_start_time", "08:00:00"}, {"day1_end_time", "16:30:00"},
                 {"equipment_attachment", attachment}, {"notes", "Bring boots\nand a hard hat"},
                 {"instructors", Json::parse(R"([{"ins_id": "14", "ins_name": "Owen Oakes"}])")}};
  return page(
      std::move(name), "courseEditAdd", {},
      [course](Visit& v) { v.set({{"courseData", course}, {"insdata", course["instructors"]}}); }, then);
}

namespace {

constexpr const char* kInfoButton = "IMG/TPDirectoryScene/infoButton.png";

// The manufacturers' list, opened from its tile on the directory menu, once its rows have come.
void memberList(Visit& v) {
  // Goes through the menu and its tile, not straight to the list, so the app's own tap handler
  // prepares whatever the list needs.
  v.go("memberDirectoryScene");
  v.tapText("Manufacturers, Importers, Service Companies");
  v.waitForImages(kInfoButton, 5);
}

// The training providers' list, opened from its tile on the training menu, once its rows have come.
void tpList(Visit& v) {
  v.go("trainingScene");
  v.tapText("TP Directory");
  v.waitForImages(kInfoButton, 5);
}

// The details of the list's first company, once they have come.
void openFirstCompany(Visit& v) {
  // Relies on tapImage choosing the highest button. The home icon belongs to the details page, so
  // its arrival shows that the company's data is there.
  v.tapImage(kInfoButton);
  v.waitForImages("IMG/TPDirectoryScene/homeIcon.png", 1);
}

// A search form with a company name typed in, searched, once its rows have come.
void search(Visit& v, const std::string& form, const std::string& company, size_t rows) {
  // Only the first field is filled and the others stay as the form opens them. rows is the least
  // number of results to wait for.
  v.go(form);
  v.type({company});
  v.tapText("Search");
  v.waitForImages(kInfoButton, rows);
}

}  // namespace

// Built on the first call and shared by all walks after it, so nothing that differs between walks,
// such as the server's address, may be fixed while building it. The picture test uses the names as
// file names, with "-end" added for a scrolled page, so they must be unique and valid as such. Put
// a new stop where the state left by its neighbours suits it, or have it store all it needs.
const std::vector<Stop>& screenTour() {
  static const std::vector<Stop> stops = [] {
    const Json member = {{"access_mem", 1}, {"access_ins", 0}};
    const Json provider = {{"access_mem", 0.5}, {"cl_user", "1"}};
    std::vector<Stop> s = {
        page("home", "homeScene"),
        page("settings", "settingsScene"),
        page("lost-password", "lostPasswordScene", {"member1"}),
        {"login-member", "homeScene", [](Visit& v) {
           // The scene is opened first so that the popup comes up over it. walk removes the popup
           // after the look by its debug name.
           v.go("homeScene");
           app::loginPopup();
           v.frames();
         }},
        {"login-instructor", "settingsScene", [](Visit& v) {
           v.go("settingsScene");
           app::loginPopup(true);
           v.frames();
         }},
        page("tools", "toolsScene"),
        page("tools-lift", "toolsSelectedScene", {},
             [](Visit& v) { v.set({{"toolsSelectedScene", {{"category", "lift"}, {"title", "Lift Planning"}}}}); }),
        page("tools-exam", "toolsSelectedScene", {},
             [](Visit& v) { v.set({{"toolsSelectedScene", {{"category", "exam"}, {"title", "Examination"}}}}); }),
        newsList("news", "newsScene", "news-501.png"),
        // A list or a save that gets no reply says so; the screen's own buttons stay.
        {"news-server-stopped", "newsScene", [](Visit& v) {
           // Must come before go, as the page asks for its list when it opens.
           v.serverStopped();
           v.go("newsScene");
           v.waitForText(webService::kUnexpectedError);
         }},
        {"news-server-silent", "newsScene", [](Visit& v) {
           v.serverSilent();
           v.go("newsScene");
           v.waitForText(webService::kUnexpectedError);
         }},
        newsList("archive", "archiveScene", "news-401.png"),
        page("article", "articleScene", {}, [](Visit& v) {
          v.set({{"articleID", "501"}, {"articleTitle", "New guidance on lifting near overhead power lines"}});
        }, [](Visit& v) { v.waitForPage(); }),
        page("info", "infoScene"),
        page("contact", "contactScene"),
        page("training", "trainingScene"),
        {"training-in-depth", "CoursesPages.trainingCoursesInDepthPages", [](Visit& v) {
           v.go("trainingScene");
           // Earlier stops have filled the shared history. Emptying it makes openArticle start the
           // same way wherever this stop stands in the list.
           app::G().pageHistory.clear();
           app::openArticle("training", "Training and the association's links", "700");
           v.waitForPage();
         }},
        page("why-join", "AboutPages.whyJoinSubMenu"),
        page("oskratv", "oskratvScene"),
        page("preop-videos", "oskraPreOperationalChecksScene"),
        page("about", "aboutOSKRAScene"),
        page("about-page", "aboutOSKRADepthScene", {}, {}, [](Visit& v) { v.waitForPage(); }),
        page("social-media", "socialMediaScene"),
        page("faqs", "faqsScene", {}, {}, [](Visit& v) { v.waitForPage(); }),
        // Screens the article and FAQ pages' links reach.
        page("training-courses", "trainingCourseScene"),
        page("guidance-docs", "CoursesPages.subMenuGuidanceDocs"),
        page("applying", "AboutPages.applyingSubMenu"),
        page("safe-travel", "oskraSafeTravelScene"),
        page("quiz-intro", "OSKRAQuizIntroScene"),
        // The question with the longest answer, then one with its last answer ticked.
        page("quiz-question", "OSKRAQuizScene", {}, [](Visit& v) { v.set({{"quizChosen", 3}}); }),
        page("quiz-chosen", "OSKRAQuizScene", {}, [](Visit& v) { v.set({{"quizChosen", 5}}); },
             [](Visit& v) { v.tapNamed("answer3"); }),
        page("quiz-result", "OSKRAQuizResultScene", {},
             [](Visit& v) { v.set({{"correctAnswers", 23}, {"totalAnswers", 25}}); }),
        // The player's address is the stand-in's, on loopback: no video plays offline.
        page("video-player", "CoursesPages.embedYoutubeVideo", {}, [](Visit&) {
          // Read when the stop runs, not when the list is built, since each walk has its own
          // server and port.
          app::G().youtubeVideoURL = app::G().settings.serverBase + "/embed/sull0000001";
          app::G().youtubeVideoTitle = "The Safe Use of Lorry Loaders";
        }, [](Visit& v) { v.waitForPage(/*text=*/false); }),
        page("video-player-long-title", "CoursesPages.embedYoutubeVideo", {}, [](Visit&) {
          // Sets only the title; the address is still the one stored by the video-player stop, so
          // this stop has to follow it.
          app::G().youtubeVideoTitle = "Pre-Operational Checks Builders' Merchants";
        }, [](Visit& v) { v.waitForPage(/*text=*/false); }),
        page("course-operator", "CoursesPages.subMenuTrainingOperatorPage", {},
             [](Visit& v) { v.set({{"trainingFirstTitle", "Operator"}}); }),
        page("course-slinger", "CoursesPages.subMenuTrainingSlingerPage", {},
             [](Visit& v) { v.set({{"trainingFirstTitle", "Slinger / Signaller"}}); }),
        page("course-crane", "CoursesPages.subMenuTrainingCranePage", {},
             [](Visit& v) { v.set({{"trainingFirstTitle", "Crane Supervisor"}}); }),
        page("course-appointed", "CoursesPages.subMenuTrainingAppointedPage", {},
             [](Visit& v) { v.set({{"trainingFirstTitle", "Appointed Person"}}); }),
        page("course-examiner", "CoursesPages.subMenuTrainingExamPage", {},
             [](Visit& v) { v.set({{"trainingFirstTitle", "Thorough Examiner"}}); }),
        page("course-instructor", "CoursesPages.subMenuTrainingInstructorPage", {},
             [](Visit& v) { v.set({{"trainingFirstTitle", "Instructor"}}); }),
        page("course-manager", "CoursesPages.subMenuTrainingManagerPage", {},
             [](Visit& v) { v.set({{"trainingFirstTitle", "Manager - PUWER 9.2"}}); }),
        list("member-area", "memberAreaScene", "member1", member, 5),
        list("guidance", "guidanceScene", "member1", member, 3),
        list("instructor-area", "instructorAreaScene", "instructor1", {{"access_ins", "1"}}, 3),
        list("course-bookings", "courseBookingList", "provider1", provider, 5),
        // All eight courses: "Add Course" lies below the band until scrolled to.
        list("course-bookings-all", "courseBookingList", "provider1", provider, 8,
             [](Visit&) { app::G().coursesTotalLimit = 100; }),
        {"course-bookings-server-stopped", "courseBookingList", [provider](Visit& v) {
           v.signIn("provider1", provider);
           v.serverStopped();
           v.go("courseBookingList");
           v.waitForText(webService::kUnexpectedError);
         }},
        {"course-bookings-server-silent", "courseBookingList", [provider](Visit& v) {
           v.signIn("provider1", provider);
           v.serverSilent();
           v.go("courseBookingList");
           v.waitForText(webService::kUnexpectedError);
         }},
        list("course-instructors", "courseInstructorsList", "provider1", provider, 4, [](Visit& v) {
          // Takes away the limit of 100 that course-bookings-all put into the globals. walk
          // restores only the settings, so it would otherwise stay for the rest of the tour.
          app::G().coursesTotalLimit = nullptr;
          v.set({{"insdata", Json::parse(R"([{"ins_id": "12", "ins_name": "Ingrid Instructor"},
            {"ins_id": "14", "ins_name": "Owen Oakes"}, {"ins_id": "15", "ins_name": "Priya Nair"}])")}});
        }),
        page("course-form", "courseEditAdd", {}, [](Visit& v) { v.set({{"courseData", Json::object()}}); }),
        courseForm("course-form-save-server-stopped", "Lorry Loader", "2025-03-04", "2025-03-06", "", [](Visit& v) {
          // The form opens while the server still answers and the server is changed only now, so
          // it is the save that fails and not the opening.
          v.serverStopped();
          v.tapText("Save");
          v.waitUntilGone("Saving Course");
          v.waitForAlert(webService::kUnexpectedError);
        }),
        courseForm("course-form-save-server-silent", "Lorry Loader", "2025-03-04", "2025-03-06", "", [](Visit& v) {
          v.serverSilent();
          v.tapText("Save");
          v.waitUntilGone("Saving Course");
          v.waitForAlert(webService::kUnexpectedError);
        }),
        courseForm("course-form-lorry", "Lorry Loader", "2025-03-04", "2025-03-06", "Other"),
        // Its equipment rows, "Please Specify" shown for "Other".
        courseForm("course-form-lorry-equipment", "Lorry Loader", "2025-03-04", "2025-03-06", "Other",
                   [](Visit& v) { v.scroll(-480); }),
        courseForm("course-form-slinger", "Slinger / Signaller", "2025-03-04", "2025-03-06", ""),
        courseForm("course-form-one-day", "Appointed Person", "2025-03-04", "2025-03-04", ""),
        {"course-form-picker", "courseEditAdd", [](Visit& v) {
           // Replaces the booked course that a courseForm stop before it left in the variable, so
           // that the form opens empty.
           v.set({{"courseData", Json::object()}});
           v.go("courseEditAdd");
           v.frames();
           v.tapNamed("courseBox2");  // the Places box
           v.frames(24);               // and the form's scroll to it
         }},
        // A start date and time picked, the wheels closed again.
        {"course-form-picked", "courseEditAdd", [](Visit& v) {
           v.set({{"courseData", Json::object()}});
           v.go("courseEditAdd");
           pick(v, "courseBox4", {6, 16, 8});
           pick(v, "courseBox5", {9, 31});
         }},
        {"course-form-invalid-date", "courseEditAdd", [](Visit& v) {
           v.set({{"courseData", Json::object()}});
           v.go("courseEditAdd");
           // Column 1 is the month and column 2 the day, so rows 11 and 31 ask for 31 November, a
           // date that does not exist.
           pick(v, "courseBox4", {11, 31, 8});
         }},
        // The End Date's wheel left open on September, the equipment fields just above it.
        courseForm("course-form-date-picker", "Lorry Loader", "2025-03-04", "2025-03-06", "",
                   [](Visit& v) { pick(v, "courseBox7", {9, 6, 9}, false); }),
        // Company, then Postcode, as a user moves between them, then Enter on the postcode.
        {"course-form-postcode", "courseEditAdd", [](Visit& v) {
           v.set({{"courseData", Json::object()}});
           v.go("courseEditAdd");
           // Fields are known by their order on the page: 0 is Company and 4 is Postcode. A field
           // added above the postcode shifts these numbers.
           auto fields = objectsOfKind<TextField>(v.view(), Kind::TextField);
           // Repeats what the platform does when a user goes from one field to another: the old
           // field ends editing, the focus moves, then the new one begins. The first move has no
           // field to leave, hence the null.
           auto move = [&](const std::shared_ptr<TextField>& from, const std::shared_ptr<TextField>& to) {
             if (from) from->userEnd();
             v.rt().setKeyboardFocus(to);
             to->userBegin();
             v.frames();
           };
           move(nullptr, fields.at(0));
           move(fields.at(0), fields.at(4));
           // Input, submit and end follow in the order that typing and pressing Enter would give
           // them.
           fields.at(4)->userInput("LS1 1AA");
           fields.at(4)->userSubmit();
           fields.at(4)->userEnd();
           v.frames(24);  // the form's scroll to the field runs 400 ms
         }},
        courseForm("course-form-category", "Lorry Loader", "2025-03-04", "2025-03-06", "", [](Visit& v) {
          v.frames();
          v.tapNamed("categoryInfoButton");
          v.frames();
        }),
        page("member-directory", "memberDirectoryScene"),
        {"member-list", "MemberDirectoryListScene", memberList},
        {"member-details", "MemberDetailsScene", [](Visit& v) {
           memberList(v);
           openFirstCompany(v);
         }},
        {"member-details-long-email", "MemberDetailsScene", [](Visit& v) {
           // Opens one company directly from the two stored values, without the list. The wait for
           // its long email address shows that the intended company has loaded.
           v.set({{"MemberDirectory", "mmm"}, {"MemberDetails", 23}});
           v.go("MemberDetailsScene");
           v.waitForText("bookings.and.enquiries@yorkshiredalesloadercranehire.example");
         }},
        {"member-search", "searchMemberAreaScene", [](Visit& v) {
           memberList(v);
           v.tapImage("IMG/TPDirectoryScene/searchButton.png");
         }},
        {"member-search-list", "MemberSearchListScene", [](Visit& v) { search(v, "searchMemberAreaScene", "Crane", 4); }},
        {"tp-list", "TPDirectoryListScene", tpList},
        {"tp-details", "TPDetailsScene", [](Visit& v) {
           tpList(v);
           openFirstCompany(v);
         }},
        {"tp-search", "searchTPAreaScene", [](Visit& v) {
           tpList(v);
           v.tapImage("IMG/TPDirectoryScene/searchButton.png");
         }},
        {"tp-search-result", "TPSearchResultScene", [](Visit& v) { search(v, "searchTPAreaScene", "Training", 3); }},
        // The pad size calculator, its last page with and without the auxiliary stabiliser.
        page("pad-1", "ToolsPages.PadSize.padSizeCalc1", {"200", "10"}),
        page("pad-2", "ToolsPages.PadSize.padSizeCalc2", {"10", "1000", "1", "2000"}),
        page("pad-3", "ToolsPages.PadSize.padSizeCalc3", {"6", "4", "2.5", "0.5"}),
        page("pad-4", "ToolsPages.PadSize.padSizeCalc4", {}, [](Visit& v) { padInputs(v, "4"); }),
        page("pad-6", "ToolsPages.PadSize.padSizeCalc6", {}, [](Visit& v) { padInputs(v, "4"); }),
        page("pad-5", "ToolsPages.PadSize.padSizeCalc5", {}, [](Visit& v) { padInputs(v, "4"); }),
        page("pad-5-noaux", "ToolsPages.PadSize.padSizeCalc5", {}, [](Visit& v) { padInputs(v, "0"); }),
        // Lift plan preparation: both questionnaires to their results.
        page("lift-start", "ToolsPages.LiftPlan.liftFirstChoice"),
        page("lift-contract-q1", "ToolsPages.LiftPlan.liftContractLiftQuestions"),
        page("lift-site-q2", "ToolsPages.LiftPlan.liftSiteVisitQuestions", {}, {},
             [](Visit& v) { v.tapText("Yes"); }),
        page("lift-contract-result-1", "ToolsPages.LiftPlan.liftContractLiftResult", {},
             [](Visit& v) { v.set({{"contractLiftResult", 1}}); }),
        page("lift-contract-result-2", "ToolsPages.LiftPlan.liftContractLiftResult", {},
             [](Visit& v) { v.set({{"contractLiftResult", 2}}); }),
        page("lift-site-result-1", "ToolsPages.LiftPlan.liftSiteVisitResult", {},
             [](Visit& v) { v.set({{"siteVisitResult", 1}}); }),
        page("lift-site-result-2", "ToolsPages.LiftPlan.liftSiteVisitResult", {},
             [](Visit& v) { v.set({{"siteVisitResult", 2}}); }),
        // Sail and wind.
        page("sail-1", "ToolsPages.SailWind.sailWind1"),
        page("sail-2", "ToolsPages.SailWind.sailWind2", {"2", "4", "12.5"}),
        page("sail-3", "ToolsPages.SailWind.sailWind3", {}, [](Visit& v) {
          // The last two values are those typed in sail-2, stored here as numbers, so this page
          // can be opened without submitting the one before.
          v.set({{"sailWind1", 2.0}, {"sailWind2", 2.0}, {"sailWind3", 4.0}, {"sailWind4", 12.5}});
        }),
        page("sail-4", "ToolsPages.SailWind.sailWind4", {"10", "25"}),
        // Ready reckoner with its results; the sling selector to step 4.
        page("reckoner", "ToolsPages.ReadyReckoner.readyReckonerCalc", {"10", "6"}, {},
             [](Visit& v) { v.tapText("Submit"); }),
        page("sling-1", "ToolsPages.SlingerSelector.slingerSelector1", {"3", "4"}),
        page("sling-2", "ToolsPages.SlingerSelector.slingerSelector2", {},
             [](Visit& v) { v.set({{"slingerValue1", 5.0}}); }),
        page("sling-3", "ToolsPages.SlingerSelector.slingerSelector3", {"10"},
             [](Visit& v) { v.set({{"slingerValue1", 5.0}, {"slingerValue5", 7.07}}); }),
        page("sling-4", "ToolsPages.SlingerSelector.slingerSelector4", {"10"}),
        // The examination tools.
        page("testload-1", "ToolsPages.TestLoad.testLoad1", {"1234.5"}),
        page("testload-2", "ToolsPages.TestLoad.testLoad2", {"30", "12.5"},
             [](Visit& v) { v.set({{"testLoadB", 1100.0}, {"testLoadC", 1250.0}}); }),
        page("stability", "ToolsPages.StabilityTest.stabilityTest1", {"1000", "500"}),
        page("calibration-1", "ToolsPages.CalibrationCheck.calibrationCheck1", {"1000", "10", "8.5", "9"}),
        page("calibration-2", "ToolsPages.CalibrationCheck.calibrationCheck2", {}, [](Visit& v) {
          // Uses the figures that calibration-1 types, as numbers, with a required test load of
          // 1100, which is 1.1 times the rated 1000. Change both stops together to keep the
          // pictures consistent.
          v.set({{"ratedCapacity", 1000.0}, {"testLoadRequired", 1100.0}, {"maximumHydraulicRadius", 10.0},
                 {"warningRadius90", 8.5}, {"warningRadius100", 9.0}});
        }),
        page("sinkrate-1", "ToolsPages.SinkRate.sinkRate1", {"10", "1500"}),
        page("sinkrate-1-wheel", "ToolsPages.SinkRate.sinkRate1", {"10", "1500"}, {},
             [](Visit& v) { v.tapNamed("selectorField"); }),
        page("sinkrate-2", "ToolsPages.SinkRate.sinkRate2", {}, [](Visit& v) {
          // ratedCapacity is also set by calibration-2, to 1000.0, so this page needs its own
          // value stored again.
          v.set({{"hydraulicRadius", 11.99}, {"ratedCapacity", 1500.0}, {"timberHandling", 0}});
        }),
        page("safety-form", "ToolsPages.SafetySystemsCheck.safetySystemsCheck", {"1994", "2020"}),
        page("safety-form-wheel", "ToolsPages.SafetySystemsCheck.safetySystemsCheck", {"1994", "2020"}, {},
             [](Visit& v) { v.tapNamed("selectorField"); }),
        page("safety-comments", "ToolsPages.SafetySystemsCheck.safetySystemsCheckReinstallation", {},
             [](Visit& v) { safetyAnswers(v, "1994", "2020", "Yes"); }),
        page("safety-result-reinstallation", "ToolsPages.SafetySystemsCheck.safetySystemsCheckResult", {},
             [](Visit& v) { safetyAnswers(v, "1994", "2020", "Yes"); }),
        page("safety-result-2010", "ToolsPages.SafetySystemsCheck.safetySystemsCheckResult", {},
             [](Visit& v) { safetyAnswers(v, "", "2010", "No"); }),
        page("safety-result-none", "ToolsPages.SafetySystemsCheck.safetySystemsCheckResult", {},
             [](Visit& v) { safetyAnswers(v, "", "-1", "No"); }),
        page("preop", "ToolsPages.PreopCheck.preopCheck1", {"A. Driver", "AB12 CDE", "Type 16"}),
    };
    // Indexes run from 1 to 11 inclusive and become part of the names, from tool-info-1 to
    // tool-info-11.
    for (int i = 1; i <= 11; ++i) s.push_back(toolInfo(i));
    for (int i : {1, 3, 5, 10}) s.push_back(toolInstructions(i));
    return s;
  }();
  return stops;
}

}  // namespace tour
