// The web view: a display object over a content rectangle that shows one
// local HTML file at a time. It moves, hides and clips with the tree like the
// native text fields; the backend realises it. Everything the page does comes
// back as one stream of events: a link tapped, a page loaded, a load failed.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/display.hpp"

namespace eng {

struct WebViewOptions {
  bool fileAccess = false;    // the page may read files of its own folder
  bool inlineMedia = false;   // videos play inside the page
  bool zoomControls = false;  // pinch zoom and its buttons, where the platform has them
  bool followLinks = false;   // a tapped link loads in the view instead of becoming a link event
};

struct WebViewEvent {
  std::string url;   // the address as the page gives it (empty: none)
  std::string kind;  // "link", "loaded", "other", or empty with an error
  std::optional<std::string> errorMessage;  // set when a load failed
  int errorCode = 0;
  bool isError() const { return errorMessage.has_value(); }
};

class WebView : public Object {
 public:
  WebView(double w, double h, WebViewOptions opt = {});
  // Made at (x, y) in the parent and handed to the backend's native views.
  static std::shared_ptr<WebView> make(Group* parent, double x, double y, double w, double h,
                                       WebViewOptions opt = {});

  const WebViewOptions& options() const { return opt_; }

  // Loads a file of the documents ("documents") or resource ("resource") folder.
  void request(const std::string& file, const std::string& baseDir = "documents");
  void stop();
  void back();

  // What the view was last asked to show, and how often each command came.
  const std::string& file() const { return file_; }
  const std::string& baseDir() const { return baseDir_; }
  const std::string& fullPath() const { return fullPath_; }
  int loadCount() const { return loads_; }
  int stopCount() const { return stops_; }
  int backCount() const { return backs_; }

  std::function<void(const WebViewEvent&)> listener;

  // Raised by the backend (on the event thread) or by a test: hands the event
  // to the listener unless the view has been removed.
  void report(const WebViewEvent& ev);

 private:
  WebViewOptions opt_;
  std::string file_, baseDir_, fullPath_;
  int loads_ = 0, stops_ = 0, backs_ = 0;
};

}  // namespace eng
