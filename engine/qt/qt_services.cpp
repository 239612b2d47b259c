#include "engine/qt/qt_services.hpp"

#include <QAbstractButton>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QImageReader>
#include <QMessageBox>
#include <QPushButton>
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

// --- alerts ------------------------------------------------------------------------

QtAlerts::~QtAlerts() {
  for (auto& [id, box] : open_) {
    if (!box) continue;
    box->disconnect();  // its handlers point at this object
    box->deleteLater();
  }
}

AlertId QtAlerts::show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                       std::function<void(int)> onButton) {
  AlertId id = next_++;
  auto* box = new QMessageBox(parent_);
  box->setWindowTitle(QString::fromStdString(title));
  box->setText(QString::fromStdString(title));
  box->setInformativeText(QString::fromStdString(message));
  box->setWindowModality(Qt::NonModal);
  box->setAttribute(Qt::WA_DeleteOnClose);
  std::vector<QAbstractButton*> made;
  for (auto& b : buttons) made.push_back(box->addButton(QString::fromStdString(b), QMessageBox::AcceptRole));
  if (made.empty()) made.push_back(box->addButton(QMessageBox::Ok));
  QObject::connect(box, &QMessageBox::buttonClicked, box, [this, id, made, onButton](QAbstractButton* pressed) {
    open_.erase(id);
    for (size_t i = 0; i < made.size(); ++i) {
      if (made[i] != pressed || !onButton) continue;
      int index = static_cast<int>(i) + 1;
      post_([onButton, index] { onButton(index); });
    }
  });
  QObject::connect(box, &QObject::destroyed, [this, id] { open_.erase(id); });
  open_[id] = box;
  box->show();
  return id;
}

void QtAlerts::dismiss(AlertId id) {
  auto it = open_.find(id);
  if (it == open_.end()) return;
  QPointer<QMessageBox> box = it->second;
  open_.erase(it);
  if (box) box->close();
}

size_t QtAlerts::openCount() const {
  size_t n = 0;
  for (auto& [id, box] : open_)
    if (box) ++n;
  return n;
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
