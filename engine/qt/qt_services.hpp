// The platform services on Qt. The credential store and native views are
// simple stand-ins here until their real versions land.
#pragma once

#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/services/services.hpp"

class QMessageBox;

namespace eng::qt {

class QtFiles : public Files {
 public:
  QtFiles(std::string documentsDir, std::string resourceDir);
  std::string documentsDir() override { return docs_; }
  std::string resourceDir() override { return res_; }
  std::string tempDir() override { return tmp_; }

  // The documents folder of the desktop program (created when missing).
  static std::string defaultDocumentsDir();
  // The built assets folder, or $OSKRA_ASSETS when set.
  static std::string defaultResourceDir();

 private:
  std::string docs_, res_, tmp_;
  QTemporaryDir tmpDir_;
};

class QtImages : public Images {
 public:
  bool loadable(const std::string& fullPath) override;
};

class QtClock : public Clock {
 public:
  LocalDate today() override;
};

class QtSystemUi : public SystemUi {
 public:
  void setActivityIndicator(bool on) override;
  bool openUrl(const std::string& url) override;
  void setStatusBar(const std::string& mode) override { statusBar = mode; }
  void setAndroidSystemUiVisibility(const std::string& mode) override { systemUiVisibility = mode; }
  void setAudioMixMode(const std::string& mode) override { audioMix = mode; }
  bool saveStagePicture(const std::string& fullPath) override;

  bool activity() const { return activity_; }
  std::function<void()> onActivityChanged;                // the window repaints
  std::function<bool(const std::string&)> pictureWriter;  // set by the backend
  // Tests turn this off so no browser opens; the URL is still recorded.
  bool openForReal = true;
  std::vector<std::string> openedUrls;
  std::string statusBar, systemUiVisibility, audioMix;

 private:
  bool activity_ = false;
};

// Non-modal message boxes; a pressed button reaches the app on the next frame.
class QtAlerts : public Alerts {
 public:
  explicit QtAlerts(std::function<void(std::function<void()>)> post) : post_(std::move(post)) {}
  ~QtAlerts() override;
  AlertId show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
               std::function<void(int)> onButton) override;
  void dismiss(AlertId id) override;
  void setParent(QWidget* w) { parent_ = w; }
  size_t openCount() const;

 private:
  std::function<void(std::function<void()>)> post_;
  QPointer<QWidget> parent_;
  std::map<AlertId, QPointer<QMessageBox>> open_;
  AlertId next_ = 1;
};

// Stand-in until the keyring store lands: memory only, never a file.
class MemoryCredentialStore : public CredentialStore {
 public:
  std::optional<std::string> get(const std::string& key) override;
  void set(const std::string& key, const std::optional<std::string>& value) override;

 private:
  std::map<std::string, std::string> entries_;
};

// Stand-in until native fields and web views land: the renderer draws
// fields as plain boxes, nothing is attached.
class NoNativeViews : public NativeViews {
 public:
  void attach(const std::shared_ptr<Object>&) override {}
  void setKeyboardFocus(const std::shared_ptr<Object>&) override {}
};

}  // namespace eng::qt
