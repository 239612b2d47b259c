// The desktop credential store with a keyring that answers slowly or not at
// all: the event thread never waits on it, a late answer is taken, and a
// keyring that takes nothing is said once a run.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>

#include "shell/app.hpp"
#include "engine/qt/backend.hpp"
#include "engine/qt/window.hpp"
#include "shell/globals.hpp"
#include "shell/loginPopup.hpp"
#include "shell/pindleLib_store.hpp"
#include "qt_fixture.hpp"
#include "recording_alerts.hpp"
#include "shell/skeleton.hpp"
#include "shell/webService.hpp"
#include "standin.hpp"

namespace {

using namespace std::chrono_literals;

// Holds its entries in memory and answers each call only after a delay, or
// when released.
class SlowKeyring : public eng::qt::Keyring {
 public:
  explicit SlowKeyring(std::chrono::milliseconds delay) : delay_(delay) {}
  Answer read(const std::string& key) override {
    wait();
    std::lock_guard lock(m_);
    auto it = entries.find(key);
    return {true, it == entries.end() ? std::nullopt : std::optional(it->second), ""};
  }
  Answer write(const std::string& key, const std::optional<std::string>& value) override {
    wait();
    std::lock_guard lock(m_);
    if (value)
      entries[key] = *value;
    else
      entries.erase(key);
    return {true, std::nullopt, ""};
  }
  void release() {
    {
      std::lock_guard lock(m_);
      released_ = true;
    }
    cv_.notify_all();
  }
  std::optional<std::string> entry(const std::string& key) {
    std::lock_guard lock(m_);
    auto it = entries.find(key);
    return it == entries.end() ? std::nullopt : std::optional(it->second);
  }
  std::map<std::string, std::string> entries;

 private:
  void wait() {
    std::unique_lock lock(m_);
    cv_.wait_for(lock, delay_, [this] { return released_; });
  }
  std::chrono::milliseconds delay_;
  std::mutex m_;
  std::condition_variable cv_;
  bool released_ = false;
};

// Takes nothing and reads nothing, as a locked keyring without a prompt.
class RefusingKeyring : public eng::qt::Keyring {
 public:
  Answer read(const std::string&) override { return {false, std::nullopt, "locked"}; }
  Answer write(const std::string&, const std::optional<std::string>&) override { return {false, std::nullopt, "locked"}; }
};

// An entry as the app stores it: the secret with the user it was saved for.
std::string owned(const std::string& user, const std::string& secret) {
  return nlohmann::json{{"user", user}, {"secret", secret}}.dump();
}

constexpr const char* kKeptMessage =
    "The password and the login token are kept in memory for this run only and never written to a file, "
    "so a later run no longer has them.";

// The app on a Qt stage with the stand-in server, and the messages of its alerts.
struct AppRun {
  AppRun(int w, int h, std::shared_ptr<eng::qt::Keyring> keyring, const std::string& savedData = "")
      : st(w, h, /*simulator=*/true, std::move(keyring), pindleLib::secretEntries()) {
    if (!savedData.empty()) std::ofstream(st.docPath("savedData.json")) << savedData;
    server.start(0);
    alerts = std::make_unique<qt_testing::RecordingAlerts>(st.rt().services());
    a = std::make_unique<app::App>(st.rt());
    a->globals().settings.serverBase = server.baseUrl();
    a->start();
  }
  int shown(const std::string& message) { return alerts->count(message); }
  void logIn(const std::string& user, const std::string& password) {
    int before = shown("Login Confirmed.");
    webService::initiateLogin(user, password);
    EXPECT_TRUE(st.waitFor("the login", [&] { return shown("Login Confirmed.") > before; }));
  }
  standin::Server server{{.fixturesDir = STANDIN_FIXTURES, .checkConstant = app::Settings{}.checkConstant}};
  qt_testing::QtStage st;
  std::unique_ptr<qt_testing::RecordingAlerts> alerts;
  std::unique_ptr<app::App> a;
};

}  // namespace

TEST(QtKeychain, AKeyringThatTakesTenSecondsLeavesEveryFrameOnTime) {
  auto keyring = std::make_shared<SlowKeyring>(10s);
  keyring->entries = {{"cyperToken", owned("", "old-token")}, {"savedPassword", owned("", "old-pass")}};
  qt_testing::QtStage st(544, 816, /*simulator=*/true, keyring, pindleLib::secretEntries());
  auto& backend = *st.backend;
  app::App a(backend.runtime());

  // Each step runs the app's own reads and writes of the secrets within frames.
  QElapsedTimer clock;
  double slowest = 0;
  auto step = [&](const std::function<void()>& fn) {
    clock.start();
    fn();
    backend.frames(3);
    slowest = std::max(slowest, static_cast<double>(clock.elapsed()));
  };
  step([&] { a.start(); });
  step([] { app::gotoScene("settingsScene"); });
  step([] { app::loginPopup(); });
  step([] { EXPECT_EQ(pindleLib::getSavedToken(), std::nullopt); });  // the early read has not come back
  step([] { pindleLib::setSavedToken("new-token"); });
  step([] { EXPECT_EQ(pindleLib::getSavedToken(), "new-token"); });
  // Far below the keyring's 10 s, with room for a loaded machine.
  EXPECT_LT(slowest, 3000) << "a frame waited on the keyring";

  // Once the keyring answers: the early read fills what the run did not set,
  // and the run's write reaches the keyring.
  keyring->release();
  backend.credentials().settle();
  EXPECT_EQ(pindleLib::getSavedToken(), "new-token");
  EXPECT_EQ(pindleLib::getSavedPassword(), "old-pass");
  EXPECT_EQ(keyring->entry("cyperToken"), owned("", "new-token"));
  EXPECT_TRUE(backend.credentials().usesKeyring());
}

