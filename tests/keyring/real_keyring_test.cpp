// The app's store and login against a real secret service (a keyring daemon
// on a private bus, through the real keychain library): what a run leaves in
// the keyring, what the next start reads back, and what a locked or stopped
// keyring does to both.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "engine/qt/backend.hpp"
#include "qt/recording_alerts.hpp"
#include "secret_service.hpp"
#include "shell/app.hpp"
#include "shell/globals.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/webService.hpp"
#include "standin.hpp"

namespace {

namespace kt = keyring_testing;
using Json = nlohmann::json;

constexpr int kPatienceMs = 60000;
// Compared by whole-string equality, so it has to match the app's alert word for word. With any
// difference logIn() would return this alert as the login's outcome, and the counts of it would
// stay at 0.
constexpr const char* kKeptMessage =
    "The password and the login token are kept in memory for this run only and never written to a file, "
    "so a later run no longer has them.";

// One start of the app on the test's documents folder, with the platform keyring.
struct Start {
  Start(const std::string& docs, const std::string& server) {
    eng::qt::QtOptions o;
    o.documentsDir = docs;
    o.echoConsole = false;
    o.device.pixelWidth = 544;
    o.device.pixelHeight = 816;
    o.secrets = pindleLib::secretEntries();
    backend = std::make_unique<eng::qt::QtBackend>(o);
    backend->system().openForReal = false;
    alerts = std::make_unique<qt_testing::RecordingAlerts>(backend->runtime().services());
    a = std::make_unique<app::App>(backend->runtime());
    a->globals().settings.serverBase = server;
    a->start();
  }
  // Ends the run in the reverse order of its making: the app was built on the backend's runtime,
  // so it goes first.
  ~Start() {
    a.reset();
    backend.reset();  // lets the keyring calls of the run finish
  }
  ::testing::AssertionResult waitFor(const std::string& what, const std::function<bool()>& done) {
    // Tests done before the clock, so a condition that already holds passes at once. Each further
    // round draws one frame to let the app move on, then sleeps 5 ms. As done may run many times,
    // it must bear repeating.
    QElapsedTimer t;
    t.start();
    while (!done()) {
      if (t.elapsed() > kPatienceMs) return ::testing::AssertionFailure() << "waited " << kPatienceMs << " ms for " << what;
      backend->frames(1);
      QThread::msleep(5);
    }
    return ::testing::AssertionSuccess();
  }
  // The early read has come back from the keyring (not merely failed).
  ::testing::AssertionResult readBack() {
    // Both keys have to be answered, since the password and the token are separate entries. Tests
    // call this before they look at saved secrets; a run that begins with a broken keyring
    // doesn't, as no answer would come.
    return waitFor("the keyring's answer to the early read",
                   [&] { return !backend->credentials().reading("savedPassword") && !backend->credentials().reading("cyperToken"); });
  }
  // Logs in and returns the message of the alert that ends the login.
  std::string logIn(const std::string& user, const std::string& password) {
    // Alerts of earlier logins stay in the list. If it already holds 2 messages, the search begins
    // at index 2, so an old "Login Confirmed." can't pass for the new one.
    size_t before = alerts->messages.size();
    webService::initiateLogin(user, password);
    std::string outcome;
    // The kept-in-memory alert may come before or after the login's own, so it is skipped wherever
    // it stands. On a timeout the outcome stays empty, which fails the caller's comparison.
    EXPECT_TRUE(waitFor("the login's alert", [&] {
      for (size_t i = before; i < alerts->messages.size() && outcome.empty(); ++i)
        if (alerts->messages[i] != kKeptMessage) outcome = alerts->messages[i];
      return !webService::loginInProgress() && !outcome.empty();
    }));
    return outcome;
  }
  std::unique_ptr<eng::qt::QtBackend> backend;
  std::unique_ptr<qt_testing::RecordingAlerts> alerts;
  std::unique_ptr<app::App> a;
};

// The user and the secret of a keyring entry of the app.
struct Entry {
  std::string user, secret;
  bool operator==(const Entry&) const = default;
};
// Nothing means the lookup gave no entry; "?" for both fields means an entry was there but isn't
// an object with a string user and secret. Parsing with exceptions off turns bad text into a value
// that fails is_object().
std::optional<Entry> entry(const std::string& key) {
  auto text = kt::storedEntry(key);
  if (!text) return std::nullopt;
  Json j = Json::parse(*text, nullptr, false);
  if (!j.is_object() || !j["user"].is_string() || !j["secret"].is_string()) return Entry{"?", "?"};
  return Entry{j["user"], j["secret"]};
}
// Lets a failed comparison print the user and the secret instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Entry& e) { return os << e.user << " / " << e.secret; }

class RealKeyring : public ::testing::Test {
 protected:
  // A skip here leaves out the test body but TearDown() still runs; stopDaemon() returns at once
  // when no daemon was started.
  void SetUp() override {
    if (!kt::skipReason().empty()) GTEST_SKIP() << "no secret service for the tests: " << kt::skipReason();
    // The default asks for a fresh keyring, so no test sees entries left by the one before.
    if (!kt::startDaemon()) GTEST_SKIP() << "the keyring daemon did not start on the tests' private bus";
    server.start(0);
  }
  void TearDown() override { kt::stopDaemon(); }
  std::unique_ptr<Start> start() { return std::make_unique<Start>(docs.path().toStdString(), server.baseUrl()); }
  // Nothing of the secrets in the documents folder.
  void expectNoSecretInFiles(const std::vector<std::string>& secrets) {
    for (auto& f : std::filesystem::recursive_directory_iterator(docs.path().toStdString())) {
      if (!f.is_regular_file()) continue;
      std::ifstream in(f.path());
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (auto& s : secrets) EXPECT_EQ(text.find(s), std::string::npos) << f.path();
    }
  }
  standin::Server server{{.fixturesDir = STANDIN_FIXTURES, .checkConstant = app::Settings{}.checkConstant}};
  // Lives as long as the test, so the files one start writes are there for the next.
  QTemporaryDir docs;
};

TEST_F(RealKeyring, ALoginIsReadBackOnTheNextStartAndTheNextUserReplacesIt) {
  std::string memberToken;
  {
    auto s = start();
    ASSERT_TRUE(s->readBack());
    EXPECT_EQ(pindleLib::getSavedPassword(), std::nullopt);
    ASSERT_EQ(s->logIn("member1", "crane123"), "Login Confirmed.");
    memberToken = webService::getToken().value_or("");
    // An empty token would also be "found" in any file by expectNoSecretInFiles(), since an empty
    // string matches at position 0.
    ASSERT_FALSE(memberToken.empty());
  }
  // Read only after the block has ended, because the end of a Start is what waits for its keyring
  // writes.
  EXPECT_EQ(entry("savedPassword"), (Entry{"member1", "crane123"}));
  EXPECT_EQ(entry("cyperToken"), (Entry{"member1", memberToken}));
  expectNoSecretInFiles({"crane123", memberToken});
  {
    auto s = start();
    ASSERT_TRUE(s->readBack());
    EXPECT_EQ(pindleLib::getSavedPassword(), "crane123");
    EXPECT_EQ(webService::getToken(), memberToken);
    ASSERT_EQ(s->logIn("instructor1", "Lift-2024"), "Login Confirmed.");
    EXPECT_EQ(s->alerts->count(kKeptMessage), 0);
  }
  auto s = start();
  ASSERT_TRUE(s->readBack());
  EXPECT_EQ(pindleLib::savedUserName(), "instructor1");
  EXPECT_EQ(pindleLib::getSavedPassword(), "Lift-2024");
  auto token = webService::getToken();
  EXPECT_EQ(entry("savedPassword"), (Entry{"instructor1", "Lift-2024"}));
  EXPECT_EQ(entry("cyperToken"), (Entry{"instructor1", token.value_or("")}));
}

// A run whose keyring takes nothing logs in another user: the next start, with
// the keyring open again, must not pair that user with the first one's secrets.
TEST_F(RealKeyring, ANewUserWhoseSecretsTheKeyringDidNotTakeNeverGetsTheOldUsersSecrets) {
  struct Case {
    const char* name;
    std::function<bool()> breakIt, mendIt;
  } cases[] = {
      {"locked keyring", kt::lockKeyring, [] { return kt::startDaemon(/*freshKeyring=*/false); }},
      {"daemon stopped", [] { kt::stopDaemon(); return true; }, [] { return kt::startDaemon(false); }},
  };
  // Both cases share one documents folder, so each begins with a fresh keyring and without the
  // saved data; otherwise the second would start with instructor1 from the first.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(kt::startDaemon());
    std::filesystem::remove(docs.path().toStdString() + "/savedData.json");
    std::string memberToken;
    {
      auto s = start();
      ASSERT_TRUE(s->readBack());
      ASSERT_EQ(s->logIn("member1", "crane123"), "Login Confirmed.");
      memberToken = webService::getToken().value_or("");
    }
    ASSERT_TRUE(c.breakIt());
    {
      auto s = start();
      // The saved data now names instructor1 while the keyring still holds member1's entries: the
      // mismatch the next start has to notice.
      ASSERT_EQ(s->logIn("instructor1", "Lift-2024"), "Login Confirmed.");
      EXPECT_TRUE(s->waitFor("the alert that the secrets stay in memory", [&] { return s->alerts->count(kKeptMessage) > 0; }));
      // The run itself has them; a second login says nothing more.
      EXPECT_EQ(pindleLib::getSavedPassword(), "Lift-2024");
      ASSERT_EQ(s->logIn("instructor1", "Lift-2024"), "Login Confirmed.");
      // Gives a repeated alert time to show before the count is taken.
      s->backend->credentials().settle();
      s->backend->frames(60);
      EXPECT_EQ(s->alerts->count(kKeptMessage), 1);
    }
    // Mending keeps the keyring's files. With a fresh keyring member1's secrets would be gone and
    // the checks below would pass without proving anything.
    ASSERT_TRUE(c.mendIt());
    auto s = start();
    ASSERT_TRUE(s->readBack());
    EXPECT_EQ(pindleLib::savedUserName(), "instructor1");
    // The two comparisons with member1's secrets follow from the stricter checks after them, but
    // their failure tells that the old user's secrets came through.
    EXPECT_NE(pindleLib::getSavedPassword(), "crane123");
    EXPECT_NE(webService::getToken(), memberToken);
    EXPECT_EQ(pindleLib::getSavedPassword(), std::nullopt);
    EXPECT_EQ(webService::getToken(), std::nullopt);
  }
}

