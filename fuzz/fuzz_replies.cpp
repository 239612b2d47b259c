// Replies of every request type, as the server client receives them: the
// first byte picks the request, the rest is the reply body (the login takes
// two bodies, the hash reply and the user reply, split at the first NUL).
// Each input runs the real request and completion on the headless backend.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_rig.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/webService.hpp"

namespace {

using Json = nlohmann::json;
namespace ws = webService;

fuzzing::Rig& rig() {
  static fuzzing::Rig r = [] {
    fuzzing::Rig made;
    pindleLib::setSaveValue("userDetails", Json{{"username", "fuzz"}, {"data", {{"salt", "0123456789abcdef"}}}});
    return made;
  }();
  return r;
}

// Touches what a screen would read of the value it is handed.
size_t look(const Json& v) {
  size_t n = v.is_array() ? v.size() : 0;
  if (v.is_array())
    for (auto& item : v)
      if (item.is_object()) n += item.size();
  return n;
}

volatile size_t g_sink = 0;

void answerNewest(const std::string& body) {
  auto& http = rig().h->http();
  http.respondLast(eng::headless::ScriptedHttp::ok(body));
  rig().h->frame();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzzing::Rig& r = rig();
  std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  auto articles = [](const Json& d, bool none) { g_sink = g_sink + look(d) + none; };
  auto list = [](const Json& d) { g_sink = g_sink + look(d); };
  switch (data[0] % 16) {
    case 0: ws::retrieveNews(articles); break;
    case 1: ws::retrieveArchive(articles, 6); break;
    case 2: ws::retrieveArticle("17", articles); break;
    case 3: ws::retrieveFAQs(list); break;
    case 4: ws::retrieveGuidanceNotes(list); break;
    case 5: ws::retrieveMemberArea(list); break;
    case 6: ws::retrieveInstructorArea(list); break;
    case 7: ws::retrieveCompanyList({.ctype = "mmm"}, list); break;
    case 8: ws::retrieveCompanyDetails({.ctype = "tp", .id = 61}, list); break;
    case 9: ws::retrieveCourseList(false, list); break;
    case 10: ws::saveCourse({.ct = 1}, list); break;
    case 11: ws::cancelCourse("9001", list); break;
    case 12: ws::lostPassword("fuzz@example.org"); break;
    default: {
      // The login: the hash reply, then (when it was usable) the user reply.
      size_t cut = body.find('\0');
      std::string hashReply = body.substr(0, cut), userReply = cut == std::string::npos ? "" : body.substr(cut + 1);
      ws::initiateLogin("fuzz", "Pass-word9 &", nullptr);
      answerNewest(hashReply);
      body = userReply;
      break;
    }
  }
  answerNewest(body);
  // Whatever the replies held, the saved user never carries a password.
  Json saved = pindleLib::getSaveValue("userDetails");
  if (!saved.is_object() || (saved["data"].is_object() && saved["data"].contains("password"))) __builtin_trap();
  if (ws::loginInProgress()) {
    auto* pending = r.h->http().pending().empty() ? nullptr : r.h->http().pending().back();
    if (pending) r.h->http().respond(pending->id, eng::headless::ScriptedHttp::networkError());
    r.h->frame();
  }
  if (ws::loginInProgress()) __builtin_trap();
  r.h->alerts().all().clear();
  r.h->http().sent().clear();
  r.h->console().clear();
  return 0;
}
