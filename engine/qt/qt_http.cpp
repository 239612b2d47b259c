#include "engine/qt/qt_http.hpp"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <zlib.h>

#include "engine/services/netpolicy.hpp"

namespace eng::qt {

namespace {

constexpr int kDefaultTimeoutMs = 30000;
constexpr qint64 kReadAheadBytes = 256 << 10;
constexpr qint64 kPieceBytes = 64 << 10;
// What one turn of the event loop unpacks and takes of a body at most (a
// millisecond or so); the rest waits for the next turn.
constexpr qint64 kSliceBytes = 1 << 20;

// Network-level failures: no usable answer came. Other reply errors are
// HTTP statuses (404, 500, ...) whose answer the caller gets as a reply.
bool isNetworkFailure(QNetworkReply::NetworkError e) {
  int code = static_cast<int>(e);
  return (code >= 1 && code <= 199) || (code >= 301 && code <= 399);
}


// The service speaks only these: another scheme (file, ftp, data, ...) would
// read this machine's files or reach what the app never talks to.
bool webScheme(const QUrl& url) {
  return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// Plain http only to this machine's own addresses, as Qt reads the address
// and as the app's own check does.
bool inTheClearElsewhere(const QUrl& url) {
  return (url.scheme() == QLatin1String("http") && !isLoopbackHost(url.host().toStdString())) ||
         plainHttpElsewhere(url.toString().toStdString());
}

// Whether a packed body starts with a zlib header (which "deflate" is meant
// to have, though some servers send the stream bare).
bool zlibHeader(const QByteArray& in) {
  if (in.size() < 2) return true;
  auto b0 = static_cast<unsigned char>(in[0]), b1 = static_cast<unsigned char>(in[1]);
  return (b0 & 0x0F) == Z_DEFLATED && ((b0 << 8) | b1) % 31 == 0;
}

HttpResponse failure(const std::string& text) {
  HttpResponse r;
  r.isError = true;
  r.errorText = text;
  return r;
}

}  // namespace

// Unpacking is ours, not Qt's: Qt unpacks all that has arrived at once on
// the event thread, however far it expands, where this goes a piece at a time.
class QtHttp::Unpacker {
 public:
  explicit Unpacker(bool gzip) : gzip_(gzip) {}
  ~Unpacker() {
    if (started_) inflateEnd(&z_);
  }
  Unpacker(const Unpacker&) = delete;
  Unpacker& operator=(const Unpacker&) = delete;

  // Unpacks in from `at` (moved past what it used) into out, at most max
  // bytes. False when in is not a packed stream. What follows the stream's
  // end is ignored.
  bool next(const QByteArray& in, qsizetype& at, QByteArray& out, qint64 max) {
    out.clear();
    if (ended_) {
      at = in.size();
      return true;
    }
    if (!started_) {
      if (inflateInit2(&z_, gzip_ ? 16 + MAX_WBITS : zlibHeader(in.mid(at)) ? MAX_WBITS : -MAX_WBITS) != Z_OK)
        return false;
      started_ = true;
    }
    out.resize(static_cast<qsizetype>(max));
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData() + at));
    z_.avail_in = static_cast<uInt>(in.size() - at);
    z_.next_out = reinterpret_cast<Bytef*>(out.data());
    z_.avail_out = static_cast<uInt>(max);
    int rc = inflate(&z_, Z_NO_FLUSH);
    at = in.size() - static_cast<qsizetype>(z_.avail_in);
    out.resize(static_cast<qsizetype>(max - z_.avail_out));
    if (rc == Z_STREAM_END) {
      ended_ = true;
      at = in.size();
    }
    return rc == Z_OK || rc == Z_STREAM_END || rc == Z_BUF_ERROR;
  }

