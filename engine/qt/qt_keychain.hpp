// The credential store on the desktop: the platform's keyring through
// QtKeychain, with the values held in memory. The event thread never waits
// on the keyring: the secrets are read early on a worker thread, and every
// change is written back on it. A keyring that does not answer yet (an unlock
// prompt waiting for the user) is waited for on that thread. One that fails
// (locked, no secret service, a restarted daemon) leaves the values in memory
// and is tried again now and then, so the run's last values reach it once it
// answers; nothing is ever written to a clear-text file.
// OSKRA_CREDENTIALS=memory keeps the platform keyring out from the start (tests).
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/services.hpp"

namespace eng::qt {

// A keyring as the store's worker thread sees it: calls that block until the
// keyring answers, however long an unlock prompt takes, or until cancel.
class Keyring {
 public:
  struct Answer {
    bool answered = false;  // a definite answer; otherwise failure says why not
    std::optional<std::string> value;
    std::string failure;
  };
  virtual ~Keyring() = default;
  virtual Answer read(const std::string& key) = 0;
  // nullopt removes the entry.
  virtual Answer write(const std::string& key, const std::optional<std::string>& value) = 0;
  // Makes a call that still waits (and every later one) return unanswered:
  // for shutting down while an unlock prompt is open. From any thread.
  virtual void cancel() {}
};

// The platform's keyring under a service name; null where the build has none
// or OSKRA_CREDENTIALS=memory.
std::shared_ptr<Keyring> platformKeyring(const std::string& service = "OSKRA");

class KeychainCredentials : public CredentialStore {
 public:
  // Starts reading preload from the keyring at once, off the calling thread.
  // Without a keyring the store lives in memory only. onRead is called on the
  // worker thread once a read has been answered or a write has not been
  // taken, so that the event thread can look again.
  explicit KeychainCredentials(std::shared_ptr<Keyring> keyring, std::vector<std::string> preload = {},
                               std::function<void()> onRead = {});
  // Lets the queued calls finish, for a few seconds at most.
  ~KeychainCredentials() override;
  KeychainCredentials(const KeychainCredentials&) = delete;
  KeychainCredentials& operator=(const KeychainCredentials&) = delete;

  // Never waits: what this run set, else what the early read found (once it
  // has come back), else nothing. A key outside the preload is read in the
  // background and shows from then on.
  std::optional<std::string> get(const std::string& key) override;
  // Held in memory at once and written back in the background.
  void set(const std::string& key, const std::optional<std::string>& value) override;
  bool reading(const std::string& key) override;
  bool keptForThisRunOnly() override;

  // False while the keyring's last answer was a failure (or there is none).
  bool usesKeyring() const { return keyring_ != nullptr && !failing_; }
  // Waits until every queued keyring call has been tried at least once
  // (tests); calls that failed are tried again later all the same.
  void settle();

  // How long after a failure the keyring is tried again: doubling from the
  // first to the last.
  static constexpr int kFirstRetryMs = 1000, kLastRetryMs = 30000;
  // How long shutting down waits for the queued calls.
  static constexpr int kShutdownWaitMs = 4000;

 private:
  // The latest call due for a key; a new set replaces what was due before.
  struct Due {
    bool write = false;
    std::optional<std::string> value;
    uint64_t seq = 0;
    bool tried = false;   // at least once since it was due or retried
    bool failed = false;  // the keyring did not take it when last tried
  };
  void work();
  bool runOne(std::unique_lock<std::mutex>& lock);

  std::shared_ptr<Keyring> keyring_;
  const std::function<void()> onRead_;
  std::atomic<bool> failing_{false};

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::map<std::string, std::optional<std::string>> values_;
  std::map<std::string, Due> due_;
  std::set<std::string> setThisRun_, asked_;
  uint64_t seq_ = 0;
  bool busy_ = false, stop_ = false, done_ = false;
  int retryMs_ = kFirstRetryMs;
  std::thread worker_;
};

}  // namespace eng::qt
