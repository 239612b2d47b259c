// Native fields as real line edits over the canvas, and the keyring store's
// memory fallback.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "engine/core/webview.hpp"
#include "engine/qt/qt_keychain.hpp"
#include "engine/qt/window.hpp"
#include "qt_fixture.hpp"

namespace {

using namespace eng;
using qt_testing::QtStage;

// Shared rig for the field tests: a 272x408 content area shown in a 544x816 window, with one
// clipping container on the stage. Tests place fields in the container, run a frame so that the
// backend brings its widgets into line with the tree, and only then look a widget up.
struct FieldStage {
  QtStage st;
  // The window is built from the backend in st, so st must stay declared before it; members are
  // destroyed in reverse, which takes the window down first.
  qt::StageWindow w{*st.backend};
  std::shared_ptr<Container> clip = std::make_shared<Container>();
  FieldStage() {
    st.rt().configureContent(272, 408);
    w.resize(544, 816);  // scale 2, no letterbox
    w.show();
    QApplication::processEvents();
    // These are edges, not a position and size: y 100 to 200 is visible, so a field reaching above
    // 100 is cut and one starting at 245 is gone.
    clip->clip = {0, 100, 272, 200};
    st.stage().insert(clip);
  }
  // Null for a multi-line field, whose widget is found through boxOf instead.
  QLineEdit* widget(const ObjectPtr& f) { return st.backend->fields().widgetOf(f.get()); }
  void frame() { st.backend->frames(1); }
};

}  // namespace

TEST(QtFields, PlacedClippedAndHiddenWithTheTree) {
  FieldStage s;
  auto f = TextField::make(s.clip.get(), 136, 110, 120, 30);  // 95..125: its top is cut at 100
  s.frame();
  QLineEdit* e = s.widget(f);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->parentWidget(), &s.w);
  EXPECT_TRUE(e->isVisible());
  // A field is placed by its centre: left 136 - 60 = 76 and top 110 - 15 = 95, and with scale 2
  // that gives 152 and 190, size 240x60.
  EXPECT_EQ(e->geometry(), QRect(152, 190, 240, 60));
  // The mask is in the widget's own pixels: the clip edge lies at 100 * 2 = 200, ten below the
  // widget's top at 190, which leaves 50 of its 60 rows.
  EXPECT_EQ(e->mask().boundingRect(), QRect(0, 10, 240, 50));

  auto loose = std::make_shared<Group>();  // a group that is not on the stage
  // Each case has an undo, so the next one starts again from a visible field and a failure points
  // to one cause.
  struct Case {
    const char* name;
    std::function<void()> change, undo;
  } hiding[] = {
      {"field invisible", [&] { f->isVisible = false; }, [&] { f->isVisible = true; }},
      {"ancestor invisible", [&] { s.clip->isVisible = false; }, [&] { s.clip->isVisible = true; }},
      {"clipped away", [&] { f->y = 260; }, [&] { f->y = 110; }},
      {"off the stage", [&] { loose->insert(f); }, [&] { s.clip->insert(f); }},
  };
  // The same pointer e is read after every case, so hiding must keep the widget alive, even while
  // the field sits in the loose group.
  for (auto& c : hiding) {
    c.change();
    s.frame();
    EXPECT_FALSE(e->isVisible()) << c.name;
    c.undo();
    s.frame();
    EXPECT_TRUE(e->isVisible()) << c.name;
  }
  // Moving with the tree: a scrolled parent carries the widget along, unclipped here.
  f->y = 150;
  s.frame();
  // The field now spans 135 to 165, wholly inside the clip: its top is 135 * 2 = 270 and no mask
  // is left.
  EXPECT_EQ(e->geometry().top(), 270);
  EXPECT_TRUE(e->mask().isEmpty());

  // QPointer turns null when Qt deletes the widget; the plain pointer e would dangle and could not
  // be tested.
  QPointer<QLineEdit> gone = e;
  f->removeSelf();
  f.reset();
  s.frame();
  s.frame();
  EXPECT_TRUE(gone.isNull());
  EXPECT_EQ(s.st.backend->fields().count(), 0u);
}

// A screen may keep its fields across visits while its view goes with every
// change of screen: the widgets go with the view, before its groups are freed.
TEST(QtFields, AFieldKeptPastItsRemovedViewLosesItsWidgetAndGetsANewOneWhenPutBack) {
  FieldStage s;
  auto view = std::make_shared<Group>();
  s.clip->insert(view);
  auto row = std::make_shared<Group>();
  view->insert(row);
  auto line = TextField::make(row.get(), 136, 120, 120, 30);
  auto notes = TextField::make(row.get(), 136, 180, 200, 75, true);
  // Drops the test's own hold on the group, leaving it to its parent view, so that removing the
  // view can free it while line and notes live on.
  row.reset();
  s.frame();
  QPointer<QLineEdit> lineWidget = s.widget(line);
  QPointer<QPlainTextEdit> box = s.st.backend->fields().boxOf(notes.get());
  ASSERT_TRUE(lineWidget && box);

  view->removeSelf();
  view.reset();
  s.frame();
  EXPECT_TRUE(lineWidget.isNull());
  EXPECT_TRUE(box.isNull());
  s.frame();  // the groups are freed: the fields are not read through them

  s.clip->insert(line);
  s.frame();
  ASSERT_TRUE(s.widget(line));
  EXPECT_TRUE(s.widget(line)->isVisible());
  // Now a direct child of the clip, the field keeps its own coordinates: top (120 - 15) * 2 = 210.
  EXPECT_EQ(s.widget(line)->geometry(), QRect(152, 210, 240, 60));
}

