/*
 * Gives the screens a set of largely separate helpers: touch blocking, date checks, a loading
 * overlay, a postcode check over HTTP and a printed dump of JSON values. The overlay lives from
 * showMessage, which inserts it and fades it in, to destroy, which fades it out and then removes
 * it. The postcode check encodes the input into the address, sends the request and handles the
 * reply in a callback, by which time the text field may be gone.
 */
#include "shell/globalHelpers.hpp"

#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/guard.hpp"
#include "engine/core/runtime.hpp"
#include "shell/bottomBar.hpp"
#include "shell/globals.hpp"
#include "shell/jsonText.hpp"
#include "shell/skeleton.hpp"

namespace app {

using namespace eng;

double get_distance(double x1, double y1, double x2, double y2) {
  double dx = x2 - x1, dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

namespace {

// Covers the whole visible screen, centred on the content centre.
std::shared_ptr<RectObj> fullScreenRect(Group* parent) {
  auto& m = rt().metrics();
  return newRect(parent, m.contentWidth / 2, m.contentHeight / 2, G().totalWidth, G().totalHeight);
}

bool swallow(const TouchEvent&) { return true; }

}  // namespace

std::shared_ptr<RectObj> blockTouch(Group* parent) {
  auto r = fullScreenRect(parent);
  // The rectangle is not drawn, yet isHitTestable lets it receive touches, and swallow answers
  // true to each of them.
  r->isVisible = false;
  r->isHitTestable = true;
  r->touch = swallow;
  return r;
}

// --- dates ---------------------------------------------------------------------------

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a run of digits at i; huge numbers saturate (they are invalid anyway).
bool readNumber(const std::string& s, size_t& i, long long& out) {
  if (i >= s.size() || !isDigit(s[i])) return false;
  out = 0;
  // The cap is applied at every digit, so the largest intermediate value is 10,000,000,009, which
  // a long long holds easily.
  for (; i < s.size() && isDigit(s[i]); ++i) out = std::min<long long>(out * 10 + (s[i] - '0'), 1000000000LL);
  return true;
}

// Finds the first digits-digits-digits group anywhere in the text and leaves range checks to the
// caller: "on 2024-2-30." gives 2024, 2 and 30. A start in the middle of a number is skipped, so
// 2024 is not tried again as 024. The outputs mean something only when the result is true.
bool findDate(const std::string& s, long long& y, long long& m, long long& d) {
  for (size_t start = 0; start < s.size(); ++start) {
    if (!isDigit(s[start]) || (start > 0 && isDigit(s[start - 1]))) continue;
    size_t i = start;
    if (!readNumber(s, i, y) || i >= s.size() || s[i] != '-') continue;
    ++i;
    if (!readNumber(s, i, m) || i >= s.size() || s[i] != '-') continue;
    ++i;
    if (readNumber(s, i, d)) return true;
  }
  return false;
}

bool isLeap(long long y) { return y % 400 == 0 || (y % 4 == 0 && y % 100 != 0); }

}  // namespace

// Text around the date is ignored. For "2023-2-29" the year is not a leap year, so February ends
// at 28 and the result is false; "2024-2-29" passes.
bool is_valid_date(const std::string& text) {
  long long y, m, d;
  if (!findDate(text, y, m, d)) return false;
  if (m < 1 || d < 1 || m > 12 || d > 31) return false;
  if (m == 4 || m == 6 || m == 9 || m == 11) return d <= 30;
  if (m == 2) return d <= (isLeap(y) ? 29 : 28);
  return true;
}

Ymd get_tomorrow() {
  LocalDate t;
  if (Runtime::hasCurrent() && rt().services().clock) {
    t = rt().services().clock->today();
  } else {
    // Without a runtime clock the system's local date serves. The tm fields count years from 1900
    // and months from 0.
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    t = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
  }
  auto text = [](int y, int m, int d) { return std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d); };
  // Tries the next day, then the first of the next month, and otherwise takes 1 January. From
  // 2024-12-31 both day 32 and month 13 fail, which gives 2025-1-1.
  if (is_valid_date(text(t.year, t.month, t.day + 1))) return {t.year, t.month, t.day + 1};
  if (is_valid_date(text(t.year, t.month + 1, 1))) return {t.year, t.month + 1, 1};
  return {t.year + 1, 1, 1};
}

// --- loading overlay -------------------------------------------------------------------

namespace {
constexpr double kOverlayFadeMs = 400;
}

std::shared_ptr<LoadingOverlay> showMessage(const std::string& text) {
  auto ov = std::make_shared<LoadingOverlay>();
  ov->debugName = "loadingOverlay";
  auto& m = rt().metrics();
  ov->x = m.contentWidth / 2;
  ov->y = m.contentHeight / 2;
  auto& stage = rt().stage();
  // Below the bottom bar from the start, so the bar stays usable even
  // before its next per-frame raise.
  auto bar = bottomBarGroup();
  int at = bar ? stage.indexOf(bar.get()) : -1;
  // Taking the bar's own index puts the overlay just beneath it; with no bar on the stage, the
  // overlay goes in last.
  stage.insertAt(at >= 0 ? static_cast<size_t>(at) : stage.numChildren(), ov);

  // The overlay group sits at the content centre, so (0, 0) for its children is the middle of the
  // screen.
  auto dim = newRect(ov.get(), 0, 0, G().totalWidth, G().totalHeight);
  dim->setFillColor(0, 0, 0, 0.5);
  placeText(ov.get(), text, 0, 0, kCentre, kWhite, {G().font1, 20, 0, eng::Align::Center});
  ov->touch = swallow;

  ov->alpha = 0;
  TransitionSpec in;
  in.from = TransitionProps{.alpha = 0.0};
  in.to.alpha = 1.0;
  in.time = kOverlayFadeMs;
  in.easing = Easing::OutQuad;
  rt().transition(ov, in);
  return ov;
}