// An unlock prompt answered after a few seconds: the password field fills
// when the answer comes, and the run's login reaches the keyring.
TEST(QtKeychain, AnUnlockAnsweredLateIsTakenAndTheRunsLoginReachesTheKeyring) {
  auto keyring = std::make_shared<SlowKeyring>(10min);  // until released
  keyring->entries = {{"savedPassword", owned("member1", "crane123")}, {"cyperToken", owned("member1", "tok")}};
  AppRun r(544, 816, keyring, R"({"userDetails":{"username":"member1","data":{"access_mem":1}}})");
  app::loginPopup();
  r.st.backend->frames(2);
  auto fields = eng::objectsOfKind<eng::TextField>(r.st.rt().stagePtr(), eng::Kind::TextField);
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0]->text(), "member1");
  EXPECT_EQ(fields[1]->text(), "");
  // The user takes longer than any limit a read might have had.
  QElapsedTimer prompt;
  prompt.start();
  EXPECT_FALSE(r.st.until([] { return false; }, 4500));
  EXPECT_EQ(fields[1]->text(), "");
  keyring->release();
  EXPECT_TRUE(r.st.waitFor("the password from the keyring", [&] { return fields[1]->text() == "crane123"; }));
  EXPECT_GT(prompt.elapsed(), 4000);

  r.logIn("instructor1", "Lift-2024");
  r.st.backend->credentials().settle();
  EXPECT_EQ(keyring->entry("savedPassword"), owned("instructor1", "Lift-2024"));
  EXPECT_EQ(keyring->entry("cyperToken"), owned("instructor1", webService::getToken().value_or("?")));
  EXPECT_EQ(r.shown(kKeptMessage), 0);
}

// The settings screen waiting on the keyring lets the window's clock stand;
// the answer, once it comes, fills the password field with the next frame.
TEST(QtKeychain, ALateAnswerReachesTheSettingsScreenOnAStandingClock) {
  auto keyring = std::make_shared<SlowKeyring>(10min);  // until released
  keyring->entries = {{"savedPassword", owned("member1", "crane123")}};
  AppRun r(360, 640, keyring, R"({"userDetails":{"username":"member1","data":{"access_mem":1}}})");
  eng::qt::StageWindow window(*r.st.backend);
  window.resize(360, 640);
  window.show();
  app::gotoScene("settingsScene");
  r.st.backend->advance(1000);
  auto fields = eng::objectsOfKind<eng::TextField>(r.st.rt().scenes().currentScene()->view, eng::Kind::TextField);
  ASSERT_EQ(fields.size(), 2u);
  long filledAt = -1;
  r.st.rt().addWatcher([&] {
    if (filledAt < 0 && fields[1]->text() == "crane123") filledAt = window.ticks();
  });
  window.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.resting(); }, qt_testing::kPatienceMs));
  EXPECT_EQ(fields[1]->text(), "");
  long before = window.ticks();
  keyring->release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return filledAt >= 0; }, qt_testing::kPatienceMs));
  EXPECT_EQ(filledAt, before + 1);
}

// A keyring that takes nothing: one short alert in the run, however many
// logins follow. Pictures at three shapes go to the temporary folder.
TEST(QtKeychain, AKeyringThatTakesNothingIsSaidOnceARun) {
  for (auto [w, h] : {std::pair{320, 480}, {360, 640}, {1080, 2340}}) {
    AppRun r(w, h, std::make_shared<RefusingKeyring>());
    r.logIn("member1", "crane123");
    EXPECT_TRUE(r.st.waitFor("the alert", [&] { return r.shown(kKeptMessage) == 1; }));
    QString size = QString("%1x%2").arg(w).arg(h);
    EXPECT_TRUE(r.st.backend->renderStage().save(QDir::tempPath() + "/oskra-keyring-kept-" + size + ".png"));
    r.logIn("member1", "crane123");
    r.st.backend->credentials().settle();
    r.st.backend->frames(60);
    EXPECT_EQ(r.shown(kKeptMessage), 1) << size.toStdString();
    EXPECT_EQ(pindleLib::getSavedPassword(), "crane123");
  }
}

// A keyring that takes the login leaves nothing to look at later: once the
// window rests after the login, no timer of the store's is left to wake it.
TEST(QtKeychain, ALoginTheKeyringTookLeavesTheClockStanding) {
  auto keyring = std::make_shared<SlowKeyring>(0ms);
  AppRun r(360, 640, keyring);
  eng::qt::StageWindow window(*r.st.backend);
  window.resize(360, 640);
  window.show();
  window.start();
  r.logIn("member1", "crane123");
  r.st.backend->credentials().settle();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.resting() && !r.st.rt().nextDue(); }, qt_testing::kPatienceMs))
      << "a timer stays due after the login";
  EXPECT_EQ(r.shown(kKeptMessage), 0);
  EXPECT_EQ(keyring->entry("savedPassword"), owned("member1", "crane123"));
}
