// A stand-in for the association's server on loopback: /app/call.php answers
// every request type of the app from the fixture files, checks the check
// value with the same check-constant setting as the app, and serves small
// generated thumbnails under /thumbs/. Company lists answer every query key
// (company text, region, service and course digits, postcode with radius,
// limit). Course bookings are kept per training provider; saves and cancels
// change them in memory only.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
}

namespace standin {

using Json = nlohmann::json;
// The decoded query of one call.
using Params = std::multimap<std::string, std::string>;

struct Options {
  std::string fixturesDir;
  std::string checkConstant;
  // Companies made up beside the fixture's, for each directory ("mmm", "mma",
  // "mop", "tp"); their names run through every letter and the digits.
  int generatedCompanies = 54;
};

// Company records in the fixture's format for one directory: names through
// every letter of the index and the digits, towns over the postcode areas
// the stand-in knows, with contact rows, coverage, flags and, for members,
// examiners and an overview. Ids count up from firstId.
Json generateCompanies(const std::string& ctype, int count, int firstId);
// Miles between the postcode areas of two postcodes ("CF24 5RE": "CF"), or
// nothing when either area is not one the stand-in knows.
std::optional<double> postcodeMiles(const std::string& a, const std::string& b);

// The check constant as the app reads it: $OSKRA_CHECK_CONSTANT, else the
// settings file's "checkConstant", else the app's built-in default.
std::string checkConstantSetting(const std::string& settingsFile);
// The settings file both programs read: $OSKRA_SETTINGS, or none.
std::string settingsFileFromEnv();

// The fixture content and the answer to one call. Not thread-safe by itself.
class Content {
 public:
  explicit Content(const Options& o);
  // The reply to a call; base is "http://host:port", for thumbnail addresses.
  Json reply(const Params& p, const std::string& base);

 private:
  Json load(const std::string& name) const;
  Json user(const Params& p);
  Json forgotPassword(const Params& p);
  Json news(const Json& list, const Params& p, const std::string& base);
  Json article(const Params& p, const std::string& base);
  Json documents(const std::string& type, const Params& p);
  Json companyList(const Params& p);
  Json companyDetails(const Params& p);
  Json courseList(const Params& p);
  Json courseSave(const Params& p);
  Json courseCancel(const Params& p);
  const Json* findUser(const std::string& name) const;
  // The bookings an account works on: its training provider's, all of them
  // for the provider's own account, only its own for an instructor's.
  struct Book {
    Json* provider = nullptr;
    std::string providerId, clId;
    std::string instructor;  // empty: every instructor of the provider
    bool sees(const Json& course) const;
    Json instructors() const;
  };
  std::optional<Book> book(const std::string& user);
  // The error reply when the identity keys of a course call do not check out.
  std::optional<Json> identityError(const Params& p, bool saltKey) const;

  Options opt_;
  Json users_, hash_, news_, articles_, faq_, documents_, companies_, courses_;
  int nextCourseId_ = 9500;
};

// A solid-colour PNG picture with a darker band, its colour taken from the name.
std::string thumbnailPng(const std::string& name, int width = 160, int height = 120);

class Server {
 public:
  explicit Server(const Options& o);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Listens on 127.0.0.1 (port 0: any free port) in a thread of its own.
  // Returns the port, or -1 when it cannot bind.
  int start(int port = 0);
  void stop();
  int port() const { return port_; }
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Calls served so far, by request type.
  int served(const std::string& type) const;

 private:
  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  mutable std::mutex mutex_;
  Content content_;
  std::map<std::string, int> served_;
  int port_ = -1;
};

}  // namespace standin
