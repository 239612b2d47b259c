// The login on the whole desktop stack: real line edits, the Qt network
// client, the stand-in server and non-modal message boxes. The window is
// written to the temporary folder as oskra-login-<name>.png.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <httplib.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <thread>

#include "shell/app.hpp"
#include "engine/core/scene.hpp"
#include "engine/qt/qt_alerts.hpp"
#include "engine/qt/window.hpp"
#include "shell/globals.hpp"
#include "shell/loginPopup.hpp"
#include "shell/pindleLib_store.hpp"
#include "qt_fixture.hpp"
#include "standin.hpp"
#include "shell/webService.hpp"

namespace {

using namespace eng;
using qt_testing::QtStage;

struct Desktop {
  // The constant comes from the app's own default settings, so both sides of the login check agree
  // on it.
  standin::Server server{{.fixturesDir = STANDIN_FIXTURES, .checkConstant = app::Settings{}.checkConstant}};
  QtStage st;
  qt::StageWindow window{*st.backend};
  std::unique_ptr<app::App> a;
  // savedData: the saved-data file's content as the app finds it at start.
  explicit Desktop(int w = 544, int h = 816, const std::optional<std::string>& savedData = std::nullopt) : st(w, h) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the app is created and can read it.
    if (savedData) std::ofstream(st.docPath("savedData.json")) << *savedData;
    server.start(0);
    window.resize(w, h);
    a = std::make_unique<app::App>(st.rt());
    a->globals().settings.serverBase = server.baseUrl();
    a->start();
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    st.backend->frames(30);
  }
  // The body runs before any member is destroyed, so the app goes while the window, stage and
  // server are still there.
  ~Desktop() { a.reset(); }
  // The alert over the window, or null.
  qt::AlertBox* openBox() {
    // A box that is still held but no longer visible counts as none, so a test can check for null
    // after pressing its button.
    qt::AlertBox* box = st.backend->alerts().top();
    return box && box->isVisible() ? box : nullptr;
  }
  // Taps the centre of an object through the window's own mouse handling.
  void tap(const ObjectPtr& o) { qt_testing::tapInWindow(window, *st.backend, *o); }
  // Takes the first match among the shown objects and returns null when there is none. tap()
  // dereferences what it gets, so the path must be on the shown screen.
  std::shared_ptr<Image> image(const std::string& path) {
    std::shared_ptr<Image> found;
    forEachObject(
        st.rt().stagePtr(),
        [&](const ObjectPtr& o) {
          if (!found && o->kind() == Kind::Image && static_cast<Image&>(*o).path == path)
            found = std::static_pointer_cast<Image>(o);
        },
        true);
    return found;
  }
  // Sorted from top to bottom because findChildren does not order by position: on the login forms
  // index 0 is the user name and index 1 the password. Hidden edits are left out, so an empty list
  // means that no field is showing.
  std::vector<QLineEdit*> edits() {
    std::vector<QLineEdit*> out;
    for (auto* e : window.findChildren<QLineEdit*>())
      if (e->isVisible()) out.push_back(e);
    std::sort(out.begin(), out.end(), [](QLineEdit* x, QLineEdit* y) { return x->y() < y->y(); });
    return out;
  }
  // Frames until a message box shows its message (bounded by real time).
  std::string waitForBox() {
    // The polling lambda sets this pointer. After a timeout it is still null and the empty string
    // returned fails the caller's comparison too. A box left open would satisfy the next wait at
    // once, so close it before waiting for another.
    qt::AlertBox* box = nullptr;
    EXPECT_TRUE(st.waitFor("a message box", [&] { return (box = openBox()) != nullptr; }));
    return box ? box->messageLabel()->text().toStdString() : "";
  }
  void snap(const std::string& name) {
    window.grab().save(QDir::tempPath() + "/oskra-login-" + QString::fromStdString(name) + ".png");
  }
};

}  // namespace

