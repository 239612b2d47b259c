// Deterministic backend for tests: manual clock, fixed text measurer,
// recorded alerts, opened URLs and requests, in-memory credential store.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/controls.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/webview.hpp"
#include "engine/services/services.hpp"

namespace eng::headless {

// Each character is 0.5 x size wide, each line 1.2 x size high; words wrap greedily.
class FixedTextMeasurer : public TextMeasurer {
 public:
  TextSize measure(const std::string& text, const std::string& font, double size, double wrapWidth) override;
};

class DirFiles : public Files {
 public:
  DirFiles(std::string docs, std::string res, std::string tmp)
      : docs_(std::move(docs)), res_(std::move(res)), tmp_(std::move(tmp)) {}
  std::string documentsDir() override { return docs_; }
  std::string resourceDir() override { return res_; }
  std::string tempDir() override { return tmp_; }

 private:
  std::string docs_, res_, tmp_;
};

// A file "decodes" when it starts with a PNG or JPEG signature.
class SignatureImages : public Images {
 public:
  bool loadable(const std::string& fullPath) override;
};

struct SentRequest {
  HttpId id;
  HttpRequest req;
  std::function<void(const HttpResponse&)> done;
  bool cancelled = false;
  bool answered = false;
};

class ScriptedHttp : public Http {
 public:
  HttpId request(const HttpRequest& req, std::function<void(const HttpResponse&)> done) override;
  void cancel(HttpId id) override;
  // Answers a pending request: the completion runs on the next frame.
  // For downloads the body is written to the target file first. A body
  // beyond the request's maxBytes arrives as a network error, as it would.
  bool respond(HttpId id, const HttpResponse& resp);
  bool respondLast(const HttpResponse& resp);
  static HttpResponse ok(const std::string& body, int status = 200);
  static HttpResponse networkError(const std::string& text = "network error");
  std::vector<SentRequest>& sent() { return sent_; }
  std::vector<SentRequest*> pending();
  // When set, every new request is answered at once (on the next frame).
  std::function<std::optional<HttpResponse>(const HttpRequest&)> autoRespond;

 private:
  std::vector<SentRequest> sent_;
  std::set<HttpId> refused_;  // refusals with their completion still to run
  HttpId next_ = 1;
};

struct ShownAlert {
  AlertId id;
  std::string title, message;
  std::vector<std::string> buttons;
  std::function<void(int)> onButton;
  bool open = true;
  int safeButton = 1;  // 1-based
};

class RecordedAlerts : public Alerts {
 public:
  using Alerts::show;
  AlertId show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
               std::function<void(int)> onButton, int safeButton) override;
  void dismiss(AlertId id) override;
  std::vector<ShownAlert>& all() { return alerts_; }
  ShownAlert* last();
  // Presses a button (1-based) of the newest open alert.
  bool press(int index = 1);

 private:
  std::vector<ShownAlert> alerts_;
  AlertId next_ = 1;
};

class RecordedSystem : public SystemUi {
 public:
  void setActivityIndicator(bool on) override { activity = on; activityChanges.push_back(on); }
  bool openUrl(const std::string& url) override { openedUrls.push_back(url); return true; }
  void setStatusBar(const std::string& mode) override { statusBar = mode; }
  void setAndroidSystemUiVisibility(const std::string& mode) override { systemUiVisibility = mode; }
  void setAudioMixMode(const std::string& mode) override { audioMix = mode; }
  bool saveStagePicture(const std::string& fullPath) override;

  bool activity = false;
  std::vector<bool> activityChanges;
  std::vector<std::string> openedUrls;
  std::vector<std::string> pictures;
  std::string statusBar, systemUiVisibility, audioMix;
  // Optional real renderer (the Qt one in integration tests).
  std::function<bool(const std::string&)> pictureWriter;
};

class MemoryCredentials : public CredentialStore {
 public:
  std::optional<std::string> get(const std::string& key) override;
  void set(const std::string& key, const std::optional<std::string>& value) override;
  std::map<std::string, std::string> entries;
};

class FixedClock : public Clock {
 public:
  LocalDate today() override { return date; }
  LocalDate date{2024, 6, 15};
};

class RecordedNatives : public NativeViews {
 public:
  void attach(const std::shared_ptr<Object>& o) override {
    std::erase_if(attached, [](const std::weak_ptr<Object>& w) { return w.expired(); });
    attached.push_back(o);
  }
  void setKeyboardFocus(const std::shared_ptr<Object>& f) override { focused = f; }
  std::vector<std::weak_ptr<Object>> attached;  // those still alive, and any freed since the last
  std::weak_ptr<Object> focused;
};

struct HeadlessOptions {
  DeviceInfo device;
  std::string documentsDir;  // empty: a fresh temporary folder
  std::string resourceDir;   // empty: the built assets folder
};

// Owns the runtime and every service, and drives them like a person would.
class Headless {
 public:
  explicit Headless(HeadlessOptions opt = {});
  ~Headless();

  Runtime& runtime() { return *rt_; }
  Services& services() { return rt_->services(); }
  ScriptedHttp& http() { return http_; }
  RecordedAlerts& alerts() { return alerts_; }
  RecordedSystem& system() { return system_; }
  MemoryCredentials& credentials() { return creds_; }
  FixedClock& clock() { return clock_; }
  RecordedNatives& natives() { return natives_; }
  const std::string& documentsDir() const { return docs_; }

  // --- clock ---
  void frame();                  // one frame, 1000/60 ms later
  void advance(double ms);       // frames until ms have passed
  void frames(int n);

  // --- touch (content coordinates) ---
  void touch(TouchPhase phase, double x, double y);
  void tap(double x, double y);
  void drag(double x1, double y1, double x2, double y2, int steps = 5);
  bool tapObject(const ObjectPtr& o);
  bool tapText(const std::string& text);
  bool tapImage(const std::string& path, int nth = 0);

  // --- keys ---
  bool key(const std::string& name);  // down then up; true when handled

  // --- lookup (only objects visible on the stage) ---
  std::shared_ptr<Text> findText(const std::string& text) const;
  std::vector<std::shared_ptr<Text>> findTexts(const std::string& contains) const;
  std::shared_ptr<Image> findImage(const std::string& path, int nth = 0) const;
  std::vector<std::shared_ptr<Image>> findImages(const std::string& path) const;
  std::vector<std::shared_ptr<TextField>> fields() const;
  // Every web view on the stage, shown or hidden; the view is the model a test
  // reads (file, visibility, commands) and drives (report).
  std::vector<std::shared_ptr<WebView>> webViews() const;
  void walk(const std::function<void(const ObjectPtr&)>& fn, bool visibleOnly = true) const;

  // --- fields ---
  // Focuses the field and types the text, raising began and editing.
  void type(const std::shared_ptr<TextField>& f, const std::string& text);

  std::vector<std::string>& console() { return rt_->consoleLines(); }
  bool consoleHas(const std::string& part) const;

 private:
  std::string docs_, tmpRoot_;
  FixedTextMeasurer text_;
  std::unique_ptr<DirFiles> files_;
  SignatureImages images_;
  ScriptedHttp http_;
  RecordedAlerts alerts_;
  RecordedSystem system_;
  MemoryCredentials creds_;
  FixedClock clock_;
  RecordedNatives natives_;
  std::unique_ptr<Runtime> rt_;
  double now_ = 0;
};

// Folder of the built assets (set by the build), for tests.
std::string builtAssetsDir();
// A fresh, empty temporary folder.
std::string makeTempDir(const std::string& prefix = "oskra");

}  // namespace eng::headless
