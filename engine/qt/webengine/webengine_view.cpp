// The web view module on Qt WebEngine. Link taps reach the app through a
// click listener in an isolated script world, never through navigation: the
// pages turn every link into a same-document fragment, which the engine does
// not report (and a second tap on the same link would be invisible), and a
// real navigation to an unknown scheme would be handed to the desktop.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <algorithm>
#include <cstdlib>
#include <unistd.h>

#include "engine/qt/webview_module.hpp"
#include "engine/services/webpolicy.hpp"

namespace eng::qt {
namespace {

// Blocks every local file outside what the page shown may read.
class LocalFileGuard : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    const QUrl& url = info.requestUrl();
    if (!url.isLocalFile()) return;
    std::string want = QDir::cleanPath(url.toLocalFile()).toStdString();
    bool mainPage = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame && want == pageFile;
    if (!mainPage && !webPageMayRead(pageFile, want)) info.block(true);
  }
  std::string pageFile;
};

bool schemeAllowed(const QString& scheme) {
  static const QStringList known = {"file", "http", "https", "about", "data", "blob"};
  return known.contains(scheme.toLower());
}

// What the page shown may navigate to: only what the app asked for. A server
// page's meta refresh, form, redirect or script would otherwise take the view
// to a page of its choosing without a tap.
class Page : public QWebEnginePage {
 public:
  Page(QWebEngineProfile* profile, QObject* parent, QString token, bool followLinks,
       std::function<void(const NativeWebViewEvent&)> ev, std::function<void(bool)> viewport)
      : QWebEnginePage(profile, parent),
        token_(std::move(token)),
        followLinks_(followLinks),
        onEvent_(std::move(ev)),
        onViewport_(std::move(viewport)) {}

  // The app's own navigations, let through once each.
  void expectLoad(const QUrl& url) { expectedLoad_ = url.adjusted(QUrl::RemoveFragment); }
  void expectBack() { expectBack_ = true; }
  // A back step within the document (a tap's fragment) asks nothing: the
  // next load's end closes the door again.
  void loadEnded() { expectBack_ = false; }
  // A page that starts a navigation while it loads ends its own parsing,
  // and the refusal ends the engine's report of the load as "stopped": the
  // app still hears once that its page is there, as far as it got.
  // Called with each finished main-frame load; false when the app has heard
  // of this one already.
  bool loadEndedReport(QWebEngineLoadingInfo::LoadStatus status, const QUrl& url) {
    if (status == QWebEngineLoadingInfo::LoadStoppedStatus) {
      if (!appLoading_ || !refusedWhileLoading_) return false;
      appLoading_ = false;
      reportedByStop_ = true;
      return true;
    }
    if (reportedByStop_ && url.adjusted(QUrl::RemoveFragment) == appUrl_) {
      reportedByStop_ = false;
      return false;
    }
    appLoading_ = false;
    return true;
  }
  const QUrl& appUrl() const { return appUrl_; }

 protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override {
    // Page script can write to the console too: only the token marks our listener.
    if (!message.startsWith(token_)) return;
    QString rest = message.mid(token_.size());
    // A link's resolved href starts with its scheme, never with a space.
    if (rest.startsWith(QLatin1String(" viewport ")))
      onViewport_(rest.endsWith(QLatin1Char('1')));
    else if (!followLinks_)
      onEvent_({"link", rest.toStdString()});
  }
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (!schemeAllowed(url.scheme())) return false;
    // Frames (the embedded players) go where their page sends them.
    if (!isMainFrame) return true;
    // Taps are reported by the listener; letting them navigate would count
    // them twice and give unknown schemes to the desktop's URL opener.
    if (type == NavigationTypeLinkClicked) return followLinks_;
    if (type == NavigationTypeBackForward && expectBack_) {
      expectBack_ = false;
      return true;
    }
    if (type == NavigationTypeTyped && !expectedLoad_.isEmpty() && url.adjusted(QUrl::RemoveFragment) == expectedLoad_) {
      appUrl_ = expectedLoad_;
      expectedLoad_.clear();
      appLoading_ = true;
      refusedWhileLoading_ = reportedByStop_ = false;
      return true;
    }
    refusedWhileLoading_ = refusedWhileLoading_ || appLoading_;
    return false;
  }
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
  // A page's dialogs show nothing: a modal box from server text (or a loop
  // of them) would hold the whole app.
  void javaScriptAlert(const QUrl&, const QString&) override {}
  bool javaScriptConfirm(const QUrl&, const QString&) override {
    // The leave-this-page question of an unload handler comes here too: while
    // the app loads a page of its own, the answer lets it go.
    return !expectedLoad_.isEmpty() || expectBack_;
  }
  bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
  QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }

 private:
  QString token_;
  bool followLinks_;
  QUrl expectedLoad_;
  bool expectBack_ = false;
  QUrl appUrl_;
  bool appLoading_ = false, refusedWhileLoading_ = false, reportedByStop_ = false;
  std::function<void(const NativeWebViewEvent&)> onEvent_;
  std::function<void(bool)> onViewport_;
};