TEST(QtLogin, SettingsScreenLogsInOverTheNetwork) {
  Desktop d;
  d.tap(d.image("IMG/HomeScene/settingButton.png"));
  ASSERT_EQ(d.st.rt().scenes().currentName(), "settingsScene");
  auto edits = d.edits();
  ASSERT_EQ(edits.size(), 2u);
  EXPECT_EQ(edits[1]->echoMode(), QLineEdit::Password);

  QTest::mouseClick(edits[0], Qt::LeftButton);
  QTest::keyClicks(edits[0], "provider1");
  // The password holds an ampersand and a space on purpose: put unescaped into a query string, it
  // would end at "Loader" and the login would fail.
  QTest::mouseClick(edits[1], Qt::LeftButton);
  QTest::keyClicks(edits[1], "Loader&Crane 9");
  d.st.backend->frames(2);
  d.snap("settings");
  d.tap(d.image("IMG/SettingsScene/doneButton.png"));
  EXPECT_EQ(d.waitForBox(), "Login Confirmed.");
  d.snap("settings-confirmed");
  d.openBox()->buttons().front()->click();
  d.st.backend->frames(2);
  EXPECT_EQ(d.openBox(), nullptr);
  EXPECT_TRUE(pindleLib::hasInstructorAccess()) << "cl_user 1 of the sample provider";
  EXPECT_EQ(pindleLib::getSavedPassword(), "Loader&Crane 9");
}

// A start that finds the saved data unreadable says so in the window once,
// the first time the data is read (here the settings screen), and not on
// later reads. The window is written as oskra-login-unreadable-<shape>.png.
TEST(QtLogin, UnreadableSavedDataIsToldOnceInTheWindow) {
  // Each shape gets a Desktop of its own, so the message is expected once per start of the app,
  // not once for the whole test.
  for (auto [w, h] : {std::pair{320, 480}, {360, 640}, {1080, 2340}}) {
    const std::string shape = std::to_string(w) + "x" + std::to_string(h);
    // Two braces are opened and none is closed, so this does not parse, although the user name can
    // be read in the text. The field checked below must stay empty all the same.
    Desktop d(w, h, R"({"userDetails":{"username":"provider1")");
    d.tap(d.image("IMG/HomeScene/settingButton.png"));
    ASSERT_EQ(d.st.rt().scenes().currentName(), "settingsScene") << shape;
    EXPECT_EQ(d.waitForBox(),
              "The app's saved data could not be read and was set aside, so the app starts without it. If you were "
              "logged in, please enter your login again in Settings.")
        << shape;
    EXPECT_TRUE(d.st.backend->renderStage().save(QDir::tempPath() + "/oskra-login-unreadable-" +
                                                 QString::fromStdString(shape) + ".png"));
    QTest::mouseClick(d.openBox()->buttons().front(), Qt::LeftButton);
    d.st.backend->frames(2);
    EXPECT_EQ(d.openBox(), nullptr) << shape;
    EXPECT_TRUE(d.edits().at(0)->text().isEmpty()) << shape << ": no user name from the unreadable file";
    EXPECT_TRUE(QFile::exists(QString::fromStdString(d.st.docPath("savedData.json.unreadable.1")))) << shape;
    // Home and back to the settings screen: the data is read again, nothing more is said.
    d.tap(d.image("IMG/HomeScene/homeButton.png"));
    d.tap(d.image("IMG/HomeScene/settingButton.png"));
    ASSERT_EQ(d.st.rt().scenes().currentName(), "settingsScene") << shape;
    d.st.backend->frames(5);
    EXPECT_EQ(d.st.backend->alerts().openCount(), 0u) << shape;
  }
}

TEST(QtLogin, PopupAboveTheBarWithItsFieldsAndAFailedLogin) {
  Desktop d;
  app::loginPopup(true);
  d.st.backend->frames(3);
  auto edits = d.edits();
  ASSERT_EQ(edits.size(), 2u);
  // Key events are sent straight to the widget, so no click is needed first.
  QTest::keyClicks(edits[0], "instructor1");
  QTest::keyClicks(edits[1], "not-it");
  d.st.backend->frames(2);
  d.snap("popup");
  d.tap(d.image("IMG/HomeScene/loginButton.png"));
  EXPECT_EQ(d.waitForBox(), "The password is incorrect.");
  d.openBox()->buttons().front()->click();
  d.st.backend->frames(2);
  EXPECT_EQ(d.edits().size(), 2u) << "a failed login leaves the popup open";
  d.tap(d.image("IMG/HomeScene/cancelButton.png"));
  d.st.backend->frames(2);
  EXPECT_TRUE(d.edits().empty());
  EXPECT_FALSE(d.a->globals().webViewInvisible);
}

