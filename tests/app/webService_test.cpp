// The server client: request addresses, encoding, the check value, reply
// dispatch per type and the request handles.
#include <gtest/gtest.h>

#include "app_fixture.hpp"
#include "shell/digest.hpp"
#include "shell/pindleLib_store.hpp"
#include "small_stack.hpp"
#include "shell/webService.hpp"

using namespace eng;
using testing_app::Booted;
using Json = nlohmann::json;
namespace ws = webService;

namespace {

// Calls the server client and compares each request with the exact address expected, then feeds it
// scripted replies. Requests go out at once but a reply arrives with the next frame, so a test
// must respond and run a frame before it looks at callbacks. A login takes two requests: the first
// fetches a hash, from which the token for the second is built. The tests share the saved user
// record and token as input, and one slot inside the client that remembers the request
// cancelRequest() acts on.
constexpr const char* kBase = "https://srv.example/app/call.php?";
// A user name and token full of characters that must be encoded.
constexpr const char* kUser = "a&b+c= d";
// The special characters one by one: & gives %26, + gives %2B, = gives %3D and the space gives +.
constexpr const char* kUserEnc = "a%26b%2Bc%3D+d";
constexpr const char* kTokenEnc = "tok+en%261";
constexpr const char* kChkConst = "368982defc3db6ecda973cf987a1351a";  // md5(user + "4731902856")
// Only the first twelve characters of the record's salt enter the check value:
// "s4lt-0123456789xyz" counts as "s4lt-0123456". The digest is taken over the raw user name, not
// the encoded one.
constexpr const char* kChkSalt = "385c5873be6f10ba6ca117ef33601c27";   // md5(user + "s4lt-0123456")

struct Client {
  Booted b;
  // kBase must start with this same address, or every comparison of a URL fails.
  Client() { b.g().settings.serverBase = "https://srv.example"; }
  // The token is stored apart from the record. "tok en&1" must appear in addresses as
  // "tok+en%261".
  void saveUser(const Json& data) {
    pindleLib::setSaveValue("userDetails", Json{{"username", kUser}, {"data", data}});
    pindleLib::setSavedToken("tok en&1");
  }
  // At least one request must have been sent, as the list is read at its end without a check.
  std::string lastUrl() { return b->http().sent().back().req.url; }
  // Answers the newest request and runs the frame that delivers it.
  void answer(const std::string& body) {
    b->http().respondLast(headless::ScriptedHttp::ok(body));
    b->frame();
  }
};

std::string q(const std::string& s) { return kBase + s; }

}  // namespace

// Form encoding turns a line feed into CR LF even after a CR, so \r\n becomes %0D%0D%0A. It also
// encodes - _ . and ~, and works on bytes, which makes é two codes. The postcode form first
// squeezes each run of white space into one %20: the five blanks before "lead" become a single
// one.
TEST(WebService, UrlEncodeAndPostcodeRule) {
  struct Case {
    std::string in, url, postcode;
  } cases[] = {
      {"a&b+c=d", "a%26b%2Bc%3Dd", "a%26b%2Bc%3Dd"},
      {"two words", "two+words", "two%20words"},
      {"line\nfeed", "line%0D%0Afeed", "line%20feed"},
      {" \t\r\n lead", "+%09%0D%0D%0A+lead", "%20lead"},
      {"AB1  2CD", "AB1++2CD", "AB1%202CD"},
      {"x-y_z.~", "x%2Dy%5Fz%2E%7E", "x%2Dy%5Fz%2E%7E"},
      {"\xC3\xA9", "%C3%A9", "%C3%A9"},
      {"", "", ""},
  };
  for (auto& c : cases) {
    EXPECT_EQ(ws::urlEncode(c.in), c.url) << c.in;
    EXPECT_EQ(ws::encodePostcode(c.in), c.postcode) << c.in;
  }
}

