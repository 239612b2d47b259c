/*
 * Runs an engine runtime on simulated services and simulated time, so that a test can act as the
 * user, the network and the clock. The driver hands the runtime raw pointers to services it owns,
 * then turns taps, drags, keys and typing into runtime events, with frames in between. HTTP
 * completions are posted to the runtime rather than called directly, so a test has to run a frame
 * after answering before it looks for the effect. Requests and alerts stay in their lists once
 * settled and are only flagged, which lets a test inspect them afterwards.
 */
#include "engine/headless/headless.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/services/netpolicy.hpp"

namespace fs = std::filesystem;

namespace eng::headless {

// --- text ----------------------------------------------------------------------

static size_t utf8Length(const std::string& s) {
  // Counts every byte except UTF-8 continuation bytes (10xxxxxx), so a two-byte letter such as é
  // adds one, not two.
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

TextSize FixedTextMeasurer::measure(const std::string& text, const std::string&, double size, double wrapWidth) {
  double cw = 0.5 * size, lh = 1.2 * size;
  std::vector<std::string> paragraphs;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      paragraphs.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // Pushed even when empty: an empty text still measures one line, and "a\n" measures two.
  paragraphs.push_back(cur);
  double maxW = 0;
  int lines = 0;
  for (auto& p : paragraphs) {
    // Unwrapped paragraphs count all their spaces, while the wrapped path below splits into words
    // and so drops leading, trailing and repeated ones.
    if (wrapWidth <= 0) {
      maxW = std::max(maxW, utf8Length(p) * cw);
      ++lines;
      continue;
    }
    std::istringstream words(p);
    std::string w;
    double lineW = 0;
    // Starts at one so that a blank paragraph keeps its line height.
    int pl = 1;
    while (words >> w) {
      double ww = utf8Length(w) * cw;
      // The lineW > 0 test keeps a word wider than the wrap width on a line of its own, unbroken;
      // the width returned can then exceed wrapWidth.
      if (lineW > 0 && lineW + cw + ww > wrapWidth) {
        ++pl;
        lineW = ww;
      } else {
        lineW += (lineW > 0 ? cw : 0) + ww;
      }
      maxW = std::max(maxW, lineW);
    }
    lines += pl;
  }
  return {maxW, lines * lh};
}

// --- images --------------------------------------------------------------------

bool SignatureImages::loadable(const std::string& fullPath) {
  std::ifstream f(fullPath, std::ios::binary);
  if (!f) return false;
  unsigned char b[4] = {0, 0, 0, 0};
  f.read(reinterpret_cast<char*>(b), 4);
  // Three bytes are enough for the JPEG test; with a three-byte file b[3] stays zero and the PNG
  // test fails.
  if (f.gcount() < 3) return false;
  bool png = b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G';
  bool jpg = b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
  return png || jpg;
}

// --- http ----------------------------------------------------------------------

HttpId ScriptedHttp::request(const HttpRequest& req, std::function<void(const HttpResponse&)> done) {
  HttpId id = next_++;
  const bool clear = plainHttpElsewhere(req.url);
  if (clear || !httpScheme(req.url)) {
    // Never sent, so never among sent(); its refusal arrives as a reply would.
    if (clear && onRefusedInTheClear) onRefusedInTheClear(req.url);
    // The id stays here until the posted refusal runs. cancel() takes it out, the erase in the
    // task then finds nothing, and done is not called.
    refused_.insert(id);
    Runtime::current().post([this, id, clear, done = std::move(done)] {
      if (refused_.erase(id) && done) done(networkError(clear ? kRefusedInTheClear : kRefusedScheme));
    });
    return id;
  }
  // Stored before autoRespond is asked, because respond() looks the request up in sent_ by its id.
  sent_.push_back({id, req, std::move(done)});
  if (autoRespond) {
    if (auto r = autoRespond(req)) respond(id, *r);
  }
  return id;
}

// A cancelled request keeps its place in sent_, where the flag stops its completion, even one
// already posted by respond().
void ScriptedHttp::cancel(HttpId id) {
  refused_.erase(id);
  for (auto& s : sent_)
    if (s.id == id) s.cancelled = true;
}

// Each request can be answered once: an unknown id or a second answer returns false. Answering a
// cancelled request also returns false, and writes no download file.
bool ScriptedHttp::respond(HttpId id, const HttpResponse& resp) {
  for (auto& s : sent_) {
    if (s.id != id || s.answered) continue;
    s.answered = true;
    if (s.cancelled) return false;
    HttpResponse r = resp;
    // The size limit as the real service enforces it.
    if (!r.isError && s.req.maxBytes > 0 && static_cast<std::int64_t>(r.body.size()) > s.req.maxBytes)
      r = networkError("reply too large");
    // Comes after the size check, so an oversized body never reaches the target file. A body of
    // exactly maxBytes passes, and a maxBytes of 0 sets no limit. The file is written now, before
    // the completion runs, and the completion gets an empty body.
    if (s.req.downloadTo && !r.isError) {
      std::ofstream f(*s.req.downloadTo, std::ios::binary | std::ios::trunc);
      f << r.body;
      r.body.clear();
    }
    HttpId rid = id;
    Runtime::current().post([this, rid, r] {
      for (auto& q : sent_)
        if (q.id == rid && !q.cancelled && q.done) {
          auto fn = q.done;
          fn(r);
        }
    });
    return true;
  }
  return false;
}

bool ScriptedHttp::respondLast(const HttpResponse& resp) {
  for (auto it = sent_.rbegin(); it != sent_.rend(); ++it)
    if (!it->answered && !it->cancelled) return respond(it->id, resp);
  return false;
}

// The pointers lead into sent_ and hold only until the next request is added, which may move the
// elements.
std::vector<SentRequest*> ScriptedHttp::pending() {
  std::vector<SentRequest*> out;
  for (auto& s : sent_)
    if (!s.answered && !s.cancelled) out.push_back(&s);
  return out;
}

HttpResponse ScriptedHttp::ok(const std::string& body, int status) {
  HttpResponse r;
  r.status = status;
  r.body = body;
  return r;
}

HttpResponse ScriptedHttp::networkError(const std::string& text) {
  HttpResponse r;
  r.isError = true;
  r.errorText = text;
  return r;
}

// --- alerts --------------------------------------------------------------------

AlertId RecordedAlerts::show(const std::string& title, const std::string& message,
                             const std::vector<std::string>& buttons, std::function<void(int)> onButton,
                             int safeButton) {
  AlertId id = next_++;
  alerts_.push_back({id, title, alertMessage(message), buttons, std::move(onButton), true, safeButton});
  return id;
}

// Closes the alert without calling its button handler; the entry stays in the list.
void RecordedAlerts::dismiss(AlertId id) {
  for (auto& a : alerts_)
    if (a.id == id) a.open = false;
}

// The newest alert, whether open or closed; the pointer holds until the next show().
ShownAlert* RecordedAlerts::last() { return alerts_.empty() ? nullptr : &alerts_.back(); }

bool RecordedAlerts::press(int index) {
  for (auto it = alerts_.rbegin(); it != alerts_.rend(); ++it) {
    if (!it->open) continue;
    // Closed before the handler runs, so a press() from inside it reaches the next open alert. The
    // handler is copied because it may show another alert, which can move the list's elements.
    it->open = false;
    auto fn = it->onButton;
    if (fn) fn(index);
    return true;
  }
  return false;
}

// --- system --------------------------------------------------------------------

bool RecordedSystem::saveStagePicture(const std::string& fullPath) {
  // Recorded before writing, so the attempt is listed even if the write fails. Without a
  // pictureWriter the file holds just the PNG signature, which is enough for
  // SignatureImages::loadable().
  pictures.push_back(fullPath);
  if (pictureWriter) return pictureWriter(fullPath);
  std::ofstream f(fullPath, std::ios::binary | std::ios::trunc);
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  f.write(reinterpret_cast<const char*>(sig), 8);
  return static_cast<bool>(f);
}

// A missing key gives nullopt, which keeps it apart from a stored empty string; set() with nullopt
// removes the entry.
std::optional<std::string> MemoryCredentials::get(const std::string& key) {
  auto it = entries.find(key);
  if (it == entries.end()) return std::nullopt;
  return it->second;
}

void MemoryCredentials::set(const std::string& key, const std::optional<std::string>& value) {
  if (value)
    entries[key] = *value;
  else
    entries.erase(key);
}

// --- driver --------------------------------------------------------------------

std::string builtAssetsDir() {
  // The environment variable is read at run time and wins over the path compiled in.
  if (const char* e = std::getenv("OSKRA_ASSETS")) return e;
#ifdef OSKRA_ASSETS_DIR
  return OSKRA_ASSETS_DIR;
#else
  return "assets";
#endif
}

std::string makeTempDir(const std::string& prefix) {
  fs::path base = fs::temp_directory_path();
  std::string tmpl = (base / (prefix + "-XXXXXX")).string();
  // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated copy.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  char* r = mkdtemp(buf.data());
  return r ? std::string(r) : (base / prefix).string();
}

Headless::Headless(HeadlessOptions opt) {
  tmpRoot_ = makeTempDir("oskra-headless");
  // A folder named by the caller is used as it is, and the destructor removes only tmpRoot_.
  docs_ = opt.documentsDir.empty() ? tmpRoot_ + "/documents" : opt.documentsDir;
  fs::create_directories(docs_);
  fs::create_directories(tmpRoot_ + "/tmp");
  std::string res = opt.resourceDir.empty() ? builtAssetsDir() : opt.resourceDir;
  files_ = std::make_unique<DirFiles>(docs_, res, tmpRoot_ + "/tmp");
  Services s;
  s.device = opt.device;
  s.text = &text_;
  s.files = files_.get();
  s.images = &images_;
  s.http = &http_;
  s.alerts = &alerts_;
  s.system = &system_;
  s.credentials = &creds_;
  s.clock = &clock_;
  s.natives = &natives_;
  rt_ = std::make_unique<Runtime>(s);
  rt_->echoConsole = false;
  rt_->setPixelSize(opt.device.pixelWidth, opt.device.pixelHeight, opt.device.safeTop, opt.device.safeBottom,
                    opt.device.safeLeft, opt.device.safeRight);
}

Headless::~Headless() {
  // The runtime goes first, while its services and folders still exist. The error_code overload
  // keeps a failed removal from throwing out of the destructor.
  rt_.reset();
  std::error_code ec;
  fs::remove_all(tmpRoot_, ec);
}

void Headless::frame() {
  now_ += 1000.0 / 60.0;
  rt_->frame(now_);
}

void Headless::frames(int n) {
  for (int i = 0; i < n; ++i) frame();
}

// Runs whole frames while they fit, then a shorter one that lands on the end: from 0, advance(40)
// gives frames at about 16.7, 33.3 and 40. The small tolerance admits a last whole frame that
// rounding puts a hair late. Zero or negative ms runs no frame.
void Headless::advance(double ms) {
  double end = now_ + ms;
  while (now_ + 1000.0 / 60.0 <= end + 1e-9) frame();
  if (now_ < end) {
    now_ = end;
    rt_->frame(now_);
  }
}

void Headless::touch(TouchPhase phase, double x, double y) {
  TouchEvent ev;
  ev.phase = phase;
  ev.x = x;
  ev.y = y;
  static double sx = 0, sy = 0;
  // Moved and Ended events report the point of the latest Began as their start, so a gesture has
  // to open with Began.
  if (phase == TouchPhase::Began) {
    sx = x;
    sy = y;
  }
  ev.xStart = sx;
  ev.yStart = sy;
  rt_->dispatchTouch(ev);
}

void Headless::tap(double x, double y) {
  touch(TouchPhase::Began, x, y);
  frame();
  touch(TouchPhase::Ended, x, y);
  frame();
}

void Headless::drag(double x1, double y1, double x2, double y2, int steps) {
  touch(TouchPhase::Began, x1, y1);
  frame();
  // Starts at 1 because Began already stands at the first point: from 0 to 100 in 5 steps the
  // moves go to 20, 40, 60, 80 and 100. With the frames around them a drag takes steps + 2 frames.
  for (int i = 1; i <= steps; ++i) {
    touch(TouchPhase::Moved, x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
    frame();
  }
  touch(TouchPhase::Ended, x2, y2);
  frame();
}

// The touch is sent by position, to the centre of the object's bounds, so whatever takes touches
// there may receive it. True means there was an object to aim at, not that it reacted.
bool Headless::tapObject(const ObjectPtr& o) {
  if (!o) return false;
  Bounds b = o->contentBounds();
  tap(b.centerX(), b.centerY());
  return true;
}

bool Headless::tapText(const std::string& text) { return tapObject(findText(text)); }
bool Headless::tapImage(const std::string& path, int nth) { return tapObject(findImage(path, nth)); }

// Both phases are sent before the frame runs, and the result is true only if both were handled.
bool Headless::key(const std::string& name) {
  bool a = rt_->dispatchKey({name, KeyPhase::Down});
  bool b = rt_->dispatchKey({name, KeyPhase::Up});
  frame();
  return a && b;
}

void Headless::walk(const std::function<void(const ObjectPtr&)>& fn, bool visibleOnly) const {
  forEachObject(rt_->stagePtr(), fn, visibleOnly);
}

std::shared_ptr<Text> Headless::findText(const std::string& text) const {
  std::shared_ptr<Text> found;
  walk([&](const ObjectPtr& o) {
    // The walk goes on after a match, so the test on found is what keeps the first one.
    if (!found && o->kind() == Kind::Text && static_cast<Text*>(o.get())->text() == text)
      found = std::static_pointer_cast<Text>(o);
  });
  return found;
}

std::vector<std::shared_ptr<Text>> Headless::findTexts(const std::string& contains) const {
  std::vector<std::shared_ptr<Text>> out;
  walk([&](const ObjectPtr& o) {
    if (o->kind() == Kind::Text && static_cast<Text*>(o.get())->text().find(contains) != std::string::npos)
      out.push_back(std::static_pointer_cast<Text>(o));
  });
  return out;
}

std::vector<std::shared_ptr<Image>> Headless::findImages(const std::string& path) const {
  std::vector<std::shared_ptr<Image>> out;
  walk([&](const ObjectPtr& o) {
    if (o->kind() == Kind::Image && static_cast<Image*>(o.get())->path == path)
      out.push_back(std::static_pointer_cast<Image>(o));
  });
  return out;
}

std::shared_ptr<Image> Headless::findImage(const std::string& path, int nth) const {
  auto all = findImages(path);
  // nth counts from zero in walk order; an index out of range gives null.
  return nth >= 0 && nth < static_cast<int>(all.size()) ? all[nth] : nullptr;
}

std::vector<std::shared_ptr<TextField>> Headless::fields() const {
  std::vector<std::shared_ptr<TextField>> out;
  walk([&](const ObjectPtr& o) {
    if (o->kind() == Kind::TextField) out.push_back(std::static_pointer_cast<TextField>(o));
  });
  return out;
}

std::vector<std::shared_ptr<WebView>> Headless::webViews() const {
  return objectsOfKind<WebView>(rt_->stagePtr(), Kind::WebView);
}

void Headless::type(const std::shared_ptr<TextField>& f, const std::string& text) {
  if (!f) return;
  // Beginning is raised only when the focus changes, so typing again into the focused field goes
  // straight to userInput().
  if (rt_->keyboardFocus() != f) {
    rt_->setKeyboardFocus(f);
    f->userBegin();
  }
  f->userInput(text);
}

bool Headless::consoleHas(const std::string& part) const {
  for (auto& l : rt_->consoleLines())
    if (l.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace eng::headless
