#include "engine/qt/qt_webviews.hpp"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QOpenGLContext>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <cstdlib>

#include "engine/qt/qt_fields.hpp"

// Qt's own setter of the context every later GL context shares with.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace eng::qt {

namespace {
bool g_loaded = false;
bool g_failed = false;
WebViewModule* g_module = nullptr;

QStringList moduleCandidates() {
  QStringList out;
  if (const char* env = std::getenv("OSKRA_WEBVIEW_MODULE")) out << QString::fromLocal8Bit(env);
  out << QCoreApplication::applicationDirPath() + "/liboskra_webview.so";
#ifdef OSKRA_WEBVIEW_MODULE_PATH
  out << QStringLiteral(OSKRA_WEBVIEW_MODULE_PATH);
#endif
  return out;
}
}  // namespace

QtWebViews::QtWebViews(Post post, Print print) : post_(std::move(post)), print_(std::move(print)) {}

QtWebViews::~QtWebViews() { entries_.clear(); }

bool QtWebViews::moduleLoaded() { return g_loaded; }

// The browser draws through GL contexts shared with the window's, so the
// shared context must stand before the module loads. Made here, on the first
// web view, and not by the application attribute, which loads the GL stack
// (and starts its threads) before the first frame of every run.
static void shareGlContexts() {
  if (QOpenGLContext::globalShareContext()) return;
  // Set even where it cannot be made (no GL, as offscreen), as the attribute
  // would: the browser then draws in software, and it needs the object.
  auto* context = new QOpenGLContext(QCoreApplication::instance());
  context->create();
  qt_gl_set_global_share_context(context);
}

WebViewModule* QtWebViews::module(const Print& print) {
  if (g_module || g_failed) return g_module;
  shareGlContexts();
  for (const QString& path : moduleCandidates()) {
    if (!QFileInfo::exists(path)) continue;
    QLibrary lib(path);
    // Kept loaded for the rest of the run: its views and profile live on.
    lib.setLoadHints(QLibrary::PreventUnloadHint);
    auto entry = reinterpret_cast<OskraWebViewModuleEntry>(lib.resolve(OSKRA_WEBVIEW_ENTRY));
    if (!entry) {
      if (print) print("Web view module " + path.toStdString() + ": " + lib.errorString().toStdString());
      continue;
    }
    g_module = entry();
    g_loaded = g_module != nullptr;
    if (g_module) return g_module;
  }
  g_failed = true;
  if (print) print("No web view module found: web pages are not shown");
  return nullptr;
}

void QtWebViews::attach(const std::shared_ptr<WebView>& view) {
  dropFreed();
  entries_.push_back({view, nullptr});
}

void QtWebViews::dropFreed() {
  std::erase_if(entries_, [](const Entry& e) { return e.view.expired(); });
}

void QtWebViews::setHost(QWidget* host) {
  if (host == host_) return;
  for (auto& e : entries_) e.native.reset();
  host_ = host;
}

NativeWebView* QtWebViews::nativeOf(const Object* view) const {
  for (auto& e : entries_)
    if (auto v = e.view.lock(); v.get() == view) return e.native.get();
  return nullptr;
}

bool QtWebViews::realise(Entry& e, const std::shared_ptr<WebView>& v) {
  WebViewModule* m = module(print_);
  if (!m) return false;
  const auto& o = v->options();
  std::weak_ptr<WebView> weak = v;
  Post post = post_;
  e.native = m->create(host_, {o.fileAccess, o.inlineMedia, o.zoomControls, o.followLinks}, [post, weak](const NativeWebViewEvent& n) {
    WebViewEvent ev;
    ev.url = n.url;
    ev.kind = n.kind;
    if (n.failed) {
      ev.errorMessage = n.errorText;
      ev.errorCode = n.errorCode;
    }
    post([weak, ev] {
      if (auto view = weak.lock()) view->report(ev);
    });
  });
  // Commands given before the view existed still count.
  e.loads = e.stops = e.backs = 0;
  e.zoom = 0;
  return e.native != nullptr;
}

void QtWebViews::update(Entry& e, WebView& v, const Viewport& vp) {
  QWidget* w = e.native->widget();
  if (v.loadCount() != e.loads) {
    e.loads = v.loadCount();
    e.native->load(v.fullPath());
  }
  if (v.stopCount() != e.stops) {
    e.stops = v.stopCount();
    e.native->stop();
  }
  if (v.backCount() != e.backs) {
    e.backs = v.backCount();
    e.native->back();
  }
  QRect box;
  QRect shown = v.visibleOnStage() && v.effectiveAlpha() > 0 ? QtFields::visibleRect(v, vp, &box) : QRect();
  if (shown.isEmpty()) {
    w->hide();
    return;
  }
  if (w->geometry() != box) w->setGeometry(box);
  if (vp.scale > 0 && vp.scale != e.zoom) {
    e.zoom = vp.scale;
    e.native->setZoom(vp.scale);
  }
  QRegion mask(shown.translated(-box.topLeft()));
  if (shown == box)
    w->clearMask();
  else if (w->mask() != mask)
    w->setMask(mask);
  if (!w->isVisible()) w->show();
}

void QtWebViews::sync(const Viewport& vp) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    auto v = it->view.lock();
    if (!v) {
      it = entries_.erase(it);
      continue;
    }
    if (v->removed()) {
      // Its screen may hold the view until its next visit: the page and
      // whatever it runs go now, not then. Put back, it loads again.
      it->native.reset();
      ++it;
      continue;
    }
    if (host_ && (it->native || realise(*it, v))) update(*it, *v, vp);
    ++it;
  }
}

void QtWebViews::paintOver(QImage& picture, const Viewport& vp) {
  QPainter p(&picture);
  for (auto& e : entries_) {
    auto v = e.view.lock();
    if (!v || !e.native || !e.native->widget()->isVisible()) continue;
    QRect box;
    QRect shown = QtFields::visibleRect(*v, vp, &box);
    if (shown.isEmpty()) continue;
    QImage page = e.native->picture();
    if (page.isNull()) continue;
    p.setClipRect(shown);
    p.drawImage(box, page);
  }
}

}  // namespace eng::qt
