// The credential store on the desktop: the platform's keyring through
// QtKeychain, with the values held in memory. The event thread never waits
// on the keyring: the secrets are read once, early, on a worker thread, and
// every change is written back on it. When no keyring answers (no secret
// service, a locked or refusing one, a time-out) the store goes on in memory
// only for the rest of the run; nothing is ever written to a clear-text file.
// OSKRA_CREDENTIALS=memory keeps the platform keyring out from the start (tests).
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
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
// keyring answers (or give up after their own limit).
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
};

// The platform's keyring under a service name; null where the build has none
// or OSKRA_CREDENTIALS=memory.
std::shared_ptr<Keyring> platformKeyring(const std::string& service = "OSKRA");

class KeychainCredentials : public CredentialStore {
 public:
  // Starts reading preload from the keyring at once, off the calling thread.
  // Without a keyring the store lives in memory only.
  explicit KeychainCredentials(std::shared_ptr<Keyring> keyring, std::vector<std::string> preload = {});
  ~KeychainCredentials() override;  // lets the queued write-backs finish
  KeychainCredentials(const KeychainCredentials&) = delete;
  KeychainCredentials& operator=(const KeychainCredentials&) = delete;

  // Never waits: what this run set, else what the early read found (once it
  // has finished), else nothing. A key outside the preload is read in the
  // background and shows from then on.
  std::optional<std::string> get(const std::string& key) override;
  // Held in memory at once and written back in the background.
  void set(const std::string& key, const std::optional<std::string>& value) override;

  // False once the store keeps its values in memory only.
  bool usesKeyring() const { return keyring_ != nullptr && !gaveUp_; }
  // Waits until every queued keyring call has finished (tests, shutdown).
  void settle();

 private:
  void enqueue(std::function<void()> job);
  void work();
  void giveUp(const std::string& why);
  void readInto(const std::string& key);

  std::shared_ptr<Keyring> keyring_;
  std::atomic<bool> gaveUp_{false};

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::map<std::string, std::optional<std::string>> values_;
  std::set<std::string> setThisRun_, asked_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false, stop_ = false;
  std::thread worker_;
};

}  // namespace eng::qt