TEST(QtFields, EventsArriveThroughTheRuntimeAndAppTextRaisesNone) {
  FieldStage s;
  auto f = TextField::make(s.clip.get(), 136, 150, 120, 30);
  std::vector<FieldEvent> events;
  f->listener = [&](const FieldEvent& ev) { events.push_back(ev); };
  // Set before the first frame, so the widget has to start out with this text.
  f->setText("ab");
  s.frame();
  QLineEdit* e = s.widget(f);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->text(), "ab");
  EXPECT_TRUE(events.empty()) << "a text the app sets raises no event";

  // The key reaches the widget at once, but its event waits for the next frame, where listeners
  // run.
  QTest::keyClicks(e, "c");
  EXPECT_TRUE(events.empty()) << "nothing before the next frame";
  s.frame();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].phase, FieldPhase::Editing);
  EXPECT_EQ(events[0].text, "abc");
  EXPECT_EQ(events[0].oldText, "ab");
  EXPECT_EQ(f->text(), "abc");

  // The app rewrites the text in its handler: the widget follows, no new event.
  f->listener = [&](const FieldEvent& ev) {
    events.push_back(ev);
    if (ev.phase == FieldPhase::Editing) f->setText("X");
  };
  QTest::keyClicks(e, "d");
  s.frame();
  EXPECT_EQ(e->text(), "X");
  // One event for "ab" plus c and one for the typed d; the rewrite to X adds none, or the handler
  // would set itself off again.
  EXPECT_EQ(events.size(), 2u);

  QTest::keyClick(e, Qt::Key_Return);
  s.frame();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events.back().phase, FieldPhase::Submitted);

  // A field whose object went before its event arrived hears nothing.
  QTest::keyClicks(e, "z");
  f->listener = nullptr;
  f->removeSelf();
  f.reset();
  s.frame();
  EXPECT_EQ(events.size(), 3u);
}

TEST(QtFields, KindsAndKeyboardFocus) {
  FieldStage s;
  auto user = TextField::make(s.clip.get(), 136, 120, 120, 30);
  auto pass = TextField::make(s.clip.get(), 136, 160, 120, 30);
  pass->isSecure = true;
  pass->inputType = "decimal";
  user->inputType = "phone";
  s.frame();
  EXPECT_EQ(s.widget(pass)->echoMode(), QLineEdit::Password);
  EXPECT_EQ(s.widget(user)->echoMode(), QLineEdit::Normal);
  // The whole set of flags is compared, so an extra hint on the password field would fail this
  // too.
  EXPECT_EQ(s.widget(pass)->inputMethodHints(), Qt::ImhFormattedNumbersOnly);
  EXPECT_EQ(s.widget(user)->inputMethodHints(), Qt::ImhDialableCharactersOnly);

  s.w.activateWindow();
  // A widget has the keyboard focus only in an active window, so the focus checks below depend on
  // this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&s.w));
  // Both listeners write to one list, which lets the test check the order of events across the two
  // fields.
  std::vector<std::string> seen;
  auto phase = [](const FieldEvent& ev) {
    return ev.phase == FieldPhase::Began ? "began" : ev.phase == FieldPhase::Ended ? "ended" : "other";
  };
  user->listener = [&](const FieldEvent& ev) { seen.push_back(std::string("user ") + phase(ev)); };
  pass->listener = [&](const FieldEvent& ev) { seen.push_back(std::string("pass ") + phase(ev)); };

  // The app gives the keyboard to a field: the widget has the focus, no "began".
  s.st.rt().setKeyboardFocus(user);
  s.frame();
  EXPECT_TRUE(s.widget(user)->hasFocus());
  EXPECT_TRUE(seen.empty());

  // The user clicks the other field.
  QTest::mouseClick(s.widget(pass), Qt::LeftButton);
  s.frame();
  EXPECT_EQ(s.st.rt().keyboardFocus(), pass);
  // The field losing the focus must report before the one gaining it.
  EXPECT_EQ(seen, (std::vector<std::string>{"user ended", "pass began"}));

  // Clearing the focus takes it from the widget.
  s.st.rt().setKeyboardFocus(nullptr);
  s.frame();
  EXPECT_FALSE(s.widget(pass)->hasFocus());
  EXPECT_EQ(seen.back(), "pass ended");
}

