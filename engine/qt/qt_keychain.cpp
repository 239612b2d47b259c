#include "engine/qt/qt_keychain.hpp"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>

#ifdef OSKRA_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

namespace eng::qt {

namespace {

#ifdef OSKRA_HAVE_KEYCHAIN
// The keychain library talks to the secret service through libsecret, which
// keeps one connection and session for the whole process: after the daemon
// has restarted, every call through that stale session fails. Dropping it
// lets the next call open a new one.
void forgetSecretServiceConnection() {
  void* lib = ::dlopen("libsecret-1.so.0", RTLD_LAZY | RTLD_NOLOAD);
  if (!lib) return;
  if (auto disconnect = reinterpret_cast<void (*)()>(::dlsym(lib, "secret_service_disconnect"))) disconnect();
  ::dlclose(lib);
}

// Every keychain call of the process runs on one thread of its own: the
// library's connection answers on the loop of the thread that opened it, so
// a thread that ends (a store's worker) would leave the next store unanswered.
// The thread ends with the application object.
std::mutex keychainThreadMutex;
QThread* keychainThread = nullptr;
QObject* keychainContext = nullptr;

void endKeychainThread() {
  std::lock_guard lock(keychainThreadMutex);
  if (!keychainThread) return;
  keychainThread->quit();
  keychainThread->wait();
  delete keychainContext;
  delete keychainThread;
  keychainContext = nullptr;
  keychainThread = nullptr;
}

QObject* keychainThreadContext() {
  std::lock_guard lock(keychainThreadMutex);
  if (!keychainContext) {
    keychainThread = new QThread;
    keychainThread->setObjectName("keychain");
    keychainThread->start();
    keychainContext = new QObject;
    keychainContext->moveToThread(keychainThread);
    qAddPostRoutine(endKeychainThread);
  }
  return keychainContext;
}

class QtKeychainKeyring : public Keyring {
 public:
  explicit QtKeychainKeyring(std::string service) : service_(QString::fromStdString(service)) {}
  Answer read(const std::string& key) override { return run(key, std::nullopt, false); }
  Answer write(const std::string& key, const std::optional<std::string>& value) override { return run(key, value, true); }
  void cancel() override {
    std::lock_guard lock(m_);
    cancelled_ = true;
    if (current_) current_->finish({false, std::nullopt, "shutting down"});
  }

 private:
  // One call, shared with the keychain thread: an answer after a cancel lands
  // here and goes no further.
  struct Call {
    std::mutex m;
    std::condition_variable cv;
    std::optional<Answer> answer;
    void finish(Answer a) {
      std::lock_guard lock(m);
      if (!answer) answer = std::move(a);
      cv.notify_all();
    }
    Answer wait() {
      std::unique_lock lock(m);
      cv.wait(lock, [this] { return answer.has_value(); });
      return *answer;
    }
  };

  static void start(const std::shared_ptr<Call>& call, const QString& service, const QString& key,
                    const std::optional<QString>& text, bool write) {
    QKeychain::Job* job = nullptr;
    if (!write) {
      job = new QKeychain::ReadPasswordJob(service);
    } else if (text) {
      auto* writer = new QKeychain::WritePasswordJob(service);
      writer->setTextData(*text);
      job = writer;
    } else {
      job = new QKeychain::DeletePasswordJob(service);
    }
    job->setInsecureFallback(false);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, job, [call, job, removing = write && !text] {
      Answer out;
      QKeychain::Error err = job->error();
      if (err == QKeychain::NoError) {
        out.answered = true;
        if (auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(job)) out.value = reader->textData().toStdString();
      } else if (err == QKeychain::EntryNotFound || (removing && err == QKeychain::CouldNotDeleteEntry)) {
        out.answered = true;
      } else {
        out.failure = job->errorString().toStdString();
        forgetSecretServiceConnection();
      }
      call->finish(std::move(out));
    });
    job->start();  // deletes itself once finished
  }

