// The platform services on Qt. The credential store and native views are
// simple stand-ins here until their real versions land.
#pragma once

#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/services.hpp"


namespace eng::qt {

class QtFiles : public Files {
 public:
  // Removes the empty temporary folders that killed runs left (ours only:
  // our name pattern, our user, no live run's), then makes this run's.
  QtFiles(std::string documentsDir, std::string resourceDir);
  ~QtFiles() override;
  QtFiles(const QtFiles&) = delete;
  QtFiles& operator=(const QtFiles&) = delete;
  std::string documentsDir() override { return docs_; }
  std::string resourceDir() override { return res_; }
  std::string tempDir() override { return tmp_; }

  // The documents folder of the desktop program (created when missing).
  static std::string defaultDocumentsDir();
  // The built assets folder, or $OSKRA_ASSETS when set.
  static std::string defaultResourceDir();

 private:
  std::string docs_, res_, tmp_;
  std::unique_ptr<QTemporaryDir> tmpDir_;
  int tmpLock_ = -1;  // held shared while the run lives
};

class QtImages : public Images {
 public:
  bool loadable(const std::string& fullPath) override;
  void release(const std::string& path, const std::string& baseDir) override {
    if (onRelease) onRelease(path, baseDir);
  }
  std::function<void(const std::string&, const std::string&)> onRelease;  // set by the backend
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

class AlertBox;
class FontRegistry;

// Alerts drawn over the window: each covers the whole window, so the stage
// takes no input while one is up, with its box centred and sized by the
// stage's scale. Only the newest shows; the one below returns when it is
// answered. No nested event loop: a pressed button reaches the app on the
// next frame. Without a window an alert is a small window of its own.
class QtAlerts : public Alerts {
 public:
  QtAlerts(std::function<void(std::function<void()>)> post, const FontRegistry* fonts = nullptr)
      : post_(std::move(post)), fonts_(fonts) {}
  ~QtAlerts() override;
  using Alerts::show;
  AlertId show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
               std::function<void(int)> onButton, int safeButton) override;
  void dismiss(AlertId id) override;
  void setParent(QWidget* w) { parent_ = w; }
  // Where the stage shows in the window (logical pixels) and its scale in
  // pixels per content point; the window reports it on every frame.
  void fit(const QRectF& screen, double scale);
  size_t openCount() const;
  // Paints the alert that shows over a picture of the whole screen, laid out
  // for it (scale: the picture's pixels per content point), as it covers the window.
  void paintOver(QImage& picture, double scale);
  // The alert that shows now, or null.
  AlertBox* top() const;

 private:
  void close(AlertId id);
  void showTop();

  std::function<void(std::function<void()>)> post_;
  const FontRegistry* fonts_;
  QPointer<QWidget> parent_;
  std::map<AlertId, QPointer<AlertBox>> open_;  // ids rise: the last is the newest
  QRectF screen_{0, 0, 320, 480};
  double scale_ = 1;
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
