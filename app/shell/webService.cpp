/*
 * Builds the addresses of the requests to the association's server, sends them, sorts the replies
 * and runs the login. A content or course request fills a Query, and send() ties it to a Ticket
 * that either the reply or a cancel closes. The decoded reply goes through dispatchOutcome(),
 * which decides by request type which callback runs. Login is two requests in a row: the hash
 * reply yields a token that is saved and sent with the user request, and the typed password is
 * then checked here against the record in that second reply. The newest screen request, the login
 * flag and the activity count are shared through WebServiceState.
 */
#include "shell/webService.hpp"

#include <crypt.h>
#include <openssl/crypto.h>

#include <array>
#include <cctype>
#include <memory>

#include "engine/core/runtime.hpp"
#include "shell/digest.hpp"
#include "shell/globals.hpp"
#include "shell/jsonText.hpp"
#include "shell/numberText.hpp"
#include "shell/pindleLib_store.hpp"

namespace webService {

// Shared by the Request handle and the completion. Whichever clears pending first ends the
// request, so its callback runs at most once and not after a cancel.
struct Ticket {
  eng::HttpId http = 0;
  bool pending = true;
};

}  // namespace webService

namespace app {
struct WebServiceState {
  // The newest request a screen started; cancelRequest() reaches it.
  std::shared_ptr<webService::Ticket> last;
  // True from initiateLogin() to endLogin(); a login started in between is ignored.
  bool loginActive = false;
  int activity = 0;  // requests that show the network activity indicator
};
}  // namespace app

namespace webService {

using eng::rt;

namespace {

// The order matters: buildToken() uses a character's position here, 0 for "a" to 61 for "9", as an
// index into the hash.
constexpr const char* kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

app::WebServiceState& state() {
  auto& g = app::G();
  if (!g.webService) g.webService = std::make_shared<app::WebServiceState>();
  return *g.webService;
}

// The reply decoded, or null when there is none.
using Completion = std::function<void(const Json& reply)>;

// The query of one request: "?type=..." and then "&key=value" pairs whose
// values arrive already encoded.
class Query {
 public:
  // The type is always the first parameter, so later pairs can all start with "&". It goes in
  // unencoded and must be plain URL text.
  explicit Query(const std::string& type) : url_(app::settings().serverBase + "/app/call.php?type=" + type) {}
  Query& raw(const std::string& key, const std::string& encoded) {
    url_ += "&" + key + "=" + encoded;
    return *this;
  }
  // A null value still sends its key, with nothing after the "="; addIfPresent() leaves the key
  // out instead.
  Query& add(const std::string& key, const Json& value) { return raw(key, urlEncode(valueText(value))); }
  Query& addIfPresent(const std::string& key, const Json& value) { return value.is_null() ? *this : add(key, value); }
  const std::string& url() const { return url_; }

