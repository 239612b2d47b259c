#include "engine/qt/qt_http.hpp"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "engine/services/netpolicy.hpp"

namespace eng::qt {

namespace {

constexpr int kDefaultTimeoutMs = 30000;
constexpr qint64 kReadAheadBytes = 256 << 10;
constexpr qint64 kPieceBytes = 64 << 10;

// Network-level failures: no usable answer came. Other reply errors are
// HTTP statuses (404, 500, ...) whose answer the caller gets as a reply.
bool isNetworkFailure(QNetworkReply::NetworkError e) {
  int code = static_cast<int>(e);
  return (code >= 1 && code <= 199) || (code >= 301 && code <= 399);
}

// A body that failed to unpack, as opposed to an HTTP error status
// (which Qt also reports as a content error).
bool undecodable(const QNetworkReply& reply) {
  QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
  return reply.error() == QNetworkReply::UnknownContentError && status.isValid() && status.toInt() < 400;
}

// Plain http only to this machine's own addresses, as Qt reads the address
// and as the app's own check does.
bool inTheClearElsewhere(const QUrl& url) {
  return (url.scheme() == QLatin1String("http") && !isLoopbackHost(url.host().toStdString())) ||
         plainHttpElsewhere(url.toString().toStdString());
}

HttpResponse failure(const std::string& text) {
  HttpResponse r;
  r.isError = true;
  r.errorText = text;
  return r;
}

}  // namespace

QtHttp::QtHttp(Post post)
    : post_(std::move(post)), nam_(std::make_unique<QNetworkAccessManager>()), self_(std::make_shared<QtHttp*>(this)) {
  // Redirects are followed, except from https down to http (the Qt
  // default), and to plain http anywhere but this machine (see redirected).
  nam_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QtHttp::~QtHttp() {
  self_.reset();
  for (auto& [id, p] : pending_) {
    if (!p->reply) continue;
    unhook(*p);
    p->reply->abort();
    delete p->reply.data();
  }
  for (auto& [id, p] : pending_)
    if (p->file) p->file->remove();
  pending_.clear();
}

HttpId QtHttp::request(const HttpRequest& req, std::function<void(const HttpResponse&)> done) {
  HttpId id = next_++;
  auto p = std::make_unique<Pending>();
  p->done = std::move(done);

  QUrl url(QString::fromStdString(req.url));
  if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
    deliver(id, failure("invalid address: " + req.url), std::move(p->done));
    return id;
  }
  if (inTheClearElsewhere(url) || plainHttpElsewhere(req.url)) {
    if (onRefusedInTheClear) onRefusedInTheClear(req.url);
    deliver(id, failure(kRefusedInTheClear), std::move(p->done));
    return id;
  }
  if (req.downloadTo) {
    p->file = std::make_unique<QFile>(QString::fromStdString(*req.downloadTo));
    if (!p->file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      deliver(id, failure("cannot write " + *req.downloadTo), std::move(p->done));
      return id;
    }
  }

  QNetworkRequest r(url);
  for (auto& [k, v] : req.headers) r.setRawHeader(QByteArray::fromStdString(k), QByteArray::fromStdString(v));
  r.setTransferTimeout(req.timeoutMs > 0 ? req.timeoutMs : kDefaultTimeoutMs);
  // Our limit counts the unpacked body as it is read. Qt's own guard against
  // packed bodies would end one with an error but never finish the reply.
  if (req.maxBytes > 0) r.setDecompressedSafetyCheckThreshold(-1);

  QNetworkReply* reply;
  if (req.method == "GET" && req.body.empty())
    reply = nam_->get(r);
  else
    reply = nam_->sendCustomRequest(r, QByteArray::fromStdString(req.method), QByteArray::fromStdString(req.body));
  p->reply = reply;
  p->maxBytes = req.maxBytes;
  // Qt's network thread reads no further ahead of us than this, so a body
  // we stop taking stops arriving.
  reply->setReadBufferSize(kReadAheadBytes);
  // No handler for sslErrors: an untrusted certificate fails the request.
  // The body is taken as it arrives, so Qt never holds more than a chunk of it.
  p->hooks = {
      QObject::connect(reply, &QNetworkReply::readyRead, reply,
                       [this, id, reply] {
                         auto it = pending_.find(id);
                         if (it != pending_.end()) takeArrived(id, *it->second, *reply);
                       }),
      QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                       [this, id, reply] {
                         auto it = pending_.find(id);
                         bool ok = false;
                         qlonglong announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
                         if (it != pending_.end() && ok && it->second->maxBytes > 0 && announced > it->second->maxBytes)
                           fail(id, "reply too large");
                       }),
      QObject::connect(reply, &QNetworkReply::finished, reply, [this, id] { finished(id); }),
      // Qt follows a redirect only on the same footing or up to https, and
      // tells us first: plain http to another machine ends the request.
      QObject::connect(reply, &QNetworkReply::redirected, reply,
                       [this, id, reply](const QUrl& to) {
                         if (inTheClearElsewhere(reply->url().resolved(to))) fail(id, "redirect refused");
                       }),
      // A body Qt cannot unpack stops arriving, but the reply only finishes
      // when the server ends it; Qt may be inside a read of ours here.
      QObject::connect(reply, &QNetworkReply::errorOccurred, reply,
                       [this, id, reply] {
                         if (undecodable(*reply))
                           QTimer::singleShot(0, reply, [this, id] { fail(id, "undecodable reply"); });
                       }),
  };
  if (req.deadlineMs > 0) QTimer::singleShot(req.deadlineMs, reply, [this, id] { fail(id, "timed out"); });
  pending_[id] = std::move(p);
  return id;
}