TEST(QtLogin, LostPasswordScreen) {
  Desktop d;
  d.st.rt().scenes().gotoScene("lostPasswordScene");
  d.st.backend->frames(3);
  auto edits = d.edits();
  ASSERT_EQ(edits.size(), 1u);
  QTest::keyClicks(edits[0], "member1@example.org");
  d.st.backend->frames(2);
  d.snap("lost-password");
  std::shared_ptr<Text> submit;
  // Hidden objects are visited as well, and a later match replaces an earlier one.
  forEachObject(d.st.rt().stagePtr(), [&](const ObjectPtr& o) {
    if (o->kind() == Kind::Text && static_cast<Text&>(*o).text() == "Submit") submit = std::static_pointer_cast<Text>(o);
  });
  ASSERT_TRUE(submit);
  d.tap(submit);
  EXPECT_EQ(d.waitForBox(), "An email with instructions to reset your password has been sent to your email address.");
}

TEST(QtLogin, AHostileServerNeitherCrashesTheAppNorBlocksTheNextLogin) {
  Desktop d;
  // Atomic because the server's threads read it while the test thread sets it. Both endless
  // answers check it before each write, so they end early at shutdown.
  std::atomic<bool> stopping{false};
  std::string mode;
  httplib::Server hostile;
  hostile.Get("/app/call.php", [&](const httplib::Request& req, httplib::Response& res) {
    if (mode == "trickle") {
      // One byte every 100 ms up to 100 bytes would take 10 s. Each gap is below the 400 ms idle
      // limit, so only the 1500 ms deadline can end it, after about 15 bytes.
      res.set_chunked_content_provider("application/octet-stream", [&](size_t sent, httplib::DataSink& sink) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return !stopping && sent < 100 && sink.write(" ", 1);
      });
    } else if (mode == "huge") {
      // Announces 500 MiB and sends it in 64 KiB chunks; 8000 of them fit exactly, so the writes
      // never pass the announced length.
      res.set_content_provider(size_t{500} << 20, "application/octet-stream",
                               [&](size_t, size_t, httplib::DataSink& sink) {
                                 static const std::string chunk(64 * 1024, ' ');
                                 return !stopping && sink.write(chunk.data(), chunk.size());
                               });
    } else if (req.get_param_value("type") == "hash") {
      // A well-formed answer to the hash request lets the login go on to its next request, which
      // gets the deeply nested one.
      res.set_content(R"({"status":1,"hash":"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"})",
                      "application/json");
    } else {
      // The million brackets are balanced, so this is valid JSON and tests depth alone: a parser
      // that recurses once per level could run out of stack.
      res.set_content(R"({"data":)" + std::string(1000000, '[') + std::string(1000000, ']') + "}", "application/json");
    }
  });
  hostile.set_keep_alive_max_count(1);  // no idle connection holds up stop()
  int port = hostile.bind_to_any_port("127.0.0.1");
  // listen_after_bind() blocks until stop() is called, so it needs its own thread. The port is
  // already known from the bind above.
  std::thread serving([&] { hostile.listen_after_bind(); });
  while (!hostile.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  // A reference to the running app's settings: the shortened limits stay in force for the last
  // login too.
  auto& set = d.a->globals().settings;
  set.serverBase = "http://127.0.0.1:" + std::to_string(port);
  set.idleLimitMs = 400;  // the trickle is never silent this long
  set.deadlineMs = 1500;
  struct Case {
    std::string mode, message;
  } cases[] = {{"trickle", "An unexpected error occured. Please try again."},
               {"huge", "An unexpected error occured. Please try again."},
               {"deep", "The username or password is incorrect. Please try again."}};
  for (auto& c : cases) {
    // Set before the login starts, as the handler picks its answer by it when the request arrives.
    mode = c.mode;
    webService::initiateLogin("provider1", "Loader&Crane 9");
    EXPECT_EQ(d.waitForBox(), c.message) << c.mode;
    // Closed here so that the next round's waitForBox() cannot pick up this round's message.
    if (auto* box = d.openBox()) box->buttons().front()->click();
    d.st.backend->frames(2);
    EXPECT_FALSE(webService::loginInProgress()) << c.mode;
  }
  // The flag comes first so that an answer still being written ends and stop() is not held up. The
  // join must follow before the function returns: the handlers refer to its locals, and destroying
  // a joinable std::thread ends the program.
  stopping = true;
  hostile.stop();
  serving.join();
  // The same app, with the real server back: the next login goes through.
  set.serverBase = d.server.baseUrl();
  webService::initiateLogin("provider1", "Loader&Crane 9");
  EXPECT_EQ(d.waitForBox(), "Login Confirmed.");
}