QString listenerScript(const QString& token) {
  // Runs in its own world: page script can neither replace console.log for it
  // nor see it. Registered at document creation, so it hears clicks first.
  return QStringLiteral(R"JS(
(function () {
  var token = %1;
  var log = console.log.bind(console);
  window.addEventListener('click', function (e) {
    // A click made by page script (click(), dispatchEvent) is no tap.
    if (!e.isTrusted) return;
    for (var n = e.target; n; n = n.parentNode) {
      if (n.nodeType === 1 && n.localName === 'a' && n.hasAttribute('href')) {
        log(token + n.href);
        return;
      }
    }
  }, true);
  document.addEventListener('DOMContentLoaded', function () {
    log(token + ' viewport ' + (document.querySelector('meta[name=viewport]') ? 1 : 0));
  });
})();
)JS")
      .arg(QStringLiteral("\"%1\"").arg(token));
}

// Every console message of a page crosses to the app, and a page's script can
// write a million a second: more than the app's thread takes, so they queue
// there and hold back every later page, long after their own page has gone.
// Quieted in each frame before its own script runs: the page's console and
// the report of its unhandled rejections. The listener has its own world's.
const char* kQuietPage = R"JS(
(function () {
  var quiet = function () {};
  var c = console;
  Object.getOwnPropertyNames(c).forEach(function (k) {
    // A setter that drops what it is given, so a strict page's own
    // assignment neither throws nor brings a method back.
    if (typeof c[k] === 'function')
      Object.defineProperty(c, k, {get: function () { return quiet; }, set: quiet, configurable: true});
  });
  window.addEventListener('unhandledrejection', function (e) { e.preventDefault(); }, true);
})();
)JS";

void addScript(QWebEnginePage* page, const QString& name, QWebEngineScript::ScriptWorldId world, bool subFrames,
               const QString& source) {
  QWebEngineScript script;
  script.setName(name);
  script.setWorldId(world);
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setRunsOnSubFrames(subFrames);
  script.setSourceCode(source);
  page->scripts().insert(script);
}

QString randomToken() {
  auto* rng = QRandomGenerator::system();
  return QStringLiteral("oskra-link-%1%2:").arg(rng->generate64(), 16, 16, QChar('0')).arg(rng->generate64(), 16, 16, QChar('0'));
}