  // Waits as long as the keyring does: an unlock prompt may be open for the user.
  Answer run(const std::string& key, const std::optional<std::string>& value, bool write) {
    auto call = std::make_shared<Call>();
    {
      std::lock_guard lock(m_);
      if (cancelled_) return {false, std::nullopt, "shutting down"};
      current_ = call;
    }
    std::optional<QString> text;
    if (value) text = QString::fromStdString(*value);
    QMetaObject::invokeMethod(keychainThreadContext(),
                              [call, service = service_, name = QString::fromStdString(key), text, write] {
                                start(call, service, name, text, write);
                              });
    Answer out = call->wait();
    std::lock_guard lock(m_);
    current_.reset();
    return out;
  }
  QString service_;
  std::mutex m_;
  std::shared_ptr<Call> current_;
  bool cancelled_ = false;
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

KeychainCredentials::KeychainCredentials(std::shared_ptr<Keyring> keyring, std::vector<std::string> preload,
                                         std::function<void()> onRead)
    : keyring_(std::move(keyring)), onRead_(std::move(onRead)) {
  if (!keyring_) return;
  for (auto& key : preload) {
    asked_.insert(key);
    due_[key] = Due{false, std::nullopt, ++seq_};
  }
  worker_ = std::thread([this] { work(); });
}

KeychainCredentials::~KeychainCredentials() {
  if (!worker_.joinable()) return;
  {
    std::unique_lock lock(mutex_);
    stop_ = true;
    wake_.notify_all();
    if (!idle_.wait_for(lock, std::chrono::milliseconds(kShutdownWaitMs), [this] { return done_; })) keyring_->cancel();
  }
  worker_.join();
}

// Runs the oldest call that is due and untried; false when there is none.
bool KeychainCredentials::runOne(std::unique_lock<std::mutex>& lock) {
  auto next = due_.end();
  for (auto it = due_.begin(); it != due_.end(); ++it)
    if (!it->second.tried && (next == due_.end() || it->second.seq < next->second.seq)) next = it;
  if (next == due_.end()) return false;
  next->second.tried = true;
  std::string key = next->first;
  Due call = next->second;
  busy_ = true;
  lock.unlock();
  Keyring::Answer a = call.write ? keyring_->write(key, call.value) : keyring_->read(key);
  lock.lock();
  busy_ = false;
  if (a.answered) {
    bool wasFailing = failing_.exchange(false);
    if (wasFailing) std::cerr << "The keyring answers again.\n";
    // A value set during the run wins over what the keyring held before it.
    if (!call.write && !setThisRun_.count(key)) values_[key] = a.value;
    if (auto it = due_.find(key); it != due_.end() && it->second.seq == call.seq) due_.erase(it);
    // It answers again: what failed before is due at once.
    for (auto& [k, d] : due_) d.tried = d.tried && !wasFailing;
    retryMs_ = kFirstRetryMs;
    if (!call.write && onRead_) onRead_();
  } else {
    if (auto it = due_.find(key); it != due_.end() && it->second.seq == call.seq) it->second.failed = true;
    // A write that did not take leaves the value for this run only: the app
    // hears of it with a frame of its own.
    if (call.write && onRead_) onRead_();
    // Says nothing about the values themselves.
    if (!failing_.exchange(true))
      std::cerr << "The keyring did not answer (" << a.failure
                << "): the password and token are kept in memory until it does.\n";
  }
  idle_.notify_all();
  return true;
}

void KeychainCredentials::work() {
  std::unique_lock lock(mutex_);
  auto untried = [this] {
    for (auto& [k, d] : due_)
      if (!d.tried) return true;
    return false;
  };
  while (!stop_ || untried()) {
    if (runOne(lock)) continue;
    if (due_.empty()) {
      wake_.wait(lock, [&] { return stop_ || untried(); });
      continue;
    }
    // Calls that failed: tried again after a while, or sooner with new work.
    auto retry = std::chrono::steady_clock::now() + std::chrono::milliseconds(retryMs_);
    if (!wake_.wait_until(lock, retry, [&] { return stop_ || untried(); })) {
      for (auto& [k, d] : due_) d.tried = false;
      retryMs_ = std::min(2 * retryMs_, kLastRetryMs);
    }
  }
  done_ = true;
  idle_.notify_all();
}

void KeychainCredentials::settle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] {
    if (done_ || !worker_.joinable()) return true;
    if (busy_) return false;
    for (auto& [k, d] : due_)
      if (!d.tried) return false;
    return true;
  });
}

std::optional<std::string> KeychainCredentials::get(const std::string& key) {
  std::lock_guard lock(mutex_);
  std::optional<std::string> out;
  if (auto it = values_.find(key); it != values_.end()) out = it->second;
  if (keyring_ && asked_.insert(key).second) {
    due_[key] = Due{false, std::nullopt, ++seq_};
    wake_.notify_all();
  }
  return out;
}

void KeychainCredentials::set(const std::string& key, const std::optional<std::string>& value) {
  std::lock_guard lock(mutex_);
  values_[key] = value;
  setThisRun_.insert(key);
  asked_.insert(key);
  if (!keyring_) return;
  due_[key] = Due{true, value, ++seq_};
  wake_.notify_all();
}

bool KeychainCredentials::reading(const std::string& key) {
  std::lock_guard lock(mutex_);
  auto it = due_.find(key);
  return it != due_.end() && !it->second.write;
}

bool KeychainCredentials::keptForThisRunOnly() {
  std::lock_guard lock(mutex_);
  for (auto& [k, d] : due_)
    if (d.write && d.failed) return true;
  return false;
}

}  // namespace eng::qt
