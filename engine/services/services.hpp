// The platform services the app calls. Each backend (headless, Qt) supplies
// one implementation of each; the core holds them in one Services record.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Object;

// --- Device -----------------------------------------------------------------
enum class Platform { Desktop, Android, Ios };

struct DeviceInfo {
  Platform platform = Platform::Desktop;
  std::string manufacturer = "";
  std::optional<int> androidApiLevel;
  bool simulator = true;
  // Screen in pixels, for the content-area choice and letterboxing.
  double pixelWidth = 640, pixelHeight = 960;
  // Safe area insets, in pixels.
  double safeTop = 0, safeBottom = 0, safeLeft = 0, safeRight = 0;
};

// --- Text measuring ---------------------------------------------------------
struct TextSize {
  double width = 0, height = 0;
};
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // wrapWidth 0 means a single line per line feed, unwrapped.
  virtual TextSize measure(const std::string& text, const std::string& font, double size, double wrapWidth) = 0;
};

// --- Files ------------------------------------------------------------------
class Files {
 public:
  virtual ~Files() = default;
  virtual std::string documentsDir() = 0;
  virtual std::string resourceDir() = 0;
  virtual std::string tempDir() = 0;
  std::string path(const std::string& name, const std::string& baseDir = "documents") {
    return (baseDir == "resource" ? resourceDir() : baseDir == "temp" ? tempDir() : documentsDir()) + "/" + name;
  }
};

// --- Images -----------------------------------------------------------------
class Images {
 public:
  virtual ~Images() = default;
  // Whether a file decodes as an image.
  virtual bool loadable(const std::string& fullPath) = 0;
  // The image at path in baseDir ("resource" or "documents") will not show
  // again: what was decoded for it may go.
  virtual void release(const std::string& path, const std::string& baseDir) {
    (void)path;
    (void)baseDir;
  }
};

// --- HTTP -------------------------------------------------------------------
struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::map<std::string, std::string> headers;
  std::string body;
  std::optional<std::string> downloadTo;  // full path: body is written there
  int timeoutMs = 30000;                   // idle limit: silence this long ends the request
  int deadlineMs = 120000;                 // total limit from sending to the last byte; 0: none
  // Past this many body bytes (or a larger Content-Length) the request ends
  // as a network error and a download's file is removed; 0: no limit.
  std::int64_t maxBytes = 16 << 20;
};
struct HttpResponse {
  bool isError = false;      // network error, time-out, refused, TLS failure, too large
  int status = 0;
  std::string body;          // empty for downloads
  std::string errorText;
  std::map<std::string, std::string> headers;
};
using HttpId = std::uint64_t;
class Http {
 public:
  virtual ~Http() = default;
  // The completion runs later on the event thread, never from inside request().
  virtual HttpId request(const HttpRequest& req, std::function<void(const HttpResponse&)> done) = 0;
  // After cancel the completion never runs. Unknown or finished ids are ignored.
  virtual void cancel(HttpId id) = 0;
  // Plain http goes only to this machine's own addresses (see netpolicy.hpp):
  // a request anywhere else is never sent, its completion reports it refused,
  // and this hears of it first (on the event thread, from inside request()).
  std::function<void(const std::string& url)> onRefusedInTheClear;
  static constexpr const char* kRefusedInTheClear = "refused: plain http to another machine";
  // Only http and https are sent: a request of any other scheme (file: too)
  // is never made, and its completion reports it refused.
  static constexpr const char* kRefusedScheme = "refused: neither http nor https";
};

// --- Alerts -----------------------------------------------------------------
// An alert shows at most this many characters of its message: a server's
// text can be of any length, and laying out a long one stalls the screen.
inline constexpr size_t kAlertMessageChars = 2000;
// The message as an alert shows it: cut after kAlertMessageChars characters,
// never inside a UTF-8 sequence, with "…" where it was cut.
inline std::string alertMessage(const std::string& text) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a character
    if (++chars > kAlertMessageChars) return text.substr(0, i) + "\xE2\x80\xA6";
  }
  return text;
}
using AlertId = std::uint64_t;
class Alerts {
 public:
  virtual ~Alerts() = default;
  // Covers the screen until answered; onButton receives the 1-based index of
  // the pressed button on a later frame. safeButton (1-based) is the answer
  // that changes nothing: a question's default, and what Escape answers.
  // The message shown is alertMessage(message).
  virtual AlertId show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                       std::function<void(int)> onButton, int safeButton) = 0;
  // An alert whose only or first button is the safe one.
  AlertId show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
               std::function<void(int)> onButton) {
    return show(title, message, buttons, std::move(onButton), 1);
  }
  virtual void dismiss(AlertId id) = 0;
};

// --- Network activity indicator, URL opener ---------------------------------
class SystemUi {
 public:
  virtual ~SystemUi() = default;
  virtual void setActivityIndicator(bool on) = 0;
  virtual bool openUrl(const std::string& url) = 0;
  virtual void setStatusBar(const std::string& mode) = 0;
  virtual void setAndroidSystemUiVisibility(const std::string& mode) = 0;
  virtual void setAudioMixMode(const std::string& mode) = 0;
  // Picture of the whole stage into a PNG file. False when not possible.
  virtual bool saveStagePicture(const std::string& fullPath) = 0;
};

// --- Credential store -------------------------------------------------------
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  virtual std::optional<std::string> get(const std::string& key) = 0;
  // nullopt removes the entry.
  virtual void set(const std::string& key, const std::optional<std::string>& value) = 0;
  // True while the store's first read of key has not come back: its value
  // may still arrive (a keyring waiting for its unlock).
  virtual bool reading(const std::string& key) {
    (void)key;
    return false;
  }
  // True while something set this run is held in memory only, because the
  // keyring did not take it: a later run will not have it.
  virtual bool keptForThisRunOnly() { return false; }
};

// --- Clock ------------------------------------------------------------------
struct LocalDate {
  int year = 2000, month = 1, day = 1;
};
class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDate today() = 0;
};

// --- Native views -----------------------------------------------------------
// Native text fields and web views are display objects (they move, hide and
// clip with the tree); the backend realises them. It is told of new ones here.
class NativeViews {
 public:
  virtual ~NativeViews() = default;
  virtual void attach(const std::shared_ptr<Object>& nativeObject) = 0;
  // The object with keyboard focus, or none.
  virtual void setKeyboardFocus(const std::shared_ptr<Object>& field) = 0;
};

struct Services {
  DeviceInfo device;
  TextMeasurer* text = nullptr;
  Files* files = nullptr;
  Images* images = nullptr;
  Http* http = nullptr;
  Alerts* alerts = nullptr;
  SystemUi* system = nullptr;
  CredentialStore* credentials = nullptr;
  Clock* clock = nullptr;
  NativeViews* natives = nullptr;
};

}  // namespace eng