class EngineView : public NativeWebView {
 public:
  EngineView(QWebEngineProfile* profile, QWidget* parent, const NativeWebViewSettings& s,
             std::function<void(const NativeWebViewEvent&)> onEvent)
      : onEvent_(std::move(onEvent)) {
    view_ = new QWebEngineView(parent);
    view_->hide();
    QString token = randomToken();
    page_ = new Page(profile, view_, token, s.followLinks, [this](const NativeWebViewEvent& e) { onEvent_(e); },
                     [this](bool declared) {
                       wideLayout_ = !declared;
                       applyZoom();
                     });
    guard_ = new LocalFileGuard(page_);
    page_->setUrlRequestInterceptor(guard_);
    auto* settings = page_->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, s.fileAccess);
    // The pages embed remote video frames.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, !s.inlineMedia);
    addScript(page_, QStringLiteral("oskra-links"), QWebEngineScript::ApplicationWorld, false, listenerScript(token));
    addScript(page_, QStringLiteral("oskra-quiet"), QWebEngineScript::MainWorld, true, QString::fromLatin1(kQuietPage));
    QObject::connect(page_, &QWebEnginePage::newWindowRequested, page_, [](QWebEngineNewWindowRequest&) {});
    QObject::connect(page_, &QWebEnginePage::loadingChanged, page_, [this](const QWebEngineLoadingInfo& info) {
      // A rejected navigation ends as "stopped": not a load of its own,
      // unless it cut short the load of the app's page.
      if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus) page_->loadEnded();
      if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus ||
          !page_->loadEndedReport(info.status(), info.url()))
        return;
      if (info.status() == QWebEngineLoadingInfo::LoadStoppedStatus)
        onEvent_({"loaded", page_->appUrl().toString(QUrl::FullyEncoded).toStdString()});
      else if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
        onEvent_({"loaded", info.url().toString(QUrl::FullyEncoded).toStdString()});
      else
        onEvent_({"", info.url().toString(QUrl::FullyEncoded).toStdString(), true, info.errorCode(),
                  info.errorString().toStdString()});
    });
    view_->setPage(page_);
  }
  ~EngineView() override {
    // The page goes before the profile; the view owns it.
    delete view_.data();
  }
  QWidget* widget() override { return view_; }
  void load(const std::string& fullPath) override {
    QString path = QDir::cleanPath(QFileInfo(QString::fromStdString(fullPath)).absoluteFilePath());
    guard_->pageFile = path.toStdString();
    QUrl url = QUrl::fromLocalFile(path);
    page_->expectLoad(url);
    page_->load(url);
  }
  void stop() override { page_->triggerAction(QWebEnginePage::Stop); }
  void back() override {
    if (!page_->history()->canGoBack()) return;
    page_->expectBack();
    page_->triggerAction(QWebEnginePage::Back);
  }
  void setZoom(double factor) override {
    pixelsPerPoint_ = factor;
    applyZoom();
  }
  QImage picture() override { return view_ ? view_->grab().toImage() : QImage(); }
  void evaluate(const std::string& script, std::function<void(const std::string&)> done) override {
    page_->runJavaScript(QString::fromStdString(script), QWebEngineScript::MainWorld,
                         [done](const QVariant& v) { done(v.toString().toStdString()); });
  }

 private:
  // A page that declares its viewport gets a CSS pixel per point; one that
  // does not is laid out kWideLayout CSS pixels wide and fitted to the view,
  // as a phone's web view shows such pages.
  void applyZoom() {
    static constexpr double kWideLayout = 980;
    double z = wideLayout_ && view_->width() > 0 ? view_->width() / kWideLayout : pixelsPerPoint_;
    // The engine takes 0.25 to 5.
    page_->setZoomFactor(std::clamp(z, 0.25, 5.0));
  }

  std::function<void(const NativeWebViewEvent&)> onEvent_;
  QPointer<QWebEngineView> view_;
  double pixelsPerPoint_ = 1;
  bool wideLayout_ = false;
  Page* page_ = nullptr;
  LocalFileGuard* guard_ = nullptr;
};

class EngineModule : public WebViewModule {
 public:
  std::unique_ptr<NativeWebView> create(QWidget* parent, const NativeWebViewSettings& s,
                                        std::function<void(const NativeWebViewEvent&)> onEvent) override {
    if (!profile_) {
      // The browser refuses to start sandboxed as root.
      if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
      // Off the record: no cache or cookies on disk. Lives as long as the process.
      profile_ = new QWebEngineProfile(QCoreApplication::instance());
    }
    return std::make_unique<EngineView>(profile_, parent, s, std::move(onEvent));
  }

 private:
  QPointer<QWebEngineProfile> profile_;
};

}  // namespace
}  // namespace eng::qt

extern "C" __attribute__((visibility("default"))) eng::qt::WebViewModule* oskraWebViewModule() {
  static eng::qt::EngineModule module;
  return &module;
}
