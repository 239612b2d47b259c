#include "engine/core/webview.hpp"

#include "engine/core/runtime.hpp"

namespace eng {

WebView::WebView(double w, double h, WebViewOptions opt) : Object(Kind::WebView), opt_(opt) {
  width_ = w;
  height_ = h;
}

std::shared_ptr<WebView> WebView::make(Group* parent, double x, double y, double w, double h, WebViewOptions opt) {
  auto v = std::make_shared<WebView>(w, h, opt);
  v->x = x;
  v->y = y;
  // The view takes the touches over its rectangle; nothing below hears them.
  v->touch = [](const TouchEvent&) { return true; };
  if (parent) parent->insert(v);
  if (Runtime::hasCurrent() && rt().services().natives) rt().services().natives->attach(v);
  return v;
}

void WebView::request(const std::string& file, const std::string& baseDir) {
  file_ = file;
  baseDir_ = baseDir;
  fullPath_ = Runtime::hasCurrent() && rt().services().files ? rt().services().files->path(file, baseDir) : file;
  ++loads_;
}

void WebView::stop() { ++stops_; }
void WebView::back() { ++backs_; }

void WebView::report(const WebViewEvent& ev) {
  if (removed() || !listener) return;
  auto keep = listener;  // the listener may replace itself or remove the view
  keep(ev);
}

}  // namespace eng
