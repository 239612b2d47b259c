#include "engine/qt/backend.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <fontconfig/fontconfig.h>
#include <cmath>

namespace eng::qt {

namespace {
// Web pages name the app's fonts, and the browser looks fonts up through
// fontconfig, which knows nothing of Qt's application fonts: give it the
// names, once per process.
void offerFontsToWebPages(const FontRegistry& fonts) {
  static bool done = false;
  if (done) return;
  std::string names = fonts.fontconfigFile();
  if (names.empty()) return;
  // Just a successful load sets done; a backend with no fonts, or a failed load, leaves the next
  // one free to try.
  done = FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(names.c_str()), FcFalse);
}
}  // namespace

QtBackend::QtBackend(QtOptions opt) {
  std::string docs = opt.documentsDir.empty() ? QtFiles::defaultDocumentsDir() : opt.documentsDir;
  std::string res = opt.resourceDir.empty() ? QtFiles::defaultResourceDir() : opt.resourceDir;
  files_ = std::make_unique<QtFiles>(docs, res);
  fonts_.load(res + "/fonts");
  offerFontsToWebPages(fonts_);
  layouts_ = std::make_unique<TextLayouts>(fonts_);
  text_ = std::make_unique<QtTextMeasurer>(*layouts_);

  // Replies and button presses reach the app at the start of a frame.
  auto post = [this](std::function<void()> fn) { rt_->post(std::move(fn)); };
  alerts_ = std::make_unique<QtAlerts>(post, &fonts_);
  http_ = std::make_unique<QtHttp>(post);
  fields_ = std::make_unique<QtFields>(fonts_, post);
  webViews_ = std::make_unique<QtWebViews>(post, [this](const std::string& line) { rt_->print(line); });
  fields_->attachOther = [this](const std::shared_ptr<Object>& o) {
    if (o && o->kind() == Kind::WebView) webViews_->attach(std::static_pointer_cast<WebView>(o));
  };

  // A secret read late (a keyring unlocked after a while) comes with a frame
  // of its own, so a clock that stands sees it.
  inbox_ = std::make_unique<QObject>();
  QObject* inbox = inbox_.get();
  auto onRead = [this, inbox] {
    QMetaObject::invokeMethod(
        inbox,
        [this] {
          if (rt_) rt_->post({});
        },
        Qt::QueuedConnection);
  };
  credentials_ =
      std::make_unique<KeychainCredentials>(opt.keyring ? opt.keyring : platformKeyring(), opt.secrets, onRead);

  Services s;
  s.device = opt.device;
  s.text = text_.get();
  s.files = files_.get();
  s.images = &images_;
  s.http = http_.get();
  s.alerts = alerts_.get();
  s.system = &system_;
  s.credentials = credentials_.get();
  s.clock = &clock_;
  s.natives = fields_.get();
  rt_ = std::make_unique<Runtime>(s);
  rt_->echoConsole = opt.echoConsole;
  renderer_ = std::make_unique<Renderer>(fonts_, files_.get(), [this](const std::string& line) { rt_->print(line); },
                                         layouts_.get());
  system_.pictureWriter = [this](const std::string& path) { return saveStagePicture(path); };
  images_.onRelease = [this](const std::string& path, const std::string& dir) { renderer_->release(path, dir); };
  setPixelSize(opt.device.pixelWidth, opt.device.pixelHeight);
}

QtBackend::~QtBackend() {
  system_.pictureWriter = nullptr;
  images_.onRelease = nullptr;
  rt_.reset();
  webViews_.reset();
}

void QtBackend::setPixelSize(double width, double height) {
  // A size with no area is dropped and the last good one stays.
  if (width <= 0 || height <= 0) return;
  pixelW_ = width;
  pixelH_ = height;
  auto& d = rt_->services().device;
  d.pixelWidth = width;
  d.pixelHeight = height;
  rt_->setPixelSize(width, height, d.safeTop, d.safeBottom, d.safeLeft, d.safeRight);
}

void QtBackend::frames(int n) {
  for (int i = 0; i < n; ++i) {
    QCoreApplication::processEvents();
    // What was given to deleteLater goes as it would at a turn of the event
    // loop; processEvents alone, with no loop running, never deletes it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    rt_->frame(rt_->now() + 1000.0 / 60.0);
    // Without a window nothing syncs the native views: what was freed goes here.
    fields_->dropFreed();
    webViews_->dropFreed();
  }
}

// Rounds up to whole frames: 50 ms is 3 frames, 51 ms is 3.06 and so 4. The 1e-9 keeps a rounding
// error just above a whole number from adding a frame.
void QtBackend::advance(double ms) { frames(static_cast<int>(std::ceil(ms * 60.0 / 1000.0 - 1e-9))); }

QImage QtBackend::renderStage() {
  return renderStage(static_cast<int>(std::lround(pixelW_)), static_cast<int>(std::lround(pixelH_)));
}

QImage QtBackend::renderStage(int width, int height) {
  const auto& m = rt_->metrics();
  QImage img = renderer_->render(rt_->stage(), m.contentWidth, m.contentHeight, width, height);
  Viewport vp = Viewport::fit(m.contentWidth, m.contentHeight, width, height);
  if (webViews_->count()) webViews_->paintOver(img, vp);
  alerts_->paintOver(img, vp.scale);
  return img;
}

bool QtBackend::saveStagePicture(const std::string& fullPath) {
  QImage img = renderStage();
  QString path = QString::fromStdString(fullPath);
  // QImage::save does not create folders.
  QDir().mkpath(QFileInfo(path).absolutePath());
  return img.save(path, "PNG");
}

}  // namespace eng::qt
