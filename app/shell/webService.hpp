// The server client: the one module that talks to the association's server.
// Every call sends one GET request on the server's endpoint and returns at
// once; the decoded reply reaches the callback later on the event thread, or
// nothing does. The login and the password reset answer with alerts.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace webService {

using Json = nlohmann::json;

struct Ticket;

// The handle of one request. Cancelling it reaches that request only; once
// the request has ended it does nothing.
class Request {
 public:
  Request() = default;
  explicit Request(std::shared_ptr<Ticket> t) : t_(std::move(t)) {}
  bool pending() const;
  void cancel() const;
  explicit operator bool() const { return static_cast<bool>(t_); }

 private:
  std::shared_ptr<Ticket> t_;
};

// "news", "news-archive", "article": the reply's data, or null and true when
// the server says there are no (more) articles.
using ArticlesCallback = std::function<void(const Json& data, bool noArticles)>;
// The reply's data member.
using DataCallback = std::function<void(const Json& data)>;
// The whole decoded reply (course requests).
using ReplyCallback = std::function<void(const Json& reply)>;
// Runs when a request has ended without calling its callback: no reply, a
// reply that does not decode, or one without what its type needs. Never runs
// for a cancelled request.
using NoReply = std::function<void()>;

// The app's words for a request that ended with no usable reply: the login's
// failure alert, and every list and save that gets none.
inline constexpr const char* kUnexpectedError = "An unexpected error occured. Please try again.";

// Each member is sent only when it is not null.
struct CompanyListQuery {
  Json ctype, company, region, services, courses, postcode, radius;
  Json limit;  // null: 10000
};
struct CompanyDetailsQuery {
  Json ctype, id;
};
struct CourseSaveRequest {
  Json id, ct, in, pl, lc, l1, l2, l3, l4, d1, t1, t2, d2, t3, t4, e1, e2, e3, e4, nt, dc;
};

Request retrieveNews(ArticlesCallback cb, const Json& start = nullptr, NoReply noReply = {});
Request retrieveArchive(ArticlesCallback cb, const Json& start = nullptr, NoReply noReply = {});
Request retrieveArticle(const Json& id, ArticlesCallback cb, NoReply noReply = {});
Request retrieveFAQs(DataCallback cb, NoReply noReply = {});
Request retrieveGuidanceNotes(DataCallback cb, NoReply noReply = {});
Request retrieveMemberArea(DataCallback cb, NoReply noReply = {});
Request retrieveInstructorArea(DataCallback cb, NoReply noReply = {});
// Calls back once with data, or with an empty list for a reply without any;
// a request with no reply that decodes calls noReply instead, when given.
Request retrieveCompanyList(const CompanyListQuery& q, DataCallback cb, NoReply noReply = {});
Request retrieveCompanyDetails(const CompanyDetailsQuery& q, DataCallback cb, NoReply noReply = {});
// instructorId null or false: no filter. limit null: 5.
Request retrieveCourseList(const Json& instructorId, ReplyCallback cb, const Json& limit = nullptr,
                           NoReply noReply = {});
Request saveCourse(const CourseSaveRequest& r, ReplyCallback cb, NoReply noReply = {});
Request cancelCourse(const Json& id, ReplyCallback cb, NoReply noReply = {});

// Cancels the newest pending request that a screen started (the last-request
// slot). The login's and the password reset's own requests never take the
// slot, so a screen's cancel reaches only a request of its own.
void cancelRequest();
// Cancels the given request only.
void cancelRequest(const Request& r);

// --- login and password reset ---

// The saved login token, or nothing before the first hash reply ever.
std::optional<std::string> getToken();
// The token for a password from the hash alphabet; nothing when either is absent.
std::optional<std::string> buildToken(const std::optional<std::string>& password,
                                      const std::optional<std::string>& hash);
// Sends the "hash" request; on a usable reply builds and saves the token and
// calls cb with it, otherwise calls failed.
Request retrieveHash(std::function<void(const std::string& token)> cb, const std::string& password,
                     NoReply failed = {});
// The whole login: hash request, token, user request, the password check on
// the phone, the saved user and password, and the outcome in an alert.
// onSuccess runs with true before the "Success" alert. A login started while
// another still waits for its replies is ignored.
void initiateLogin(const std::string& user, const std::string& password,
                   std::function<void(bool)> onSuccess = {});
bool loginInProgress();
// Sends the password reset for the address as typed; answers in an alert.
void lostPassword(const std::string& email);

// --- encoding ---

// Line feeds become CR LF, every byte but ASCII letters, digits and space
// becomes %XX (upper case), then spaces become "+".
std::string urlEncode(const std::string& text);
// The company-list postcode: each run of white space becomes "%20", every
// other byte but ASCII letters and digits becomes %XX.
std::string encodePostcode(const std::string& text);
// A value as the query writes it: texts as they are, numbers in plain number
// text, true and false by name; null and containers as the empty text.
std::string valueText(const Json& v);
// The check value: MD5 of the user name followed by the key.
std::string chk(const std::string& user, const std::string& key);
// Whether the typed password matches the stored form the server returned
// (salted or unsalted MD5, or a "$2y$10$" bcrypt hash). Compares in constant time.
bool passwordMatches(const std::string& typed, const std::string& stored, const std::optional<std::string>& salt);

// The reply text decoded: an object, or null for anything else. Never throws.
Json decodeReply(const std::string& body);
// What the reply dispatch does with a decoded reply of a type: the callback
// kind it calls and with what. For the fuzz targets and tests.
enum class Outcome { Nothing, Data, NoArticles, EmptyList, WholeReply };
Outcome dispatchOutcome(const std::string& type, const Json& reply);

// The login's and the reset's reading of their replies.
enum class LoginResult { Success, WrongPassword, WrongUser, Failure };
// The token when the hash reply is usable (status the number 1, a hash text).
std::optional<std::string> tokenFromHashReply(const Json& reply, const std::string& password);
LoginResult judgeUserReply(const Json& reply, const std::string& password);
// Whether a decoded "forgotpass" reply reports success (status "1" as text).
bool resetSucceeded(const Json& reply);

}  // namespace webService
