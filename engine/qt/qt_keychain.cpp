/*
 * Keeps credentials in an in-memory map that answers callers at once, while one worker thread
 * carries reads and writes to the system keyring. Callers touch the map under mutex_ and queue the
 * slow part as a job; jobs run one at a time in the order queued. The first job the keyring fails
 * to answer sets gaveUp_, after which the worker discards jobs unrun and the map alone serves the
 * run.
 */
#include "engine/qt/qt_keychain.hpp"

#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <iostream>

#ifdef OSKRA_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

namespace eng::qt {

namespace {

#ifdef OSKRA_HAVE_KEYCHAIN
constexpr int kKeyringWaitMs = 4000;

class QtKeychainKeyring : public Keyring {
 public:
  explicit QtKeychainKeyring(std::string service) : service_(QString::fromStdString(service)) {}
  Answer read(const std::string& key) override { return run(key, nullptr); }
  // The pointer picks the operation in run: null reads, a pointer to an empty optional deletes the
  // entry, and a pointer to a filled one stores its text.
  Answer write(const std::string& key, const std::optional<std::string>& value) override { return run(key, &value); }

 private:
  // One job in an event loop of the calling (worker) thread, bounded in time.
  Answer run(const std::string& key, const std::optional<std::string>* write) {
    Answer out;
    QEventLoop loop;
    QKeychain::Job* job = nullptr;
    QKeychain::ReadPasswordJob* reader = nullptr;
    if (!write) {
      reader = new QKeychain::ReadPasswordJob(service_);
      job = reader;
    } else if (*write) {
      auto* writer = new QKeychain::WritePasswordJob(service_);
      writer->setTextData(QString::fromStdString(**write));
      job = writer;
    } else {
      job = new QKeychain::DeletePasswordJob(service_);
    }
    // The result is read from the job after the loop has returned, so the job must outlive its
    // finished signal; it is deleted by hand below.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(QString::fromStdString(key));
    bool finished = false;
    // The loop is the connection's context: a late answer after a time-out reaches nothing.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
      finished = true;
      loop.quit();
    });
    QTimer::singleShot(kKeyringWaitMs, &loop, &QEventLoop::quit);
    job->start();
    // If finished was emitted inside start(), the quit came before exec() and had no effect;
    // entering the loop then would sit out the full 4000 ms.
    if (!finished) loop.exec();
    if (!finished) {
      out.failure = "no answer in time";
      return out;  // the job is left alone: deleting it mid-flight is not safe
    }
    QKeychain::Error err = job->error();
    if (err == QKeychain::NoError) {
      out.answered = true;
      if (reader) out.value = reader->textData().toStdString();
    } else if (err == QKeychain::EntryNotFound || (write && !*write && err == QKeychain::CouldNotDeleteEntry)) {
      // A missing entry is an answer with no value, and so is a failed delete; neither makes the
      // caller give up on the keyring.
      out.answered = true;
    } else {
      out.failure = job->errorString().toStdString();
    }
    delete job;
    return out;
  }
  QString service_;
};
#endif

}  // namespace

std::shared_ptr<Keyring> platformKeyring(const std::string& service) {
  const char* mode = std::getenv("OSKRA_CREDENTIALS");
  if (mode && std::string(mode) == "memory") return nullptr;
#ifdef OSKRA_HAVE_KEYCHAIN
  return std::make_shared<QtKeychainKeyring>(service);
#else
  (void)service;
  return nullptr;
#endif
}

KeychainCredentials::KeychainCredentials(std::shared_ptr<Keyring> keyring, std::vector<std::string> preload)
    : keyring_(std::move(keyring)) {
  if (!keyring_) return;
  worker_ = std::thread([this] { work(); });
  for (auto& key : preload) {
    // Marked as asked, so a later get does not queue a second read.
    asked_.insert(key);
    enqueue([this, key] { readInto(key); });
  }
}

KeychainCredentials::~KeychainCredentials() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void KeychainCredentials::enqueue(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_all();
}

void KeychainCredentials::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, with every write-back done
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    // Set before unlocking, so settle cannot take an empty queue for idle while the last job still
    // runs. The lock is dropped because readInto takes it itself.
    busy_ = true;
    lock.unlock();
    if (!gaveUp_) job();
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

void KeychainCredentials::settle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void KeychainCredentials::giveUp(const std::string& why) {
  if (gaveUp_.exchange(true)) return;
  // Says nothing about the values themselves.
  std::cerr << "No keyring answered (" << why << "): the password and token are kept in memory for this run.\n";
}

void KeychainCredentials::readInto(const std::string& key) {
  Keyring::Answer a = keyring_->read(key);
  if (!a.answered) {
    giveUp(a.failure);
    return;
  }
  // Locked only after the keyring has answered, so get and set never wait for it.
  std::lock_guard lock(mutex_);
  // A value set during the run wins over what the keyring held before it.
  if (!setThisRun_.count(key)) values_[key] = a.value;
}

// The first get of a key not preloaded returns nothing even if the keyring holds it; a get after
// the queued read has run sees the value.
std::optional<std::string> KeychainCredentials::get(const std::string& key) {
  bool readNow = false;
  std::optional<std::string> out;
  {
    std::lock_guard lock(mutex_);
    if (auto it = values_.find(key); it != values_.end()) out = it->second;
    readNow = usesKeyring() && asked_.insert(key).second;
  }
  if (readNow) enqueue([this, key] { readInto(key); });
  return out;
}

void KeychainCredentials::set(const std::string& key, const std::optional<std::string>& value) {
  {
    std::lock_guard lock(mutex_);
    values_[key] = value;
    setThisRun_.insert(key);
    asked_.insert(key);
  }
  if (!usesKeyring()) return;
  enqueue([this, key, value] {
    Keyring::Answer a = keyring_->write(key, value);
    if (!a.answered) giveUp(a.failure);
  });
}

}  // namespace eng::qt
