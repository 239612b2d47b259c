// The HTTP service on Qt's network access manager. Certificates are always
// checked (a TLS error fails the request), every request has its idle limit,
// its total deadline and its size limit, and completions reach the app
// through the runtime's queue, on the event thread, never from inside request().
#pragma once

#include <QByteArray>
#include <QMetaObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/services/services.hpp"

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

namespace eng::qt {

class QtHttp : public Http {
 public:
  using Post = std::function<void(std::function<void()>)>;
  explicit QtHttp(Post post);
  ~QtHttp() override;
  QtHttp(const QtHttp&) = delete;
  QtHttp& operator=(const QtHttp&) = delete;

  // A download writes the body into req.downloadTo as it arrives. The file
  // stays for every HTTP reply (the caller looks at the status and decides);
  // after a network error or a cancel it is removed.
  HttpId request(const HttpRequest& req, std::function<void(const HttpResponse&)> done) override;
  void cancel(HttpId id) override;

  // Requests on the wire or with a completion still queued.
  size_t openCount() const { return pending_.size() + completing_.size(); }

 private:
  class Unpacker;
  struct Pending {
    QPointer<QNetworkReply> reply;
    std::unique_ptr<QFile> file;
    bool writeFailed = false;
    std::string body;  // the body so far (not for downloads)
    std::int64_t received = 0, maxBytes = 0;
    bool unpacks = false;             // a packed body is ours to unpack
    std::unique_ptr<Unpacker> unpack;  // this one is packed
    QByteArray packed;                 // arrived, unpacked up to packedAt
    qsizetype packedAt = 0;
    bool pumpQueued = false;  // the next slice waits for the next turn
    bool ended = false;       // Qt is done; the rest is taken, then it completes
    std::function<void(const HttpResponse&)> done;
    std::vector<QMetaObject::Connection> hooks;  // our handlers on the reply
  };
  // Takes in a piece of the body; false (and the request ended) past the limit.
  bool take(HttpId id, Pending& p, const QByteArray& chunk);
  void metaData(HttpId id);
  // Takes in what has arrived, a slice a turn; completes once Qt is done.
  void pump(HttpId id);
  void unhook(Pending& p);
  void finished(HttpId id);
  // Ends a request on the wire: no completion, no file.
  std::unique_ptr<Pending> drop(HttpId id);
  void fail(HttpId id, const std::string& why);
  void deliver(HttpId id, HttpResponse resp, std::function<void(const HttpResponse&)> done);

  Post post_;
  std::unique_ptr<QNetworkAccessManager> nam_;
  std::map<HttpId, std::unique_ptr<Pending>> pending_;
  std::set<HttpId> completing_;
  std::shared_ptr<QtHttp*> self_;  // queued completions hold it weakly
  HttpId next_ = 1;
};

}  // namespace eng::qt
