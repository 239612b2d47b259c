#include "engine/qt/qt_services.hpp"

#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QImageReader>
#include <QStandardPaths>
#include <QUrl>
#include <cstdlib>

namespace eng::qt {

// --- files -----------------------------------------------------------------------

QtFiles::QtFiles(std::string documentsDir, std::string resourceDir)
    : docs_(std::move(documentsDir)), res_(std::move(resourceDir)), tmpDir_(QDir::tempPath() + "/oskra-XXXXXX") {
  QDir().mkpath(QString::fromStdString(docs_));
  tmp_ = tmpDir_.isValid() ? tmpDir_.path().toStdString() : QDir::tempPath().toStdString();
}

std::string QtFiles::defaultDocumentsDir() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (base.isEmpty()) base = QDir::homePath() + "/.oskra";
  return (base + "/documents").toStdString();
}

std::string QtFiles::defaultResourceDir() {
  if (const char* e = std::getenv("OSKRA_ASSETS"); e && *e) return e;
#ifdef OSKRA_ASSETS_DIR
  return OSKRA_ASSETS_DIR;
#else
  return "assets";
#endif
}

// --- images, clock -----------------------------------------------------------------

bool QtImages::loadable(const std::string& fullPath) {
  QImageReader reader(QString::fromStdString(fullPath));
  return !reader.read().isNull();
}

LocalDate QtClock::today() {
  QDate d = QDate::currentDate();
  return {d.year(), d.month(), d.day()};
}

// --- system ------------------------------------------------------------------------

void QtSystemUi::setActivityIndicator(bool on) {
  if (on == activity_) return;
  activity_ = on;
  if (onActivityChanged) onActivityChanged();
}

bool QtSystemUi::openUrl(const std::string& url) {
  openedUrls.push_back(url);
  if (!openForReal) return true;
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

bool QtSystemUi::saveStagePicture(const std::string& fullPath) {
  return pictureWriter ? pictureWriter(fullPath) : false;
}

// --- stand-ins ----------------------------------------------------------------------

std::optional<std::string> MemoryCredentialStore::get(const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

void MemoryCredentialStore::set(const std::string& key, const std::optional<std::string>& value) {
  if (value)
    entries_[key] = *value;
  else
    entries_.erase(key);
}

}  // namespace eng::qt