// Numbers are written as the server expects them in an address: whole doubles lose their fraction,
// others keep at most fourteen digits, and null becomes empty text. Strings pass unchanged, so
// "07" keeps its zero.
TEST(WebService, ValueTextAndDigests) {
  EXPECT_EQ(ws::valueText(Json(2.0)), "2");
  EXPECT_EQ(ws::valueText(Json(0.1)), "0.1");
  EXPECT_EQ(ws::valueText(Json(1.0 / 3)), "0.33333333333333");
  EXPECT_EQ(ws::valueText(Json(25)), "25");
  EXPECT_EQ(ws::valueText(Json(false)), "false");
  EXPECT_EQ(ws::valueText(Json("07")), "07");
  EXPECT_EQ(ws::valueText(Json()), "");
  EXPECT_EQ(app::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(app::md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
  EXPECT_EQ(ws::chk(kUser, "4731902856"), kChkConst);
}

TEST(WebService, RequestAddressesForEveryType) {
  Client c;
  // The two access values differ in type and size, so a request that read the wrong field would
  // show it: 0.5 gives 0%2E5 and "1" gives 1.
  c.saveUser({{"access_mem", 0.5}, {"access_ins", "1"}, {"salt", "s4lt-0123456789xyz"}});
  // A field set to "" is still sent, as "l1=", while a field left unset is missing from the
  // address. The line break in the note goes out as %0D%0A.
  ws::CourseSaveRequest save{.id = "9001", .ct = 1, .pl = 2, .lc = "Co", .l1 = "", .d1 = "2024-07-08",
                             .t1 = "08:30", .nt = "Line1\nLine2", .dc = 0};
  // The course list uses the check value with the built-in constant even though this record has a
  // salt. Saving and cancelling use the salted value below and send the full salt along.
  std::string identityConst = std::string("user=") + kUserEnc + "&chk=" + kChkConst;
  std::string identitySalt = std::string("user=") + kUserEnc + "&chk=" + kChkSalt + "&token=" + kTokenEnc +
                             "&salt=s4lt%2D0123456789xyz";
  // The order of the parameters is part of the check, as whole addresses are compared. An omitted
  // company limit becomes 10000, and cancelling without an id still sends "id=", while an unset
  // course id is left out on saving.
  struct Case {
    const char* name;
    std::function<void()> send;
    std::string url;
  } cases[] = {
      {"news", [] { ws::retrieveNews(nullptr); }, q("type=news&limit=6")},
      {"news start", [] { ws::retrieveNews(nullptr, 12); }, q("type=news&limit=6&start=12")},
      {"archive", [] { ws::retrieveArchive(nullptr, 6); }, q("type=news-archive&limit=6&start=6")},
      {"article", [] { ws::retrieveArticle("150", nullptr); }, q("type=article&id=150")},
      {"faq", [] { ws::retrieveFAQs(nullptr); }, q("type=faq")},
      {"gdocs", [] { ws::retrieveGuidanceNotes(nullptr); }, q("type=gdocs&access=0%2E5")},
      {"mem-area", [] { ws::retrieveMemberArea(nullptr); }, q("type=mem-area&access=0%2E5&limit=100")},
      {"ins-area", [] { ws::retrieveInstructorArea(nullptr); }, q("type=ins-area&access=1&limit=48")},
      {"complist full",
       [] {
         ws::retrieveCompanyList({.ctype = "mmm", .company = "A&B Cranes", .region = "SE", .services = "100000",
                                  .postcode = " AB1\t 2CD\n", .radius = 25},
                                 nullptr);
       },
       q("type=complist&ctype=mmm&company=A%26B+Cranes&region=SE&services=100000&postcode=%20AB1%202CD%20"
         "&radius=25&limit=10000")},
      {"complist ctype only", [] { ws::retrieveCompanyList({.ctype = "tp", .limit = 50}, nullptr); },
       q("type=complist&ctype=tp&limit=50")},
      {"compdetails", [] { ws::retrieveCompanyDetails({.ctype = "tp", .id = 61}, nullptr); },
       q("type=compdetails&ctype=tp&id=61")},
      {"courselist", [] { ws::retrieveCourseList(false, nullptr); },
       q("type=courselist&" + identityConst + "&limit=5&token=" + kTokenEnc)},
      {"courselist insid", [] { ws::retrieveCourseList("12", nullptr, 10); },
       q("type=courselist&" + identityConst + "&limit=10&token=" + kTokenEnc + "&insid=12")},
      {"coursesave", [save] { ws::saveCourse(save, nullptr); },
       q("type=coursesave&id=9001&" + identitySalt +
         "&ct=1&pl=2&lc=Co&l1=&d1=2024%2D07%2D08&t1=08%3A30&nt=Line1%0D%0ALine2&dc=0")},
      {"coursecancel", [] { ws::cancelCourse("9001", nullptr); }, q("type=coursecancel&id=9001&" + identitySalt)},
      {"coursecancel no id", [] { ws::cancelCourse(nullptr, nullptr); },
       q("type=coursecancel&id=&" + identitySalt)},
      {"forgotpass", [] { ws::lostPassword("a&b+c= d\nx"); }, q("type=forgotpass&email=a%26b%2Bc%3D+d%0D%0Ax")},
  };
  // Nothing is answered here, so the null callbacks are never put to use; each row looks only at
  // the newest request.
  for (auto& tc : cases) {
    tc.send();
    EXPECT_EQ(c.lastUrl(), tc.url) << tc.name;
  }
  // Only the article address is printed.
  EXPECT_TRUE(c.b->consoleHas("type=article&id=150"));
}

TEST(WebService, UnsavedUserAndUnsaltedRecord) {
  Client c;
  // No saved user at all: empty user name, access 0, the built-in constant.
  ws::retrieveMemberArea(nullptr);
  EXPECT_EQ(c.lastUrl(), q("type=mem-area&access=0&limit=100"));
  ws::retrieveCourseList(nullptr, nullptr);
  // Missing user and token leave empty values but keep their keys. The check value is then made
  // from the constant alone. A null instructor id adds no insid key.
  EXPECT_EQ(c.lastUrl(), q("type=courselist&user=&chk=165d8e216280bff090bf5eea364bd4f3&limit=5&token="));

  // A record without salt: no salt key, and the check value with the constant.
  c.saveUser({{"access_mem", 1}});
  ws::saveCourse({.ct = 2, .e1 = "", .dc = 1}, nullptr);
  EXPECT_EQ(c.lastUrl(), q(std::string("type=coursesave&user=") + kUserEnc + "&chk=" + kChkConst + "&token=" +
                           kTokenEnc + "&ct=2&e1=&dc=1"));
}

// Saving a course uses the record's salt for its check value. This guards against that salt
// staying behind in the client and being used for the next login.
TEST(WebService, LoginAfterCourseSaveStillUsesTheConstant) {
  Client c;
  c.saveUser({{"salt", "s4lt-0123456789xyz"}});
  ws::saveCourse({.ct = 1}, nullptr);
  ASSERT_NE(c.lastUrl().find(kChkSalt), std::string::npos);
  ws::initiateLogin("member1", "crane123");
  // The first request carries neither user name nor password; those are used after the hash has
  // come.
  EXPECT_EQ(c.lastUrl(), q("type=hash"));
  c.answer(R"({"status":1,"hash":"mUk5Z1EqatyliD92vOwWsFCRV7QMrbNH6YohKXSJTp3ABfcnG4LxgI0edPzj8u"})");
  std::string url = c.lastUrl();
  // rfind with position 0 tests for a prefix, so the token's own characters are left to the Token
  // test.
  EXPECT_EQ(url.rfind(q("type=user&user=member1&token="), 0), 0u) << url;
  EXPECT_NE(url.find("&chk=d20221e0914747bc99a7e0003fdb4b39"), std::string::npos) << url;
  EXPECT_FALSE(c.b->consoleHas("token=")) << "no authenticated address is printed";
}

// Data that is not null wins over a message. "No articles" counts only without data, and another
// message without data is treated as no reply. The client does not check the type of the data: a
// plain string is handed on as it is. The course list hands over the whole reply, and the company
// list turns each failure into an empty array.
TEST(WebService, ReplyDispatchPerType) {
  Client c;
  // noReply is counted apart from calls, so a test sees which of the two ends was told and how
  // often.
  struct Seen {
    int calls = 0, noReply = 0;
    Json data;
    bool noArticles = false;
  };
  // The returned callback refers to the caller's Seen, which must live until the reply has been
  // delivered.
  auto articles = [](Seen& s) {
    return [&s](const Json& d, bool none) {
      ++s.calls;
      s.data = d;
      s.noArticles = none;
    };
  };
  auto data = [](Seen& s) {
    return [&s](const Json& d) {
      ++s.calls;
      s.data = d;
    };
  };
  auto counter = [](Seen& s) { return [&s] { ++s.noReply; }; };

  struct Case {
    const char* name;
    std::function<void(Seen&)> send;
    std::string body;  // "" with network error
    int calls;
    Json data;
    bool noArticles;
  } cases[] = {
      {"news empty list", [&](Seen& s) { ws::retrieveNews(articles(s), nullptr, counter(s)); },
       R"({"data":[],"msg":"No articles"})", 1, Json::array(), false},
      {"news none", [&](Seen& s) { ws::retrieveNews(articles(s), nullptr, counter(s)); },
       R"({"status":0,"msg":"No articles"})", 1, Json(), true},
      {"news null data", [&](Seen& s) { ws::retrieveNews(articles(s), nullptr, counter(s)); },
       R"({"data":null,"msg":"No articles"})", 1, Json(), true},
      {"article data beside message", [&](Seen& s) { ws::retrieveArticle("7", articles(s), counter(s)); },
       R"({"data":[{"id":"7"}],"msg":"No articles"})", 1, Json::array({Json{{"id", "7"}}}), false},
      {"archive other message", [&](Seen& s) { ws::retrieveArchive(articles(s), nullptr, counter(s)); },
       R"({"msg":"Database down"})", 0, Json(), false},
      {"faq not an object", [&](Seen& s) { ws::retrieveFAQs(data(s), counter(s)); }, R"([{"content":"x"}])", 0,
       Json(), false},
      {"faq undecodable", [&](Seen& s) { ws::retrieveFAQs(data(s), counter(s)); }, "<html>500</html>", 0, Json(),
       false},
      {"gdocs data of the wrong type", [&](Seen& s) { ws::retrieveGuidanceNotes(data(s), counter(s)); },
       R"({"data":"not a list","msg":5})", 1, Json("not a list"), false},
      {"compdetails without data", [&](Seen& s) { ws::retrieveCompanyDetails({.ctype = "tp"}, data(s), counter(s)); },
       R"({"status":0})", 0, Json(), false},
      {"complist network failure", [&](Seen& s) { ws::retrieveCompanyList({.ctype = "mmm"}, data(s)); }, "", 1,
       Json::array(), false},
      {"complist undecodable", [&](Seen& s) { ws::retrieveCompanyList({.ctype = "mmm"}, data(s)); }, "{oops", 1,
       Json::array(), false},
      {"complist no data", [&](Seen& s) { ws::retrieveCompanyList({.ctype = "mmm"}, data(s)); },
       R"({"msg":"x"})", 1, Json::array(), false},
      {"courselist whole reply", [&](Seen& s) { ws::retrieveCourseList(false, data(s), nullptr, counter(s)); },
       R"({"status":"0","msg":"No"})", 1, Json{{"status", "0"}, {"msg", "No"}}, false},
      {"coursesave no reply", [&](Seen& s) { ws::saveCourse({}, data(s), counter(s)); }, "", 0, Json(), false},
  };
  for (auto& tc : cases) {
    // New for each case, so counts never carry over from the row before.
    Seen s;
    tc.send(s);
    // An empty body can stand for a network failure because no row needs an empty reply.
    if (tc.body.empty())
      c.b->http().respondLast(headless::ScriptedHttp::networkError());
    else
      c.b->http().respondLast(headless::ScriptedHttp::ok(tc.body));
    c.b->frame();
    EXPECT_EQ(s.calls, tc.calls) << tc.name;
    // Null and an empty array are different here: null means no data was passed, an array that an
    // empty list was.
    EXPECT_EQ(s.data, tc.data) << tc.name;
    EXPECT_EQ(s.noArticles, tc.noArticles) << tc.name;
    // Exactly one of the two ends is told, except for the company list, which always calls back.
    EXPECT_EQ(s.calls + s.noReply, 1) << tc.name;
  }
}

// A request can be cancelled through its own handle or through the slot. The slot follows the
// newest request of a screen; the two requests of a login stay out of it.
TEST(WebService, HandlesAndCancel) {
  Client c;
  int first = 0, second = 0, noReply = 0;
  auto a = ws::retrieveFAQs([&](const Json&) { ++first; }, [&] { ++noReply; });
  // This request takes the slot from the FAQ request, which stays pending and can now be reached
  // only through its handle.
  auto b = ws::retrieveCompanyList({.ctype = "tp"}, [&](const Json&) { ++second; });
  EXPECT_TRUE(a.pending());
  EXPECT_TRUE(b.pending());

  // The slot holds the newest request: the list screen's cancel reaches its own.
  ws::cancelRequest();
  EXPECT_FALSE(b.pending());
  EXPECT_TRUE(a.pending());
  // A login started later does not take the slot from the screen's request.
  auto d = ws::retrieveGuidanceNotes([&](const Json&) { ++second; });
  ws::initiateLogin("u", "p");
  ws::cancelRequest();
  EXPECT_FALSE(d.pending());
  // Four requests were sent and two cancelled, the company list and the guidance notes.
  EXPECT_EQ(c.b->http().pending().size(), 2u) << "the faq and the login's hash request";

  // Replies are given to the cancelled requests as well, to show that a late answer is dropped.
  for (auto& s : c.b->http().sent()) c.b->http().respond(s.id, headless::ScriptedHttp::ok(R"({"data":[]})"));
  c.b->frame();
  EXPECT_EQ(first, 1);
  // Both cancelled requests share this counter, so zero covers the two of them.
  EXPECT_EQ(second, 0) << "a cancelled request calls nothing, not even its empty list";
  EXPECT_EQ(noReply, 0);
  EXPECT_FALSE(a.pending());

  // A cancel after completion does nothing, through the handle or the slot.
  a.cancel();
  ws::cancelRequest();
  EXPECT_EQ(first, 1);
  // A request cancelled through its handle while the slot holds another.
  auto e = ws::retrieveFAQs([&](const Json&) { ++first; });
  auto f = ws::retrieveFAQs([&](const Json&) { ++first; });
  // The slot belongs to the later request f, which must survive this cancel.
  ws::cancelRequest(e);
  for (auto* p : c.b->http().pending()) c.b->http().respond(p->id, headless::ScriptedHttp::ok(R"({"data":[]})"));
  c.b->frame();
  // One from the first FAQ request and one from f; e adds nothing.
  EXPECT_EQ(first, 2);
  EXPECT_FALSE(f.pending());
}

// The defaults are 30 seconds of idle time, 90 seconds in all and 4 << 20 = 4194304 bytes. Changed
// settings apply to the next request without a restart.
TEST(WebService, RequestsHaveTimeAndSizeLimitsFromTheSettings) {
  Client c;
  ws::retrieveFAQs(nullptr);
  auto& req = c.b->http().sent().back().req;
  EXPECT_EQ(req.timeoutMs, 30000);
  EXPECT_EQ(req.deadlineMs, 90000);
  EXPECT_EQ(req.maxBytes, 4 << 20);
  EXPECT_EQ(req.method, "GET");
  EXPECT_TRUE(req.body.empty());

  auto& set = c.b.g().settings;
  set.replyLimitBytes = 64;
  set.idleLimitMs = 50;
  set.deadlineMs = 200;
  int got = 0, none = 0;
  ws::retrieveFAQs([&](const Json&) { ++got; }, [&] { ++none; });
  EXPECT_EQ(c.b->http().sent().back().req.timeoutMs, 50);
  EXPECT_EQ(c.b->http().sent().back().req.deadlineMs, 200);
  // The reply is 10 + 64 + 3 = 77 bytes long, over the limit of 64, and is treated as no reply
  // although it is valid JSON. The 11 bytes of the next one fit.
  c.answer(R"({"data":[")" + std::string(64, 'x') + R"("]})");
  EXPECT_EQ(got, 0);
  EXPECT_EQ(none, 1);
  ws::retrieveFAQs([&](const Json&) { ++got; }, [&] { ++none; });
  c.answer(R"({"data":[]})");
  EXPECT_EQ(got, 1);
}

// A reply nested too deeply is refused as a whole, while a bad byte or number spoils only the
// value it stands in.
TEST(WebService, HostileRepliesCostOnlyWhatIsBad) {
  Client c;
  // With little stack, code that calls itself once per nesting level would crash on these replies,
  // whether in reading the value or in freeing it.
  testing_app::onSmallStack([&] {
    std::vector<Json> got;
    int none = 0;
    auto news = [&](const std::string& reply) {
      ws::retrieveNews([&](const Json& d, bool) { got.push_back(d); }, nullptr, [&] { ++none; });
      c.answer(reply);
    };
    // Two million brackets stay below the default size limit of about 4.19 million bytes, so it is
    // the depth that gets this refused, not the length.
    news(R"({"data":[{"title":)" + std::string(1000000, '[') + std::string(1000000, ']') + "}]}");
    // The same depth without closing brackets: reading has to give up cleanly on a cut-off reply
    // too.
    news(R"({"data":[{"title":)" + std::string(1000000, '{'));
    EXPECT_EQ(none, 2);
    EXPECT_TRUE(got.empty());
    // The lone byte E9 is not valid UTF-8 and becomes U+FFFD. 1e400 is beyond the range of a
    // double and becomes null. The number 7 beside them is kept.
    news(std::string(R"({"data":[{"title":"Caf)") + "\xE9" + R"( news","id":1e400,"views":7}]})");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0][0]["title"], "Caf\uFFFD news");
    EXPECT_TRUE(got[0][0]["id"].is_null());
    EXPECT_EQ(got[0][0]["views"], 7);
  });
}

// The password is judged although other fields of the record are damaged, and what gets saved is
// the repaired record.
TEST(WebService, ALoginWithBadBytesInTheRecordSucceedsAndOneEndedByTheNetworkCanBeRepeated) {
  Client c;
  const std::string md5 = "44bce8fa868e7ed80ce97892c93d4db8";  // "crane123"
  ws::initiateLogin("member1", "crane123");
  c.answer(R"({"status":1,"hash":"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"})");
  // Two bad bytes in the company name must give two replacement characters, with the letters
  // between them intact.
  c.answer(R"({"data":{"password":")" + md5 + R"(","company":"Kr)" + "\xE4ne \xFF" + R"(","access_mem":1e400}})");
  ASSERT_FALSE(c.b->alerts().all().empty());
  EXPECT_EQ(c.b->alerts().all().back().title, "Success");
  Json saved = pindleLib::getSaveValue("userDetails")["data"];
  EXPECT_EQ(saved["company"], "Kr\uFFFDne \uFFFD");
  EXPECT_TRUE(saved["access_mem"].is_null());

  // Ended by a time limit while waiting for either reply: the next login goes out.
  for (int step = 0; step < 2; ++step) {
    ws::initiateLogin("member1", "crane123");
    // Step 0 fails while waiting for the hash, step 1 while waiting for the user record, so both
    // halves of the login have to clear the busy state.
    if (step == 1) c.answer(R"({"status":1,"hash":"abc"})");
    ASSERT_TRUE(ws::loginInProgress());
    c.b->http().respondLast(headless::ScriptedHttp::networkError("timed out"));
    c.b->frame();
    EXPECT_FALSE(ws::loginInProgress()) << step;
    EXPECT_EQ(c.b->alerts().all().back().title, "Error");
  }
  size_t before = c.b->http().sent().size();
  ws::initiateLogin("member1", "crane123");
  // One more request proves that the failed logins no longer block a new one.
  EXPECT_EQ(c.b->http().sent().size(), before + 1);
}

// Each password character is looked up in the alphabet, and the hash character at that position
// goes into the token. With the alphabet reversed, a, b and c at positions 0, 1 and 2 give 9, 8
// and 7; Z at 51 gives k and 9 at 61 gives a.
TEST(WebService, Token) {
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string reversed(alphabet.rbegin(), alphabet.rend());
  EXPECT_EQ(ws::buildToken("abc", reversed), "987");
  EXPECT_EQ(ws::buildToken("Z9", reversed), "ka");
  // Characters outside the alphabet, and positions past a short hash, add nothing.
  EXPECT_EQ(ws::buildToken("a b&c!", reversed), "987");
  // a is at position 0 and gives x; z is at 25, past the end of the two-character hash, and is
  // skipped.
  EXPECT_EQ(ws::buildToken("az", "xy"), "x");
  EXPECT_EQ(ws::buildToken("", reversed), "");
  // A missing password or hash gives no token at all, which differs from the empty token of an
  // empty password.
  EXPECT_EQ(ws::buildToken(std::nullopt, reversed), std::nullopt);
  EXPECT_EQ(ws::buildToken("abc", std::nullopt), std::nullopt);
}

// The stored text decides the method. One that starts with "$2y$10$" is checked as bcrypt and
// ignores the salt; the others are compared with an MD5 digest, in lower case only, which takes in
// the salt if there is one. Cost 31 would mean 2^31 rounds in place of 2^10, so such a string must
// be refused before it is computed. An empty stored password matches nothing, not even empty
// input.
TEST(WebService, PasswordForms) {
  const std::string bcrypt = "$2y$10$R9h/cIPz0gi.URNNX3kh2O9Wg9bhMIQqpjCWAaU17mphjZTlrXHre";  // "Loader&Crane 9"
  struct Case {
    std::string typed, stored;
    std::optional<std::string> salt;
    bool ok;
  } cases[] = {
      {"crane123", "44bce8fa868e7ed80ce97892c93d4db8", std::nullopt, true},
      {"crane124", "44bce8fa868e7ed80ce97892c93d4db8", std::nullopt, false},
      {"crane123", "44BCE8FA868E7ED80CE97892C93D4DB8", std::nullopt, false},
      {"Lift-2024", "6ecb94e312a7fc96f92a89d477a30700", "a1b2c3d4e5f6g7h8", true},
      {"Lift-2024", "6ecb94e312a7fc96f92a89d477a30700", std::nullopt, false},
      {"Lift-2024", "6ecb94e312a7fc96f92a89d477a30700", "other", false},
      {"Loader&Crane 9", bcrypt, std::nullopt, true},
      {"Loader&Crane 8", bcrypt, std::nullopt, false},
      {"Loader&Crane 9", bcrypt, "salt is not used by bcrypt", true},
      // Not a "$2y$10$" string, even though it holds "$2y$10": never handed to crypt.
      {"x", "ab$2y$10$R9h/cIPz0gi.URNNX3kh2O", std::nullopt, false},
      {"Loader&Crane 9", "$2y$31$R9h/cIPz0gi.URNNX3kh2O9Wg9bhMIQqpjCWAaU17mphjZTlrXHre$2y$10", std::nullopt, false},
      {"", "", std::nullopt, false},
  };
  for (auto& tc : cases) EXPECT_EQ(ws::passwordMatches(tc.typed, tc.stored, tc.salt), tc.ok) << tc.typed << " " << tc.stored;
}

// A data member that is not null is judged by its password alone: a string that doesn't match is
// WrongPassword, while a missing or non-string one is Failure. "No such user" gives WrongUser only
// when there is no data.
TEST(WebService, LoginReplyReading) {
  const std::string md5 = "44bce8fa868e7ed80ce97892c93d4db8";  // "crane123"
  struct Case {
    std::string reply;
    ws::LoginResult result;
  } users[] = {
      {R"({"data":{"password":")" + md5 + R"("}})", ws::LoginResult::Success},
      {R"({"data":{"password":"0000"}})", ws::LoginResult::WrongPassword},
      {R"({"msg":"No such user"})", ws::LoginResult::WrongUser},
      {R"({"data":null,"msg":"No such user"})", ws::LoginResult::WrongUser},
      // The message beside a data member is not looked at.
      {R"({"data":{"name":"x"},"msg":"No such user"})", ws::LoginResult::Failure},
      {R"({"data":{"password":12345}})", ws::LoginResult::Failure},
      {R"({"data":"text"})", ws::LoginResult::Failure},
      {R"({"msg":"Server busy"})", ws::LoginResult::Failure},
      {"not json", ws::LoginResult::Failure},
  };
  for (auto& c : users) EXPECT_EQ(ws::judgeUserReply(ws::decodeReply(c.reply), "crane123"), c.result) << c.reply;

  // The status must be the number 1, and 1.0 equals it, but "1" and true do not. The hash must be
  // a string. For the password "abc" the hash "zyx" is read at positions 0, 1 and 2, so the token
  // is "zyx" as well.
  struct HashCase {
    std::string reply;
    std::optional<std::string> token;
  } hashes[] = {
      {R"({"status":1,"hash":"zyx"})", "zyx"},
      {R"({"status":1.0,"hash":"zyx"})", "zyx"},
      {R"({"status":"1","hash":"zyx"})", std::nullopt},
      {R"({"status":true,"hash":"zyx"})", std::nullopt},
      {R"({"status":1,"hash":123})", std::nullopt},
      {R"({"status":1})", std::nullopt},
      {R"({"status":0,"hash":"zyx"})", std::nullopt},
  };
  for (auto& c : hashes) EXPECT_EQ(ws::tokenFromHashReply(ws::decodeReply(c.reply), "abc"), c.token) << c.reply;
}
