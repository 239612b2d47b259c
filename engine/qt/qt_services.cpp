#include "engine/qt/qt_services.hpp"

#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/qt/renderer.hpp"

namespace eng::qt {

// --- files -----------------------------------------------------------------------

namespace {

// A run's temporary folder is locked (shared) for as long as the run lives,
// so a start tells a killed run's folder from a running one's by taking the
// lock for itself.
void removeAbandonedTempDirs(const QString& base) {
  static const QRegularExpression ours(QStringLiteral("^oskra-[A-Za-z0-9]{6}$"));  // as QTemporaryDir names it
  const auto found = QDir(base).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
  for (const QFileInfo& e : found) {
    if (!ours.match(e.fileName()).hasMatch() || e.ownerId() != ::geteuid()) continue;
    QByteArray path = QFile::encodeName(e.absoluteFilePath());
    int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::rmdir(path.constData());  // only an empty one goes
    ::close(fd);
  }
}

}  // namespace

QtFiles::QtFiles(std::string documentsDir, std::string resourceDir)
    : docs_(std::move(documentsDir)), res_(std::move(resourceDir)) {
  QDir().mkpath(QString::fromStdString(docs_));
  removeAbandonedTempDirs(QDir::tempPath());
  // Another start may be removing a folder just made, before its lock is
  // held: the lock waits for that start, and a folder gone by then is made anew.
  for (int tries = 0; tries < 3 && !tmpDir_; ++tries) {
    auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/oskra-XXXXXX");
    if (!dir->isValid()) break;
    QByteArray path = QFile::encodeName(dir->path());
    int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) break;
    struct stat held{}, named{};
    if (::flock(fd, LOCK_SH) == 0 && ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 &&
        held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
      tmpDir_ = std::move(dir);
      tmpLock_ = fd;
    } else {
      ::close(fd);
    }
  }
  tmp_ = tmpDir_ ? tmpDir_->path().toStdString() : QDir::tempPath().toStdString();
}

QtFiles::~QtFiles() {
  tmpDir_.reset();  // removed while still locked
  if (tmpLock_ >= 0) ::close(tmpLock_);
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

// From the header alone: a picture small on the wire may be huge in pixels.
bool QtImages::loadable(const std::string& fullPath) { return !pictureSize(QString::fromStdString(fullPath)).isEmpty(); }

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