 private:
  std::string url_;
};

// Starts the request and returns its handle. With takesSlot it also becomes the one that
// cancelRequest() without an argument reaches; the hash, user and password-reset requests pass
// false, so that call cannot stop a login half-way.
Request send(const std::string& url, Completion done, bool takesSlot) {
  auto ticket = std::make_shared<Ticket>();
  auto finish = [ticket, done](const eng::HttpResponse& r) {
    if (!ticket->pending) return;
    ticket->pending = false;
    // Only the body is passed on: one that does not decode to an object reaches done as null,
    // which is how the callbacks recognise a failed request.
    if (done) done(decodeReply(r.body));
  };
  if (auto* http = rt().services().http) {
    const auto& set = app::settings();
    ticket->http = http->request(set.request(url, set.replyLimitBytes), finish);
  } else {
    // Without an HTTP service the request still completes, with an empty reply, so callers get
    // their failure path. It is posted rather than called here so that the caller has its handle
    // first.
    rt().post([finish] { finish(eng::HttpResponse{.isError = true}); });
  }
  if (takesSlot) state().last = ticket;
  return Request(ticket);
}

void setActivity(bool on) {
  auto& s = state();
  // A count, not a flag, because a login and a password reset can overlap: on, on, off leaves 1
  // and the indicator stays. The floor of 0 keeps a surplus "off" from swallowing the next "on".
  s.activity = std::max(0, s.activity + (on ? 1 : -1));
  if (auto* sys = rt().services().system) sys->setActivityIndicator(s.activity > 0);
}

void alert(const std::string& title, const std::string& message) {
  if (auto* a = rt().services().alerts) a->show(title, message, {"Ok"}, nullptr);
}

// A field of the saved user record's data, or null.
Json savedField(const std::string& name) {
  Json ud = pindleLib::getSaveValue("userDetails");
  if (!ud.is_object()) return Json();
  auto data = ud.find("data");
  if (data == ud.end() || !data->is_object()) return Json();
  auto it = data->find(name);
  return it == data->end() ? Json() : *it;
}

std::string token() { return getToken().value_or(""); }

// The saved user record's salt, when it has one.
std::optional<std::string> saltOf(const Json& salt) {
  // A salt that arrived as a JSON number is used as its text; any other type counts as no salt.
  if (salt.is_string()) return salt.get<std::string>();
  if (salt.is_number()) return valueText(salt);
  return std::nullopt;
}

// user, chk with the salt key, token, and salt when the saved record has one.
void addSaltedIdentity(Query& q) {
  std::string user = pindleLib::savedUserName();
  auto salt = saltOf(savedField("salt"));
  // The key is the first 12 characters of the salt, or all of a shorter one, while the salt itself
  // is sent whole below. With a 22-character salt, chk covers 12 characters and the query carries
  // 22.
  std::string key = salt ? salt->substr(0, 12) : app::settings().checkConstant;
  q.add("user", user).add("chk", chk(user, key)).add("token", token());
  if (salt) q.add("salt", *salt);
}

Request dispatchSend(const std::string& type, const std::string& url, std::function<void(Outcome, const Json&)> act) {
  return send(
      url, [type, act](const Json& reply) { act(dispatchOutcome(type, reply), reply); }, true);
}

Request articlesRequest(const std::string& type, const std::string& url, ArticlesCallback cb, NoReply noReply) {
  return dispatchSend(type, url, [cb, noReply](Outcome o, const Json& reply) {
    if (o == Outcome::Data) {
      // Indexing a const Json requires the key to exist; Outcome::Data is given only when "data"
      // is present and not null.
      if (cb) cb(reply["data"], false);
    } else if (o == Outcome::NoArticles) {
      // The true tells the caller that the server answered and has no articles, as opposed to
      // noReply.
      if (cb) cb(Json(), true);
    } else if (noReply) {
      noReply();
    }
  });
}

Request dataRequest(const std::string& type, const std::string& url, DataCallback cb, NoReply noReply) {
  return dispatchSend(type, url, [cb, noReply](Outcome o, const Json& reply) {
    if (o == Outcome::Data) {
      if (cb) cb(reply["data"]);
    } else if (o == Outcome::EmptyList) {
      if (cb) cb(Json::array());
    } else if (noReply) {
      noReply();
    }
  });
}

// Hands over any decoded object, including one that reports an error, so the callback has to read
// the status itself.
Request replyRequest(const std::string& type, const std::string& url, ReplyCallback cb, NoReply noReply) {
  return dispatchSend(type, url, [cb, noReply](Outcome o, const Json& reply) {
    if (o == Outcome::WholeReply) {
      if (cb) cb(reply);
    } else if (noReply) {
      noReply();
    }
  });
}

Request newsRequest(const std::string& type, ArticlesCallback cb, const Json& start, NoReply noReply) {
  Query q(type);
  q.add("limit", 6).addIfPresent("start", start);
  return articlesRequest(type, q.url(), std::move(cb), std::move(noReply));
}

// The time taken does not depend on where two texts of equal length differ. CRYPTO_memcmp needs
// equal lengths, so the size test must come first.
bool equalConstantTime(const std::string& a, const std::string& b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// Only the server's own form, cost 10: a cost taken from the reply as it
// stands could keep the phone busy for hours ("$2y$31$").
bool bcryptMatches(const std::string& typed, const std::string& hash) {
  // The NUL tests are needed because crypt_rn reads C strings: a typed "abc", a NUL and "x" would
  // be checked as "abc" alone.
  if (hash.rfind("$2y$10$", 0) != 0 || typed.find('\0') != std::string::npos ||
      hash.find('\0') != std::string::npos)
    return false;
  // On the heap because crypt_data is a large struct. The result points into it, so it has to live
  // until the comparison is done.
  auto data = std::make_unique<crypt_data>();
  const char* out = crypt_rn(typed.c_str(), hash.c_str(), data.get(), sizeof(crypt_data));
  // The stored hash served as the setting, so the right password reproduces it in full. Failure
  // shows as null or as a text starting with "*".
  return out && out[0] != '*' && equalConstantTime(out, hash);
}

std::string hex2(unsigned char c) {
  // The high four bits give the first digit, the low four the second: 0xC3 becomes "%C3".
  static const char* digits = "0123456789ABCDEF";
  return {'%', digits[c >> 4], digits[c & 15]};
}

// Written as ranges so that the locale has no say and bytes above 127 are always percent-encoded.
bool isAsciiAlnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

// --- handles ---------------------------------------------------------------------

bool Request::pending() const { return t_ && t_->pending; }

// Does nothing for an empty handle or a finished request, so it can be called at any time.
void Request::cancel() const {
  if (!t_ || !t_->pending) return;
  // Cleared before the service is told, so a completion that arrives during or after the cancel is
  // dropped.
  t_->pending = false;
  if (eng::Runtime::hasCurrent() && rt().services().http) rt().services().http->cancel(t_->http);
}

// Reaches the newest request only: after A and then B, B is cancelled and A runs on. The slot
// keeps a finished ticket, for which this has no effect.
void cancelRequest() {
  auto& s = state();
  if (s.last) Request(s.last).cancel();
}

void cancelRequest(const Request& r) { r.cancel(); }

// --- encoding --------------------------------------------------------------------

std::string urlEncode(const std::string& text) {
  std::string out;
  out.reserve(text.size() * 3);
  // Works byte by byte, unsigned so that hex2() gets 0 to 255; a UTF-8 letter becomes several
  // escapes. "a b&c" gives "a+b%26c", and a line feed becomes the pair CR LF.
  for (unsigned char c : text) {
    if (c == '\n')
      out += "%0D%0A";
    else if (c == ' ')
      out += '+';
    else if (isAsciiAlnum(c))
      out += static_cast<char>(c);
    else
      out += hex2(c);
  }
  return out;
}

// Unlike urlEncode(), a whole run of whitespace becomes a single "%20": "LT1" and "2AB" with two
// spaces between give "LT1%202AB". Runs at either end are kept as one "%20" too.
std::string encodePostcode(const std::string& text) {
  std::string out;
  bool inSpace = false;
  for (unsigned char c : text) {
    bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    if (space) {
      if (!inSpace) out += "%20";
    } else if (isAsciiAlnum(c)) {
      out += static_cast<char>(c);
    } else {
      out += hex2(c);
    }
    inSpace = space;
  }
  return out;
}

std::string valueText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  // Numbers pass through double, which is exact for whole numbers up to 2^53.
  if (v.is_number()) return app::plainNumber(v.get<double>());
  return "";
}

// The user comes first and the key follows with no separator: "ab" and "12" hash as "ab12".
std::string chk(const std::string& user, const std::string& key) { return app::md5Hex(user + key); }

bool passwordMatches(const std::string& typed, const std::string& stored, const std::optional<std::string>& salt) {
  // Tries the MD5 form first, over the typed text followed by the salt; no salt counts as an empty
  // one. Only when that fails is the slower bcrypt form tried.
  if (equalConstantTime(app::md5Hex(typed + salt.value_or("")), stored)) return true;
  return stored.find("$2y$10") != std::string::npos && bcryptMatches(typed, stored);
}

// --- replies ---------------------------------------------------------------------

Json decodeReply(const std::string& body) {
  Json j = app::decodeJson(body);
  // Arrays and plain values become null as well, so code further on has just two cases: an object
  // or nothing.
  return j.is_object() ? j : Json();
}

Outcome dispatchOutcome(const std::string& type, const Json& reply) {
  bool decoded = reply.is_object();
  // A null "data" counts as missing, while an empty list counts as data.
  bool hasData = decoded && reply.contains("data") && !reply["data"].is_null();
  // Stands before the decoded test, so a company list that failed to arrive is also an EmptyList;
  // retrieveCompanyList() looks at the reply itself to tell the two apart.
  if (type == "complist") return hasData ? Outcome::Data : Outcome::EmptyList;
  if (!decoded) return Outcome::Nothing;
  if (type == "news" || type == "news-archive" || type == "article") {
    if (hasData) return Outcome::Data;
    auto msg = reply.find("msg");
    return msg != reply.end() && *msg == "No articles" ? Outcome::NoArticles : Outcome::Nothing;
  }
  if (type == "faq" || type == "gdocs" || type == "mem-area" || type == "ins-area" || type == "compdetails")
    return hasData ? Outcome::Data : Outcome::Nothing;
  if (type == "courselist" || type == "coursesave" || type == "coursecancel") return Outcome::WholeReply;
  // A type not listed above always ends here, so a new request type sent through dispatchSend()
  // must be added or its data never reaches the callback.
  return Outcome::Nothing;
}

// --- content requests ------------------------------------------------------------

Request retrieveNews(ArticlesCallback cb, const Json& start, NoReply noReply) {
  return newsRequest("news", std::move(cb), start, std::move(noReply));
}

Request retrieveArchive(ArticlesCallback cb, const Json& start, NoReply noReply) {
  return newsRequest("news-archive", std::move(cb), start, std::move(noReply));
}

Request retrieveArticle(const Json& id, ArticlesCallback cb, NoReply noReply) {
  Query q("article");
  q.add("id", id);
  // The only address that is printed: it carries no secret.
  rt().print(q.url());
  return articlesRequest("article", q.url(), std::move(cb), std::move(noReply));
}

Request retrieveFAQs(DataCallback cb, NoReply noReply) {
  return dataRequest("faq", Query("faq").url(), std::move(cb), std::move(noReply));
}

Request retrieveGuidanceNotes(DataCallback cb, NoReply noReply) {
  Json access = savedField("access_mem");
  Query q("gdocs");
  // Without a saved access level the request still goes out, as level 0.
  q.add("access", access.is_null() ? Json(0) : access);
  return dataRequest("gdocs", q.url(), std::move(cb), std::move(noReply));
}

Request retrieveMemberArea(DataCallback cb, NoReply noReply) {
  Json access = savedField("access_mem");
  Query q("mem-area");
  q.add("access", access.is_null() ? Json(0) : access).add("limit", 100);
  return dataRequest("mem-area", q.url(), std::move(cb), std::move(noReply));
}

Request retrieveInstructorArea(DataCallback cb, NoReply noReply) {
  Json access = savedField("access_ins");
  Query q("ins-area");
  q.add("access", access.is_null() ? Json(0) : access).add("limit", 48);
  return dataRequest("ins-area", q.url(), std::move(cb), std::move(noReply));
}

Request retrieveCompanyList(const CompanyListQuery& query, DataCallback cb, NoReply noReply) {
  Query q("complist");
  q.addIfPresent("ctype", query.ctype)
      .addIfPresent("company", query.company)
      .addIfPresent("region", query.region)
      .addIfPresent("services", query.services)
      .addIfPresent("courses", query.courses);
  // Goes in through raw() because it is already encoded; add() would turn its "%20" into "%2520".
  if (!query.postcode.is_null()) q.raw("postcode", encodePostcode(valueText(query.postcode)));
  q.addIfPresent("radius", query.radius).add("limit", query.limit.is_null() ? Json(10000) : query.limit);
  return dispatchSend("complist", q.url(), [cb, noReply](Outcome o, const Json& reply) {
    // A reply that did not decode goes to noReply when there is one, otherwise the callback gets
    // an empty list. A decoded reply without data always means an empty list.
    if (!reply.is_object() && noReply)
      noReply();
    else if (cb)
      cb(o == Outcome::Data ? reply["data"] : Json::array());
  });
}

Request retrieveCompanyDetails(const CompanyDetailsQuery& query, DataCallback cb, NoReply noReply) {
  Query q("compdetails");
  q.addIfPresent("ctype", query.ctype).addIfPresent("id", query.id);
  return dataRequest("compdetails", q.url(), std::move(cb), std::move(noReply));
}

// --- course requests -------------------------------------------------------------

Request retrieveCourseList(const Json& instructorId, ReplyCallback cb, const Json& limit, NoReply noReply) {
  std::string user = pindleLib::savedUserName();
  Query q("courselist");
  // The check value uses the fixed constant here even when the saved record has a salt, unlike
  // saveCourse() and cancelCourse().
  q.add("user", user)
      .add("chk", chk(user, app::settings().checkConstant))
      .add("limit", limit.is_null() ? Json(5) : limit)
      .add("token", token());
  if (!instructorId.is_null() && instructorId != false) q.add("insid", instructorId);
  return replyRequest("courselist", q.url(), std::move(cb), std::move(noReply));
}

Request saveCourse(const CourseSaveRequest& r, ReplyCallback cb, NoReply noReply) {
  Query q("coursesave");
  q.addIfPresent("id", r.id);
  addSaltedIdentity(q);
  const std::pair<const char*, const Json*> fields[] = {
      {"ct", &r.ct}, {"in", &r.in}, {"pl", &r.pl}, {"lc", &r.lc}, {"l1", &r.l1}, {"l2", &r.l2}, {"l3", &r.l3},
      {"l4", &r.l4}, {"d1", &r.d1}, {"t1", &r.t1}, {"t2", &r.t2}, {"d2", &r.d2}, {"t3", &r.t3}, {"t4", &r.t4},
      {"e1", &r.e1}, {"e2", &r.e2}, {"e3", &r.e3}, {"e4", &r.e4}, {"nt", &r.nt}, {"dc", &r.dc}};
  // A null field leaves its key out; an empty text still sends the key, with no value.
  for (auto& [key, value] : fields) q.addIfPresent(key, *value);
  return replyRequest("coursesave", q.url(), std::move(cb), std::move(noReply));
}

Request cancelCourse(const Json& id, ReplyCallback cb, NoReply noReply) {
  Query q("coursecancel");
  q.add("id", id);
  addSaltedIdentity(q);
  return replyRequest("coursecancel", q.url(), std::move(cb), std::move(noReply));
}

// --- login -----------------------------------------------------------------------

std::optional<std::string> getToken() { return pindleLib::getSavedToken(); }

// Each password character picks the hash character at its alphabet position. With the hash "XYZ",
// "cab" reads positions 2, 0 and 1 and gives "ZXY". Positions past the end of the hash add
// nothing, so the token can be shorter than the password, or empty.
std::optional<std::string> buildToken(const std::optional<std::string>& password,
                                      const std::optional<std::string>& hash) {
  if (!password || !hash) return std::nullopt;
  std::string alphabet = kAlphabet;
  std::string out;
  for (char c : *password) {
    // A character outside the alphabet has no position and adds nothing.
    size_t pos = alphabet.find(c);
    if (pos != std::string::npos && pos < hash->size()) out += (*hash)[pos];
  }
  return out;
}

std::optional<std::string> tokenFromHashReply(const Json& reply, const std::string& password) {
  if (!reply.is_object()) return std::nullopt;
  auto status = reply.find("status");
  auto hash = reply.find("hash");
  // The status must be the JSON number 1; the text "1" is refused here, though resetSucceeded()
  // accepts it.
  if (status == reply.end() || !status->is_number() || status->get<double>() != 1) return std::nullopt;
  if (hash == reply.end() || !hash->is_string()) return std::nullopt;
  return buildToken(password, hash->get<std::string>());
}

// Data decides before any message: "msg" is read only when "data" is missing or null. A record
// without a stored password text is a Failure, not a wrong password.
LoginResult judgeUserReply(const Json& reply, const std::string& password) {
  if (!reply.is_object()) return LoginResult::Failure;
  auto data = reply.find("data");
  if (data != reply.end() && !data->is_null()) {
    if (!data->is_object()) return LoginResult::Failure;
    auto stored = data->find("password");
    if (stored == data->end() || !stored->is_string()) return LoginResult::Failure;
    auto salt = data->find("salt");
    auto saltText = salt == data->end() ? std::nullopt : saltOf(*salt);
    return passwordMatches(password, stored->get<std::string>(), saltText) ? LoginResult::Success
                                                                            : LoginResult::WrongPassword;
  }
  auto msg = reply.find("msg");
  return msg != reply.end() && *msg == "No such user" ? LoginResult::WrongUser : LoginResult::Failure;
}

bool resetSucceeded(const Json& reply) {
  auto status = reply.is_object() ? reply.find("status") : reply.end();
  return reply.is_object() && status != reply.end() && valueText(*status) == "1";
}

Request retrieveHash(std::function<void(const std::string& token)> cb, const std::string& password, NoReply failed) {
  return send(
      Query("hash").url(),
      [cb, password, failed](const Json& reply) {
        auto tok = tokenFromHashReply(reply, password);
        if (!tok) {
          if (failed) failed();
          return;
        }
        // Saved before the callback runs, because sendUserRequest() reads the token back from the
        // store.
        pindleLib::setSavedToken(*tok);
        if (cb) cb(*tok);
      },
      false);
}

namespace {

// Has to run on every way out of a login, after a failed hash request or on the user reply;
// otherwise later logins would be ignored and the indicator would stay on.
void endLogin() {
  state().loginActive = false;
  setActivity(false);
}

void sendUserRequest(const std::string& user, const std::string& password, std::function<void(bool)> onSuccess) {
  Query q("user");
  // Read now and carried along, because the store returns a token only to the user it was saved
  // for. Once "userDetails" names a different user, getToken() would find none.
  auto sentToken = getToken();
  q.add("user", user).add("token", sentToken.value_or("")).add("chk", chk(user, app::settings().checkConstant));
  send(
      q.url(),
      [user, password, sentToken, onSuccess](const Json& reply) {
        // Comes before the callback and the alerts, so the login no longer counts as running when
        // they start.
        endLogin();
        switch (judgeUserReply(reply, password)) {
          case LoginResult::Success: {
            Json data = reply["data"];
            // Removed from a copy, so the server's stored password does not end up in the
            // saved-data file.
            data.erase("password");
            // Must precede the two secrets below, which are stored under whatever user name is
            // saved at that moment.
            pindleLib::setSaveValue("userDetails", Json{{"username", user}, {"data", data}}, true);
            // The secrets are kept with the saved user: the token, saved with
            // the one before, now goes with the new one.
            pindleLib::setSavedToken(sentToken);
            pindleLib::setSavedPassword(password);
            if (onSuccess) onSuccess(true);
            alert("Success", "Login Confirmed.");
            break;
          }
          case LoginResult::WrongPassword:
            alert("Error", "The password is incorrect.");
            break;
          case LoginResult::WrongUser:
            alert("Error", "The username is incorrect.");
            break;
          case LoginResult::Failure:
            alert("Error", "The username or password is incorrect. Please try again.");
            break;
        }
      },
      false);
}

}  // namespace

void initiateLogin(const std::string& user, const std::string& password, std::function<void(bool)> onSuccess) {
  auto& s = state();
  // The second caller gets no callback and no alert; only the running login reports.
  if (s.loginActive) return;
  s.loginActive = true;
  setActivity(true);
  // The token argument goes unused, since the second request takes the saved one.
  retrieveHash([user, password, onSuccess](const std::string&) { sendUserRequest(user, password, onSuccess); },
               password, [] {
                 endLogin();
                 alert("Error", kUnexpectedError);
               });
}

bool loginInProgress() { return state().loginActive; }

void lostPassword(const std::string& email) {
  setActivity(true);
  Query q("forgotpass");
  q.add("email", email);
  send(
      q.url(),
      [](const Json& reply) {
        setActivity(false);
        // No usable reply ends quietly: the indicator goes off and no alert is shown.
        if (reply.is_null()) return;
        if (resetSucceeded(reply))
          alert("Confirm", "An email with instructions to reset your password has been sent to your email address.");
        else
          alert("Error", "The email address was incorrect.");
      },
      false);
}

}  // namespace webService