TEST(QtFields, MultiLineBoxIsARealTextEditWithLines) {
  FieldStage s;
  auto notes = TextField::make(s.clip.get(), 136, 150, 200, 75, true);
  std::vector<FieldEvent> events;
  notes->listener = [&](const FieldEvent& ev) { events.push_back(ev); };
  notes->setText("one\ntwo");
  s.frame();
  EXPECT_EQ(s.widget(notes), nullptr);
  QPlainTextEdit* box = s.st.backend->fields().boxOf(notes.get());
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->isVisible());
  // Left (136 - 100) * 2 = 72 and top (150 - 37.5) * 2 = 225, size 400x150.
  EXPECT_EQ(box->geometry(), QRect(72, 225, 400, 150));
  EXPECT_EQ(box->toPlainText(), "one\ntwo");
  EXPECT_TRUE(events.empty()) << "a text the app sets raises no event";

  // Return is a new line, not a submit.
  box->moveCursor(QTextCursor::End);
  QTest::keyClick(box, Qt::Key_Return);
  QTest::keyClicks(box, "3");
  s.frame();
  // Return and the 3 count as one edit each.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events.back().phase, FieldPhase::Editing);
  EXPECT_EQ(notes->text(), "one\ntwo\n3");

  notes->setText("reset");
  s.frame();
  EXPECT_EQ(box->toPlainText(), "reset");
  EXPECT_EQ(events.size(), 2u);

  notes->isVisible = false;
  s.frame();
  EXPECT_FALSE(box->isVisible());
}

// Frames run by tests and measurements, with no window and no event loop,
// free what a window and a running loop would: the entries of freed fields
// and web views, and what was given to deleteLater outside any event (as a
// cancelled request's reply or a removed page's parts are).
TEST(QtBackend, FramesWithoutAWindowKeepNothingOfFreedViewsNorOfObjectsDeletedLater) {
  QtStage st;
  auto field = TextField::make(&st.stage(), 100, 100, 120, 30);
  auto view = WebView::make(&st.stage(), 136, 200, 272, 200);
  st.backend->frames(1);
  EXPECT_EQ(st.backend->fields().count(), 1u);
  EXPECT_EQ(st.backend->webViews().count(), 1u);
  QPointer<QObject> later = new QObject;
  later->deleteLater();
  field->removeSelf();
  view->removeSelf();
  field.reset();
  view.reset();
  st.backend->frames(2);
  EXPECT_TRUE(later.isNull());
  EXPECT_EQ(st.backend->fields().count(), 0u);
  EXPECT_EQ(st.backend->webViews().count(), 0u);
}

TEST(QtKeychain, FallsBackToMemoryWhenNoKeyringAnswersAndWritesNoFile) {
  QTemporaryDir home;
  QByteArray oldHome = qgetenv("HOME"), oldBus = qgetenv("DBUS_SESSION_BUS_ADDRESS"),
             oldMode = qgetenv("OSKRA_CREDENTIALS");
  qputenv("HOME", home.path().toLocal8Bit());
  // No socket exists at this path, so connecting to the session bus fails on any machine.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/oskra-test-bus");
  // The test main sets this to memory when it is unset; it is removed here so that the fallback
  // comes from the dead bus and not from that setting.
  qunsetenv("OSKRA_CREDENTIALS");
  {
    // The store lives in its own block, so it is destroyed before the files are searched and a
    // write made on its way out would be found too.
    qt::KeychainCredentials store(qt::platformKeyring("OSKRA-test"), {"savedPassword"});
    store.settle();
    EXPECT_EQ(store.get("savedPassword"), std::nullopt);
    store.set("savedPassword", "s3cret-Value");
    store.set("cyperToken", "tok3n");
    store.settle();
    EXPECT_FALSE(store.usesKeyring());
    EXPECT_EQ(store.get("savedPassword"), "s3cret-Value");
    // Setting nullopt removes the entry, and get then reports it as absent.
    store.set("cyperToken", std::nullopt);
    EXPECT_EQ(store.get("cyperToken"), std::nullopt);
  }
  // HOME pointed at this folder while the store ran, so a file it wrote below the home directory
  // turns up here.
  for (auto& e : std::filesystem::recursive_directory_iterator(home.path().toStdString())) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("s3cret-Value"), std::string::npos) << e.path();
  }
  qputenv("HOME", oldHome);
  // qgetenv gives a null array for an unset variable and an empty one for a variable set to
  // nothing, so isNull tells whether to unset it or put the old value back for later tests.
  oldBus.isNull() ? qunsetenv("DBUS_SESSION_BUS_ADDRESS") : qputenv("DBUS_SESSION_BUS_ADDRESS", oldBus);
  oldMode.isNull() ? qunsetenv("OSKRA_CREDENTIALS") : qputenv("OSKRA_CREDENTIALS", oldMode);
}