TEST_F(RealKeyring, ADaemonStoppedMidRunAndStartedAgainGetsTheRunsLogin) {
  std::string token;
  {
    auto s = start();
    ASSERT_TRUE(s->readBack());
    // Stopped only after the early read was answered, so the outage meets just the writes of the
    // login.
    kt::stopDaemon();
    ASSERT_EQ(s->logIn("member1", "crane123"), "Login Confirmed.");
    token = webService::getToken().value_or("");
    EXPECT_TRUE(s->waitFor("the alert that the secrets stay in memory", [&] { return s->alerts->count(kKeptMessage) > 0; }));
    ASSERT_TRUE(kt::startDaemon(/*freshKeyring=*/false));
    // While an entry is missing, entry() gives nothing and compares unequal, so the wait goes on;
    // the frames drawn between checks let the app write again.
    EXPECT_TRUE(s->waitFor("the pending writes in the keyring", [&] {
      return entry("savedPassword") == Entry{"member1", "crane123"} && entry("cyperToken") == Entry{"member1", token};
    }));
    EXPECT_FALSE(s->backend->credentials().keptForThisRunOnly());
    EXPECT_EQ(s->alerts->count(kKeptMessage), 1);
  }
  // A new start has none of the last run's memory, so what it reads must come from the keyring.
  auto s = start();
  ASSERT_TRUE(s->readBack());
  EXPECT_EQ(pindleLib::getSavedPassword(), "crane123");
  EXPECT_EQ(webService::getToken(), token);
}

}  // namespace