 private:
  bool gzip_, started_ = false, ended_ = false;
  z_stream z_{};
};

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
  if (url.isValid() && !url.scheme().isEmpty() && !webScheme(url)) {
    deliver(id, failure(kRefusedScheme), std::move(p->done));
    return id;
  }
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
  // Asked for by us, a packed body reaches us packed (Qt unpacks only what
  // it asked for itself), and we unpack it; one the caller asked for is the
  // caller's.
  p->unpacks = !r.hasRawHeader("Accept-Encoding");
  if (p->unpacks) r.setRawHeader("Accept-Encoding", "gzip, deflate");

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
                       [this, id] {
                         auto it = pending_.find(id);
                         if (it != pending_.end() && !it->second->pumpQueued) pump(id);
                       }),
      QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this, id] { metaData(id); }),
      QObject::connect(reply, &QNetworkReply::finished, reply,
                       [this, id] {
                         auto it = pending_.find(id);
                         if (it == pending_.end()) return;
                         it->second->ended = true;
                         if (!it->second->pumpQueued) pump(id);
                       }),
      // Qt follows a redirect only on the same footing or up to https, and
      // tells us first: plain http to another machine, or another scheme,
      // ends the request. Qt has queued the next request on the reply by
      // then; it is taken back, as an abort alone now and then lets it out.
      QObject::connect(reply, &QNetworkReply::redirected, reply,
                       [this, id, reply](const QUrl& to) {
                         QUrl next = reply->url().resolved(to);
                         if (webScheme(next) && !inTheClearElsewhere(next)) return;
                         QCoreApplication::removePostedEvents(reply, QEvent::MetaCall);
                         fail(id, "redirect refused");
                       }),
  };
  if (req.deadlineMs > 0) {
    // A timer of the reply's own, gone with it: Qt's one-shot timer with a
    // receiver would outlive a finished request until the deadline.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [this, id] { fail(id, "timed out"); });
    deadline->start(req.deadlineMs);
  }
  pending_[id] = std::move(p);
  return id;
}

void QtHttp::metaData(HttpId id) {
  auto it = pending_.find(id);
  if (it == pending_.end() || !it->second->reply) return;
  Pending& p = *it->second;
  QNetworkReply& reply = *p.reply;
  bool ok = false;
  qlonglong announced = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
  if (ok && p.maxBytes > 0 && announced > p.maxBytes) return fail(id, "reply too large");
  if (!p.unpacks || p.received > 0) return;
  // Headers again (after a redirect): only the last reply's count.
  QByteArray packing = reply.rawHeader("Content-Encoding").trimmed().toLower();
  p.unpack.reset();
  if (packing == "gzip" || packing == "x-gzip")
    p.unpack = std::make_unique<Unpacker>(true);
  else if (packing == "deflate")
    p.unpack = std::make_unique<Unpacker>(false);
  else if (!packing.isEmpty() && packing != "identity")
    fail(id, "undecodable reply");  // a packing we never asked for
}

void QtHttp::pump(HttpId id) {
  auto it = pending_.find(id);
  if (it == pending_.end()) return;
  Pending& p = *it->second;
  p.pumpQueued = false;
  QNetworkReply* reply = p.reply.data();
  if (!reply) return;
  // A packed body can expand a thousandfold, so it is read and unpacked in
  // pieces, one slice a turn, each piece up to one byte past the limit.
  qint64 budget = kSliceBytes;
  for (;;) {
    qint64 piece = kPieceBytes;
    if (p.maxBytes > 0) piece = std::min<qint64>(piece, p.maxBytes - p.received + 1);
    QByteArray got;
    if (p.unpack && p.packedAt < p.packed.size()) {
      qsizetype before = p.packedAt;
      if (!p.unpack->next(p.packed, p.packedAt, got, piece)) return fail(id, "undecodable reply");
      budget -= p.packedAt - before;
    } else {
      got = reply->isReadable() ? reply->read(p.unpack ? kPieceBytes : piece) : QByteArray();
      if (got.isEmpty()) break;
      if (p.unpack) {
        p.packed = std::move(got);
        p.packedAt = 0;
        continue;
      }
    }
    budget -= got.size();
    if (!got.isEmpty() && !take(id, p, got)) return;
    if (budget <= 0) {
      p.pumpQueued = true;
      QTimer::singleShot(0, reply, [this, id] { pump(id); });
      return;
    }
  }
  if (p.ended) finished(id);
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
  std::unique_ptr<Pending> p = std::move(it->second);
  pending_.erase(it);
  if (!reply) return;
  reply->deleteLater();

  HttpResponse resp;
  QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  QNetworkReply::NetworkError err = reply->error();
  if (!status.isValid() || isNetworkFailure(err)) {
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