bool QtHttp::takeArrived(HttpId id, Pending& p, QNetworkReply& reply) {
  // A packed body unpacks as it is read: one read of everything could be
  // far larger than the limit, so it is read in pieces up to one byte past it.
  for (;;) {
    qint64 want = kPieceBytes;
    if (p.maxBytes > 0) want = std::min<qint64>(want, p.maxBytes - p.received + 1);
    QByteArray piece = reply.read(want);
    if (piece.isEmpty()) return true;
    if (!take(id, p, piece)) return false;
  }
}

bool QtHttp::take(HttpId id, Pending& p, const QByteArray& chunk) {
  p.received += chunk.size();
  if (p.maxBytes > 0 && p.received > p.maxBytes) {
    fail(id, "reply too large");
    return false;
  }
  if (!p.file)
    p.body.append(chunk.constData(), static_cast<size_t>(chunk.size()));
  else if (!p.writeFailed && p.file->write(chunk) != chunk.size())
    p.writeFailed = true;
  return true;
}

void QtHttp::finished(HttpId id) {
  auto it = pending_.find(id);
  if (it == pending_.end()) return;
  QNetworkReply* reply = it->second->reply.data();
  // The last chunk may still take it past its limit.
  if (reply && reply->isReadable() && !takeArrived(id, *it->second, *reply)) return;
  std::unique_ptr<Pending> p = std::move(it->second);
  pending_.erase(it);
  if (!reply) return;
  reply->deleteLater();

  HttpResponse resp;
  QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  QNetworkReply::NetworkError err = reply->error();
  if (undecodable(*reply)) {
    resp = failure("undecodable reply");
  } else if (!status.isValid() || isNetworkFailure(err)) {
    resp.isError = true;
    resp.errorText = err == QNetworkReply::OperationCanceledError ? "timed out" : reply->errorString().toStdString();
  } else {
    resp.status = status.toInt();
    for (auto& [k, v] : reply->rawHeaderPairs()) resp.headers[k.toLower().toStdString()] = v.toStdString();
    if (p->file && !p->file->flush()) p->writeFailed = true;
    if (!p->file) resp.body = std::move(p->body);
  }
  if (p->file) {
    p->file->close();
    if (p->writeFailed && !resp.isError) resp = failure("cannot write " + p->file->fileName().toStdString());
    if (resp.isError) p->file->remove();
  }
  deliver(id, std::move(resp), std::move(p->done));
}

void QtHttp::deliver(HttpId id, HttpResponse resp, std::function<void(const HttpResponse&)> done) {
  completing_.insert(id);
  std::weak_ptr<QtHttp*> self = self_;
  post_([self, id, resp = std::move(resp), done = std::move(done)] {
    auto alive = self.lock();
    if (!alive || (*alive)->completing_.erase(id) == 0) return;  // cancelled meanwhile
    if (done) done(resp);
  });
}

std::unique_ptr<QtHttp::Pending> QtHttp::drop(HttpId id) {
  auto it = pending_.find(id);
  if (it == pending_.end()) return nullptr;
  std::unique_ptr<Pending> p = std::move(it->second);
  pending_.erase(it);
  if (p->reply) {
    unhook(*p);
    p->reply->abort();
    p->reply->deleteLater();
  }
  if (p->file) {
    p->file->close();
    p->file->remove();
  }
  return p;
}

void QtHttp::unhook(Pending& p) {
  // Only our own handlers: the reply's other connections are how abort()
  // reaches Qt's network thread, which otherwise keeps reading the body.
  for (auto& c : p.hooks) QObject::disconnect(c);
  p.hooks.clear();
}

void QtHttp::fail(HttpId id, const std::string& why) {
  if (auto p = drop(id)) deliver(id, failure(why), std::move(p->done));
}

void QtHttp::cancel(HttpId id) {
  if (completing_.erase(id)) return;
  drop(id);
}

}  // namespace eng::qt
