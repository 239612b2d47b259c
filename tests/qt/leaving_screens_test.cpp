// Every screen of the tour in a real window, its fields and web views real
// widgets, left once by its back button and, reached again, once by a button
// of the bottom bar. The frames after each exit must touch nothing of the
// screen that has gone (the sanitizer build sees any read of freed memory),
// and no widget may stay behind for a field that is no longer on the stage,
// nor a web view's entry for a view that is no longer on it.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <set>

#include "shell/app.hpp"
#include "shell/bottomBar.hpp"
#include "engine/core/controls.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/webview.hpp"
#include "shell/pindleLib.hpp"
#include "qt_fixture.hpp"
#include "shell/sceneNames.hpp"
#include "screen_tour.hpp"

namespace {

using namespace eng;

// The scene each bar button opens (the others flip the bar's pages).
const std::pair<const char*, const char*> kBarScenes[] = {
    {"tools", app::scene::kTools}, {"training", app::scene::kTraining}, {"info", app::scene::kInfo},
    {"oskratv", app::scene::kOskratv}, {"news", app::scene::kNews},     {"contact", app::scene::kContact},
};

bool within(const Object& o, const Object* root) {
  for (const Object* p = &o; p; p = p->parent())
    if (p == root) return true;
  return false;
}

// The shown screen's own back (or home) corner button.
ObjectPtr backButton(tour::Visit& v) {
  auto b = pindleLib::back();
  return b && b->visibleOnStage() && within(*b, v.view().get()) ? b : nullptr;
}

// A shown bar button that opens a scene other than the current one.
ObjectPtr barButton(Runtime& rt) {
  for (auto& b : app::bottomBarButtons()) {
    if (!b->visibleOnStage()) continue;
    for (auto& [id, scene] : kBarScenes)
      if (b->id == id && rt.scenes().currentName() != scene) return b;
  }
  return nullptr;
}

// The native widgets over the window that belong to no field on the stage.
int strayWidgets(qt_testing::QtStage& st) {
  std::set<QWidget*> ours;
  auto& fields = st.backend->fields();
  for (auto& f : objectsOfKind<TextField>(st.rt().stagePtr(), Kind::TextField)) {
    if (auto* w = fields.widgetOf(f.get())) ours.insert(w);
    if (auto* w = fields.boxOf(f.get())) ours.insert(w);
  }
  int stray = 0;
  for (auto* w : fields.host()->findChildren<QLineEdit*>()) stray += !ours.count(w);
  for (auto* w : fields.host()->findChildren<QPlainTextEdit*>()) stray += !ours.count(w);
  return stray;
}

// Waits until the screen takes taps: its header has slid in and the cover
// shown while its page loads in the browser has gone.
::testing::AssertionResult settled(qt_testing::QtStage& st) {
  return st.waitFor("the header to slide in and the loading cover to go",
                    [&] { return st.rt().activeTransitions() == 0 && !tour::covered(st.rt()); });
}

// The first object of the tree with the name, among the shown ones.
ObjectPtr named(const ObjectPtr& root, const std::string& name) {
  ObjectPtr found;
  forEachObject(root, [&](const ObjectPtr& o) {
    if (!found && o->debugName == name) found = o;
  }, true);
  return found;
}

// Closes what a stop opened over its screen the way a user does: the login
// popup's Cancel, the category popup's cross, a tap on the header beside an
// open wheel (which covers the bar).
void closeWhatIsOver(tour::Visit& v) {
  v.tapNamed("categoryInfoClose");
  auto header = std::dynamic_pointer_cast<Group>(named(v.view(), "header"));
  if (named(v.rt().stagePtr(), "pickerWheel") && header && header->numChildren()) v.tap(header->child(0));
  auto over = v.rt().stage().children();  // a tap takes its popup off the stage
  for (auto& k : over) {
    if (k->debugName != "loginPopup" || k->removed()) continue;
    ObjectPtr cancel;
    forEachObject(k, [&](const ObjectPtr& o) {
      auto* b = dynamic_cast<pindleLib::TouchAreaButton*>(o.get());
      if (b && b->image()->isVisible && b->image()->path == "IMG/HomeScene/cancelButton.png") cancel = o;
    });
    v.tap(cancel);
  }
}

}  // namespace

TEST(LeavingScreens, EveryStopByItsBackButtonAndByABarButtonWithItsWidgetsShown) {
  std::set<std::string> withShownFields;
  tour::walk({"360x640", 360, 640}, [&](const tour::Stop& stop, qt_testing::QtStage& st, tour::Visit& v) {
    auto leave = [&](const char* how, const std::function<ObjectPtr()>& find) {
      ASSERT_TRUE(settled(st)) << stop.name;
      for (auto& f : objectsOfKind<TextField>(st.rt().stagePtr(), Kind::TextField)) {
        auto* w = st.backend->fields().widgetOf(f.get());
        QWidget* widget = w ? static_cast<QWidget*>(w) : st.backend->fields().boxOf(f.get());
        ASSERT_TRUE(widget) << stop.name << ": a field has no widget";
        if (widget->isVisible()) withShownFields.insert(stop.name);
      }
      std::weak_ptr<Object> left = v.view();
      auto gone = [&] {
        auto view = left.lock();
        return !view || view->removed();
      };
      // A page with a history of its own goes back through it first.
      for (int tries = 0; tries < 4 && !gone(); ++tries) {
        if (tries) closeWhatIsOver(v);
        auto button = find();
        if (!button) break;
        v.tap(button);
        for (int i = 0; i < 60 && !gone(); ++i) v.frames(1);
      }
      ASSERT_TRUE(gone()) << stop.name << " was not left by its " << how;
      v.frames(3);  // the old view is freed, then the widgets are brought up to date again
      EXPECT_EQ(strayWidgets(st), 0) << stop.name << ": widgets stay behind after leaving by its " << how;
      EXPECT_EQ(st.backend->webViews().count(), objectsOfKind<WebView>(st.rt().stagePtr(), Kind::WebView).size())
          << stop.name << ": a web view stays behind after leaving by its " << how;
    };
    if (stop.scene != app::scene::kHome) {  // the home screen has no back button
      leave("back button", [&] { return backButton(v); });
      stop.reach(v);
      v.frames();
    }
    leave("bar button", [&] { return barButton(st.rt()); });
  }, /*pages=*/true);
  // Among them the screens that keep their fields between visits.
  for (const char* name : {"course-form-lorry", "tp-search", "member-search", "lost-password", "login-member", "pad-1"})
    EXPECT_TRUE(withShownFields.count(name)) << name << " showed no field";
}
