// The boundary between the Qt backend and its web view module. The module
// (a library of its own, loaded the first time a page needs a web view) holds
// everything of the browser engine; the backend sees only these classes, so a
// run that shows no web page never maps the browser's libraries.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

namespace eng::qt {

struct NativeWebViewSettings {
  bool fileAccess = false;
  bool inlineMedia = false;
  bool zoomControls = false;
  bool followLinks = false;
};

struct NativeWebViewEvent {
  std::string kind;  // "link", "loaded", or empty for a failed load
  std::string url;
  bool failed = false;
  int errorCode = 0;
  std::string errorText;
};

// One real web view. Its widget is placed, masked and shown by the backend.
class NativeWebView {
 public:
  virtual ~NativeWebView() = default;
  virtual QWidget* widget() = 0;
  virtual void load(const std::string& fullPath) = 0;
  virtual void stop() = 0;
  virtual void back() = 0;
  // The stage's window pixels per point, given again on every rescale: the
  // view zooms its page by it, so the page reads alike on every window shape.
  virtual void setZoom(double factor) = 0;
  // The page as it is drawn now (for pictures of the stage).
  virtual QImage picture() = 0;
  // Runs a script as the page's own script would (tests and measurements);
  // done gets its result as text.
  virtual void evaluate(const std::string& script, std::function<void(const std::string&)> done) = 0;
};

class WebViewModule {
 public:
  virtual ~WebViewModule() = default;
  // onEvent runs on the Qt thread, once per tap, load or failure.
  virtual std::unique_ptr<NativeWebView> create(QWidget* parent, const NativeWebViewSettings& settings,
                                                std::function<void(const NativeWebViewEvent&)> onEvent) = 0;
};

}  // namespace eng::qt

// The module's one exported symbol.
extern "C" {
using OskraWebViewModuleEntry = eng::qt::WebViewModule* (*)();
}
#define OSKRA_WEBVIEW_ENTRY "oskraWebViewModule"
