// Request addresses built from typed values of every type: whatever a
// screen hands over, each value stays inside its own "key=value" pair, and
// the address holds only characters that need no further encoding.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cctype>
#include <string>

#include "fuzz_inputs.hpp"
#include "fuzz_rig.hpp"
#include "shell/globalHelpers.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/webService.hpp"

namespace {

using Json = nlohmann::json;
namespace ws = webService;

// Upper case only: an escape written "%2F" passes, "%2f" does not.
bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// Every pair after the base is "key=value" with an encoded value.
void check(const std::string& url, size_t pairs) {
  const std::string base = "https://srv.example/app/call.php?";
  const std::string postcode = "https://pc.example/postcodes/";
  // The postcode address carries its value in the path, between the prefix and "/validate", so it
  // has no pairs to count and `pairs` is ignored here.
  if (url.rfind(postcode, 0) == 0) {
    std::string code = url.substr(postcode.size());
    // The length is tested first, since size() - 9 would wrap round on a shorter text; 9 is the
    // length of "/validate".
    if (code.size() < 9 || code.compare(code.size() - 9, 9, "/validate") != 0) __builtin_trap();
    code.resize(code.size() - 9);
    for (size_t i = 0; i < code.size(); ++i) {
      char c = code[i];
      // A "%" without two hex digits after it falls to the next branch and traps there. So does a
      // raw "/", which would split the path: "A/1" has to arrive as "A%2F1".
      if (c == '%' && i + 2 < code.size() && isHex(code[i + 1]) && isHex(code[i + 2])) {
        i += 2;
      } else if (!std::isalnum(static_cast<unsigned char>(c))) {
        __builtin_trap();
      }
    }
    return;
  }
  if (url.rfind(base, 0) != 0) __builtin_trap();
  size_t found = 0;
  size_t at = base.size();
  // With "<=" a trailing "&" still gives one last, empty pair, which has no "=" and traps. After
  // the final pair `at` is size() + 1 and the loop ends.
  while (at <= url.size()) {
    size_t end = url.find('&', at);
    if (end == std::string::npos) end = url.size();
    std::string pair = url.substr(at, end - at);
    size_t eq = pair.find('=');
    // An empty value ("key=") passes. A second "=" means a value was not encoded.
    if (eq == std::string::npos || eq == 0 || pair.find('=', eq + 1) != std::string::npos) __builtin_trap();
    for (size_t i = eq + 1; i < pair.size(); ++i) {
      char c = pair[i];
      if (c == '%') {
        if (i + 2 >= pair.size() || !isHex(pair[i + 1]) || !isHex(pair[i + 2])) __builtin_trap();
        i += 2;
      } else if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+') {
        // Only the type names, written as they are, hold a "-".
        if (c != '-' || pair.compare(0, eq, "type") != 0) __builtin_trap();
      }
    }
    ++found;
    at = end + 1;
  }
  if (pairs && found != pairs) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzzing::Rig& r = fuzzing::sharedRig();
  r.a->globals().settings.serverBase = "https://srv.example";
  r.a->globals().settings.postcodeBase = "https://pc.example";
  auto parts = fuzzing::pieces(data + 1, size - 1);
  // The highest index read below is 21, so a short input is filled up with empty pieces.
  parts.resize(std::max<size_t>(parts.size(), 22));
  auto v = [&](size_t i) { return fuzzing::typedValue(parts[i]); };
  // Counts the values that are not null, because a null one is expected to add no pair to the
  // address.
  auto present = [&](size_t from, size_t count) {
    size_t n = 0;
    for (size_t i = from; i < from + count; ++i) n += !v(i).is_null();
    return n;
  };
  // The user record the salted requests read, from typed values too.
  pindleLib::setSaveValue("userDetails", Json{{"username", parts[20]}, {"data", {{"salt", v(21)}, {"access_mem", v(19)}}}});
  pindleLib::setSavedToken(parts[18]);
  auto& http = r.h->http();
  size_t before = http.sent().size();
  size_t pairs = 0;  // 0: not counted for this request
  switch (data[0] % 10) {
    case 0:
      ws::retrieveNews(nullptr, v(0));
      pairs = 2 + !v(0).is_null();
      break;
    case 1: ws::retrieveArticle(v(0), nullptr); pairs = 2; break;
    case 2: ws::retrieveMemberArea(nullptr); pairs = 3; break;
    case 3:
      ws::retrieveCompanyList({v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7)}, nullptr);
      // The leading type pair, the non-null values among the first seven, and one pair for the
      // eighth, which is counted even when it is null.
      pairs = 1 + present(0, 7) + 1;
      break;
    case 4: ws::retrieveCompanyDetails({v(0), v(1)}, nullptr); pairs = 1 + present(0, 2); break;
    case 5: ws::retrieveCourseList(v(0), nullptr, v(1)); break;
    case 6: {
      // Fills 21 fields from 18 values. The last three reuse v(0) to v(2), since pieces 18 to 21
      // went into the token and the user record above.
      ws::CourseSaveRequest q{v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8), v(9), v(10),
                              v(11), v(12), v(13), v(14), v(15), v(16), v(17), v(0), v(1), v(2)};
      ws::saveCourse(q, nullptr);
      break;
    }
    case 7: ws::cancelCourse(v(0), nullptr); break;
    case 8: ws::lostPassword(parts[0]); pairs = 2; break;
    default: app::checkPostCode(parts[0], nullptr); break;
  }
  // Whatever the values, the call must send exactly one request; this also makes sure that back()
  // below is this input's request.
  if (http.sent().size() != before + 1) __builtin_trap();
  check(http.sent().back().req.url, pairs);
  // The rig is shared by all inputs, so the open request is ended here and does not reach into the
  // next run.
  for (auto* p : http.pending()) http.respond(p->id, eng::headless::ScriptedHttp::networkError());
  r.h->frame();
  http.sent().clear();
  r.h->alerts().all().clear();
  r.h->console().clear();
  return 0;
}
