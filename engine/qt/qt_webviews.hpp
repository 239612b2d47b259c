// Web views on Qt: a real browser view over the canvas for each web view of
// the display tree, placed and clipped like the native text fields, and
// deleted once the view has left the tree or gone. The browser lives in a
// module of its own, loaded when the first view is realised; until then the
// process carries none of it.
#pragma once

#include <QImage>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/webview.hpp"
#include "engine/qt/renderer.hpp"
#include "engine/qt/webview_module.hpp"

class QWidget;

namespace eng::qt {

class QtWebViews {
 public:
  using Post = std::function<void(std::function<void()>)>;
  using Print = std::function<void(const std::string&)>;
  QtWebViews(Post post, Print print);
  ~QtWebViews();
  QtWebViews(const QtWebViews&) = delete;
  QtWebViews& operator=(const QtWebViews&) = delete;

  void attach(const std::shared_ptr<WebView>& view);
  // Forgets the views that have been freed, with their real views. sync does
  // it too; without a window nothing else would.
  void dropFreed();
  void setHost(QWidget* host);
  // Brings every real view up to date with its object: place, clip,
  // visibility, and the loads, stops and backs asked for since the last sync.
  void sync(const Viewport& vp);
  // Draws the real views' pages over a picture of the stage.
  void paintOver(QImage& picture, const Viewport& vp);

  size_t count() const { return entries_.size(); }
  NativeWebView* nativeOf(const Object* view) const;
  // Whether the browser module has been loaded into this process.
  static bool moduleLoaded();

 private:
  struct Entry {
    std::weak_ptr<WebView> view;
    std::unique_ptr<NativeWebView> native;
    int loads = 0, stops = 0, backs = 0;
    double zoom = 0;  // last given to the real view
  };
  bool realise(Entry& e, const std::shared_ptr<WebView>& v);
  void update(Entry& e, WebView& v, const Viewport& vp);
  static WebViewModule* module(const Print& print);

  Post post_;
  Print print_;
  QPointer<QWidget> host_;
  std::vector<Entry> entries_;
};

}  // namespace eng::qt
