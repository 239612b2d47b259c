// The desktop backend: every service on Qt, the runtime that uses them and
// the renderer. Needs a QApplication (or QGuiApplication) to exist first.
//
//   eng::qt::QtBackend backend({.device = dev});
//   eng::qt::StageWindow window(backend);   // optional: tests render offscreen
//   app::App a(backend.runtime());
//   a.start();
#pragma once

#include <QImage>
#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/qt/fonts.hpp"
#include "engine/qt/qt_fields.hpp"
#include "engine/qt/qt_http.hpp"
#include "engine/qt/qt_keychain.hpp"
#include "engine/qt/qt_services.hpp"
#include "engine/qt/qt_webviews.hpp"
#include "engine/qt/renderer.hpp"

namespace eng::qt {

struct QtOptions {
  DeviceInfo device;         // its pixel size is the screen's until a window reports its own
  std::string documentsDir;  // empty: the program's data folder
  std::string resourceDir;   // empty: $OSKRA_ASSETS or the built assets
  bool echoConsole = true;   // console lines also go to stdout
  // The keyring behind the credential store: null for the platform's own.
  std::shared_ptr<Keyring> keyring;
  // Secrets read from the keyring at once, off the event thread.
  std::vector<std::string> secrets;
};

class QtBackend {
 public:
  explicit QtBackend(QtOptions opt = {});
  ~QtBackend();
  QtBackend(const QtBackend&) = delete;
  QtBackend& operator=(const QtBackend&) = delete;

  Runtime& runtime() { return *rt_; }
  Services& services() { return rt_->services(); }
  FontRegistry& fonts() { return fonts_; }
  Renderer& renderer() { return *renderer_; }
  QtFiles& files() { return *files_; }
  QtSystemUi& system() { return system_; }
  QtAlerts& alerts() { return *alerts_; }
  QtFields& fields() { return *fields_; }
  QtWebViews& webViews() { return *webViews_; }
  KeychainCredentials& credentials() { return *credentials_; }

  // Screen size in device pixels: the device record and the runtime's metrics follow.
  void setPixelSize(double width, double height);
  double pixelWidth() const { return pixelW_; }
  double pixelHeight() const { return pixelH_; }

  // Frames on a virtual clock, handling Qt's pending events between them
  // (tests, benchmarks). The window drives frames by real time instead.
  void frames(int n);
  void advance(double ms);

  // The whole stage, letterboxed, at the screen's pixel size or a given one,
  // with the pages of the shown web views and the alert that shows.
  QImage renderStage();
  QImage renderStage(int width, int height);
  bool saveStagePicture(const std::string& fullPath);

 private:
  FontRegistry fonts_;
  std::unique_ptr<QtFiles> files_;
  std::unique_ptr<TextLayouts> layouts_;
  std::unique_ptr<QtTextMeasurer> text_;
  QtImages images_;
  QtSystemUi system_;
  QtClock clock_;
  std::unique_ptr<QtAlerts> alerts_;
  std::unique_ptr<QtHttp> http_;
  std::unique_ptr<QObject> inbox_;  // on the event thread, outlives the keyring's worker
  std::unique_ptr<KeychainCredentials> credentials_;
  std::unique_ptr<QtFields> fields_;
  std::unique_ptr<QtWebViews> webViews_;
  std::unique_ptr<Runtime> rt_;
  std::unique_ptr<Renderer> renderer_;
  double pixelW_ = 0, pixelH_ = 0;
};

}  // namespace eng::qt
