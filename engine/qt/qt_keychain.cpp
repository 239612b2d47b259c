#include "engine/qt/qt_keychain.hpp"

#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <iostream>
#include <thread>

#ifdef OSKRA_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

namespace eng::qt {

namespace {
constexpr int kKeyringWaitMs = 4000;
}

KeychainCredentials::KeychainCredentials(std::string service) : service_(std::move(service)) {
#ifndef OSKRA_HAVE_KEYCHAIN
  keyring_ = false;
#endif
  const char* mode = std::getenv("OSKRA_CREDENTIALS");
  if (mode && std::string(mode) == "memory") keyring_ = false;
}

void KeychainCredentials::giveUp(const std::string& why) {
  if (!keyring_) return;
  keyring_ = false;
  // Says nothing about the values themselves.
  std::cerr << "No keyring answered (" << why << "): the password and token are kept in memory for this run.\n";
}

std::optional<std::string> KeychainCredentials::get(const std::string& key) {
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  if (!keyring_) return std::nullopt;
  Answer a = run(key, nullptr);
  if (!a.answered) return std::nullopt;
  cache_[key] = a.value;
  return a.value;
}

void KeychainCredentials::set(const std::string& key, const std::optional<std::string>& value) {
  cache_[key] = value;
  if (keyring_) run(key, &value);
}

KeychainCredentials::Answer KeychainCredentials::run(const std::string& key, const std::optional<std::string>* write) {
  Answer out;
#ifdef OSKRA_HAVE_KEYCHAIN
  // The job runs in an event loop of its own thread, so the app's event
  // thread runs no frame while it waits.
  std::string failure;
  std::thread worker([&] {
    QEventLoop loop;
    QKeychain::Job* job = nullptr;
    QKeychain::ReadPasswordJob* reader = nullptr;
    QString service = QString::fromStdString(service_);
    if (!write) {
      reader = new QKeychain::ReadPasswordJob(service);
      job = reader;
    } else if (*write) {
      auto* writer = new QKeychain::WritePasswordJob(service);
      writer->setTextData(QString::fromStdString(**write));
      job = writer;
    } else {
      job = new QKeychain::DeletePasswordJob(service);
    }
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(QString::fromStdString(key));
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
      finished = true;
      loop.quit();
    });
    QTimer::singleShot(kKeyringWaitMs, &loop, &QEventLoop::quit);
    job->start();
    if (!finished) loop.exec();
    if (!finished) {
      failure = "no answer in time";
      return;  // the job is left alone: deleting it mid-flight is not safe
    }
    QKeychain::Error err = job->error();
    if (err == QKeychain::NoError) {
      out.answered = true;
      if (reader) out.value = reader->textData().toStdString();
    } else if (err == QKeychain::EntryNotFound || (write && !*write && err == QKeychain::CouldNotDeleteEntry)) {
      out.answered = true;
    } else {
      failure = job->errorString().toStdString();
    }
    delete job;
  });
  worker.join();
  if (!out.answered) giveUp(failure);
#else
  (void)key;
  (void)write;
#endif
  return out;
}

}  // namespace eng::qt
