// The desktop credential store with a keyring that answers slowly: the
// event thread never waits on it.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "shell/app.hpp"
#include "engine/qt/backend.hpp"
#include "shell/loginPopup.hpp"
#include "shell/pindleLib_store.hpp"
#include "qt_fixture.hpp"
#include "shell/skeleton.hpp"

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

}  // namespace

TEST(QtKeychain, AKeyringThatTakesTenSecondsLeavesEveryFrameOnTime) {
  auto keyring = std::make_shared<SlowKeyring>(10s);
  keyring->entries = {{"cyperToken", "old-token"}, {"savedPassword", "old-pass"}};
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
  EXPECT_EQ(keyring->entry("cyperToken"), "new-token");
  EXPECT_TRUE(backend.credentials().usesKeyring());
}