void LoadingOverlay::destroy() {
  // A second call during the fade, or a call after removal or without a runtime, does nothing.
  if (destroying_ || removed() || !Runtime::hasCurrent()) return;
  destroying_ = true;
  // A fade-in still running would otherwise keep driving alpha against the fade-out.
  rt().cancelTransitions(this);
  TransitionSpec out;
  out.to.alpha = 0.0;
  out.time = kOverlayFadeMs;
  out.easing = Easing::OutQuad;
  out.onComplete = guard(shared_from_this(), [](Object& o) { o.removeSelf(); });
  rt().transition(shared_from_this(), out);
}

// --- postcode check -----------------------------------------------------------------------

std::string encodePostcode(const std::string& postcode) {
  // Spaces are dropped and everything but ASCII letters and digits is percent-encoded, so a slash
  // cannot add a path segment: "1234 AB/2" becomes "1234AB%2F2".
  static const char* hex = "0123456789ABCDEF";
  std::string crlf;
  for (char c : postcode) {
    // A line feed gains a carriage return first, so it ends up as %0D%0A.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  std::string out;
  // The bytes must be unsigned: a negative char would make the shift below index outside the hex
  // table.
  for (unsigned char c : crlf) {
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
    if (keep) {
      // Spaces are the only whitespace left; they go.
      if (c != ' ') out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

PostcodeReply readPostcodeReply(const std::string& body) {
  PostcodeReply out;
  auto j = decodeJson(body);
  if (j.is_discarded()) return out;
  out.readable = true;
  if (j.is_object() && j.contains("result")) {
    // Only the JSON boolean true counts; the string "true" and the number 1 compare unequal to it.
    out.valid = j["result"] == true;
    // The replace handler keeps dump from throwing when a string holds invalid UTF-8.
    out.shown = j["result"].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return out;
}

void checkPostCode(const std::string& postcode, const std::shared_ptr<TextField>& field) {
  auto* http = rt().services().http;
  if (!http) return;
  const auto& set = settings();
  HttpRequest req = set.request(set.postcodeBase + "/postcodes/" + encodePostcode(postcode) + "/validate",
                                set.replyLimitBytes);
  // Held weakly so that a pending request does not keep a closed screen's field alive.
  std::weak_ptr<TextField> wf = field;
  bool hasField = static_cast<bool>(field);
  http->request(req, [wf, hasField, postcode](const HttpResponse& r) {
    // Network errors, statuses outside 200 to 299 and unreadable replies are only printed, and the
    // field keeps its text.
    if (r.isError) {
      rt().print("Network error: " + r.errorText);
      return;
    }
    if (r.status < 200 || r.status > 299) {
      rt().print("Network error: HTTP status " + std::to_string(r.status));
      return;
    }
    PostcodeReply reply = readPostcodeReply(r.body);
    if (!reply.readable) {
      rt().print("Postcode check: the reply could not be read");
      return;
    }
    rt().print("IS POSTCODE VALID: " + reply.shown + " " + postcode);
    if (!hasField) return;
    auto f = wf.lock();
    if (!f || f->removed()) return;
    f->setText(reply.valid ? postcode : "invalid postcode");
  });
}

// --- dump ------------------------------------------------------------------------------------

namespace {

std::string scalarText(const nlohmann::json& v) {
  if (v.is_string()) return "\"" + v.get<std::string>() + "\"";
  return v.dump();
}

// Prints the children of an array or object, one entry each, and calls itself for nested ones. An
// empty container prints nothing here.
void dumpInto(const nlohmann::json& v, const std::string& indent) {
  auto entry = [&](const std::string& key, const nlohmann::json& val) {
    if (val.is_structured()) {
      rt().print(indent + "[" + key + "] => {");
      // For the key "ab" the opening brace is at column 8 past the indent. The closing brace takes
      // key size + 6, also 8, to line up with it, and the children start two further in, at 10.
      dumpInto(val, indent + std::string(key.size() + 8, ' '));
      rt().print(indent + std::string(key.size() + 6, ' ') + "}");
    } else {
      rt().print(indent + "[" + key + "] => " + scalarText(val));
    }
  };
  if (v.is_array()) {
    // Array positions are shown counting from 1.
    for (size_t i = 0; i < v.size(); ++i) entry(std::to_string(i + 1), v[i]);
  } else if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) entry(it.key(), it.value());
  } else {
    rt().print(indent + scalarText(v));
  }
}

}  // namespace

void print_r(const nlohmann::json& value) {
  // dumpInto prints only the contents, so the outermost braces are added here; a plain value gets
  // none.
  if (value.is_structured()) {
    rt().print("{");
    dumpInto(value, "  ");
    rt().print("}");
  } else {
    dumpInto(value, "  ");
  }
  rt().print("");
}

}  // namespace app
