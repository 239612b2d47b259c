// The Qt HTTP service against a real server on loopback.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QNetworkProxyFactory>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/qt/qt_http.hpp"
#include "engine/services/netpolicy.hpp"

namespace {

using eng::HttpRequest;
using eng::HttpResponse;

// Some 3 MB of text that packs well but not to nothing.
const std::string& packedText() {
  static const std::string text = [] {
    std::string t;
    for (unsigned i = 0; t.size() < (3u << 20); ++i) t += "row " + std::to_string(i * 7919u % 100003u) + ";\n";
    return t;
  }();
  return text;
}

// text deflated with windowBits as zlib takes them: gzip, zlib or bare.
std::string pack(const std::string& text, int windowBits) {
  z_stream z{};
  deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, text.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

class LoopbackServer {
 public:
  // With a certificate and key it speaks https.
  LoopbackServer(const std::string& cert = "", const std::string& key = "")
      : svr_(cert.empty() ? std::make_unique<httplib::Server>()
                          : std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str())),
        scheme_(cert.empty() ? "http" : "https") {
    svr_->Get("/answer", [this](const httplib::Request& req, httplib::Response& res) {
      ++answered_;
      lastHeader_ = req.get_header_value("X-Probe");
      res.set_content("hello", "text/plain");
    });
    svr_->Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("nope", "text/plain");
    });
    svr_->Get("/image", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(100000, 'x'), "image/png");
    });
    svr_->Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      ++slowStarted_;
      std::unique_lock<std::mutex> lock(m_);
      cv_.wait_for(lock, std::chrono::seconds(10), [this] { return released_.load(); });
      res.set_content("late", "text/plain");
    });
    // Hostile answers: far more than any limit, announced or not, and a trickle.
    auto stream = [this](size_t, httplib::DataSink& sink) {
      static const std::string chunk(64 * 1024, ' ');
      return !released_ && sink.write(chunk.data(), chunk.size());
    };
    svr_->Get("/huge", [stream](const httplib::Request&, httplib::Response& res) {
      // Not a text type, so the server sends it uncompressed with its length.
      res.set_content_provider(size_t{500} << 20, "application/octet-stream",
                               [stream](size_t off, size_t, httplib::DataSink& sink) { return stream(off, sink); });
    });
    svr_->Get("/announced", [stream](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(size_t{100} << 30, "application/octet-stream",
                               [stream](size_t off, size_t, httplib::DataSink& sink) { return stream(off, sink); });
    });
    svr_->Get("/endless", [stream](const httplib::Request&, httplib::Response& res) {
      // Compressed on the wire: the limit counts what it unpacks to.
      res.set_chunked_content_provider("application/json", stream);
    });
    svr_->Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
      // Uncompressed, so each byte goes out at once.
      res.set_chunked_content_provider("application/octet-stream", [this](size_t sent, httplib::DataSink& sink) {
        // One byte a tenth of a second, for ten seconds at most.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return !released_ && sent < 100 && sink.write("[", 1);
      });
    });
    svr_->Get("/bomb", [](const httplib::Request&, httplib::Response& res) {
      // 32 MB packed into some 32 KB and sent at once: Qt unpacks all that
      // arrives to count it, before a byte of it is read.
      static const QByteArray packed = qCompress(QByteArray(32 << 20, ' ')).mid(4);  // without the length prefix
      res.set_header("Content-Encoding", "deflate");
      res.set_content(packed.constData(), static_cast<size_t>(packed.size()), "application/octet-stream");
    });
    svr_->Get("/packed", [](const httplib::Request& req, httplib::Response& res) {
      // The same text in each packing a server may use for it.
      std::string as = req.get_param_value("as");
      res.set_header("Content-Encoding", as == "gzip" ? "gzip" : "deflate");
      std::string packed = pack(packedText(), as == "gzip" ? 16 + MAX_WBITS : as == "bare" ? -MAX_WBITS : MAX_WBITS);
      res.set_content(packed, "application/octet-stream");
    });
    svr_->Get("/garbled", [this](const httplib::Request&, httplib::Response& res) {
      // Claims to be packed but is not: nothing of it can be unpacked.
      res.set_header("Content-Encoding", "gzip");
      res.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
        static const std::string chunk(16 * 1024, '\x07');  // an invalid block, however read
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !released_ && sink.write(chunk.data(), chunk.size());
      });
    });
    svr_->Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    svr_->Get("/to", [](const httplib::Request& req, httplib::Response& res) {
      res.set_redirect(req.get_param_value("url"));
    });
    svr_->set_logger([this](const httplib::Request& req, const httplib::Response&) {
      ++requests_;
      if (req.get_header_value("Host") != "127.0.0.1:" + std::to_string(port_)) ++elsewhere_;
    });
    port_ = svr_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { svr_->listen_after_bind(); });
    // stop() is lost if it runs before the listen loop has started.
    while (!svr_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    {
      std::lock_guard<std::mutex> lock(m_);
      released_ = true;
    }
    cv_.notify_all();
    svr_->stop();
    thread_.join();
  }
  std::string url(const std::string& path) const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::string lastHeader() const { return lastHeader_; }
  int slowStarted() const { return slowStarted_; }
  int answered() const { return answered_; }
  int requests() const { return requests_; }  // of any path, answered or not
  int elsewhere() const { return elsewhere_; }  // meant for another host, through this one as a proxy
  int port() const { return port_; }

 private:
  std::unique_ptr<httplib::Server> svr_;
  std::string scheme_;
  int port_ = 0;
  std::thread thread_;
  std::mutex m_;
  std::condition_variable cv_;
  std::atomic<bool> released_{false};
  std::string lastHeader_;
  std::atomic<int> slowStarted_{0}, answered_{0}, requests_{0}, elsewhere_{0};
};

// A self-signed certificate for 127.0.0.1 and its key, as PEM files.
bool writeSelfSigned(const std::string& certPath, const std::string& keyPath) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  bool ok = key && cert;
  if (ok) {
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(cert, name);
    ok = X509_sign(cert, key, EVP_sha256()) > 0;
  }
  FILE* c = ok ? std::fopen(certPath.c_str(), "w") : nullptr;
  FILE* k = ok ? std::fopen(keyPath.c_str(), "w") : nullptr;
  ok = c && k && PEM_write_X509(c, cert) && PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
  if (c) std::fclose(c);
  if (k) std::fclose(k);
  X509_free(cert);
  EVP_PKEY_free(key);
  return ok;
}

// A certificate authority made for one test, and server certificates it
// signs, as PEM files in a folder.
class TestAuthority {
 public:
  explicit TestAuthority(const std::string& dir) : dir_(dir), key_(EVP_EC_gen("P-256")) {
    ca_ = make(key_, "OSKRA test authority", nullptr, nullptr, -60, 86400);
    add(ca_, ca_, NID_basic_constraints, "critical,CA:TRUE");
    add(ca_, ca_, NID_key_usage, "critical,keyCertSign,cRLSign");
    X509_sign(ca_, key_, EVP_sha256());
    write(ca_, nullptr, caPath(), "");
  }
  ~TestAuthority() {
    X509_free(ca_);
    EVP_PKEY_free(key_);
  }
  std::string caPath() const { return dir_ + "/ca.pem"; }
  // A server certificate for the alternative name ("IP:127.0.0.1"), valid
  // from..to seconds from now. Returns the certificate's and key's paths.
  std::pair<std::string, std::string> issue(const std::string& file, const std::string& altName, long from, long to) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = make(key, "server", ca_, key_, from, to);
    add(ca_, cert, NID_subject_alt_name, altName.c_str());
    X509_sign(cert, key_, EVP_sha256());
    std::string c = dir_ + "/" + file + ".pem", k = dir_ + "/" + file + ".key";
    write(cert, key, c, k);
    X509_free(cert);
    EVP_PKEY_free(key);
    return {c, k};
  }

 private:
  static X509* make(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY*, long from, long to) {
    static long serial = 1;
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), ++serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), from);
    X509_gmtime_adj(X509_getm_notAfter(cert), to);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    return cert;
  }
  static void add(X509* issuer, X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
  }
  static void write(X509* cert, EVP_PKEY* key, const std::string& certPath, const std::string& keyPath) {
    FILE* c = std::fopen(certPath.c_str(), "w");
    PEM_write_X509(c, cert);
    std::fclose(c);
    if (!key) return;
    FILE* k = std::fopen(keyPath.c_str(), "w");
    PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(k);
  }
  std::string dir_;
  EVP_PKEY* key_;
  X509* ca_ = nullptr;
};

// The authority trusted by every request made while this lives.
struct Trusting {
  QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
  explicit Trusting(const std::string& caPath) {
    QSslConfiguration c = saved;
    c.addCaCertificates(QString::fromStdString(caPath));
    QSslConfiguration::setDefaultConfiguration(c);
  }
  ~Trusting() { QSslConfiguration::setDefaultConfiguration(saved); }
};

long peakMemoryMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

// A loopback port that nothing listens on.
int closedPort() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return ntohs(a.sin_port);
}

// The service with its own event-thread queue, as the runtime would run it.
struct HttpRig {
  std::deque<std::function<void()>> queue;
  eng::qt::QtHttp http{[this](std::function<void()> fn) { queue.push_back(std::move(fn)); }};

  void runQueue() {
    while (!queue.empty()) {
      auto fn = std::move(queue.front());
      queue.pop_front();
      fn();
    }
  }
  // Qt's events and the queue until the condition holds or the time is up.
  bool pumpUntil(const std::function<bool()>& cond, int ms = 5000, bool run = true) {
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      if (run) runQueue();
    }
    return cond();
  }
  std::optional<HttpResponse> get(const HttpRequest& req, int ms = 5000) {
    std::optional<HttpResponse> got;
    http.request(req, [&](const HttpResponse& r) { got = r; });
    EXPECT_FALSE(got) << "a completion ran inside request()";
    pumpUntil([&] { return got.has_value(); }, ms);
    return got;
  }
};

HttpRequest get(const std::string& url) {
  HttpRequest r;
  r.url = url;
  return r;
}

}  // namespace

TEST(QtHttp, AnswersErrorStatusesAndDownloadsIntoAFile) {
  LoopbackServer server;
  HttpRig rig;
  auto req = get(server.url("/answer"));
  req.headers["X-Probe"] = "sent";
  auto ok = rig.get(req);
  ASSERT_TRUE(ok);
  EXPECT_FALSE(ok->isError);
  EXPECT_EQ(ok->status, 200);
  EXPECT_EQ(ok->body, "hello");
  EXPECT_EQ(ok->headers["content-type"], "text/plain");
  EXPECT_EQ(server.lastHeader(), "sent");

  auto missing = rig.get(get(server.url("/missing")));
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->isError);  // an answer, with its status
  EXPECT_EQ(missing->status, 404);
  EXPECT_EQ(missing->body, "nope");

  QTemporaryDir dir;
  std::string target = dir.filePath("part.tmp").toStdString();
  auto dl = get(server.url("/image"));
  dl.downloadTo = target;
  auto file = rig.get(dl);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->status, 200);
  EXPECT_TRUE(file->body.empty());
  std::ifstream in(target, std::ios::binary);
  std::string written((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(written, std::string(100000, 'x'));
  EXPECT_EQ(rig.http.openCount(), 0u);
}

TEST(QtHttp, APackedBodyArrivesUnpackedWhateverItsPacking) {
  const std::string& text = packedText();
  LoopbackServer server;
  HttpRig rig;
  QTemporaryDir dir;
  for (const char* as : {"gzip", "zlib", "bare"}) {
    for (bool download : {false, true}) {
      auto req = get(server.url(std::string("/packed?as=") + as));
      std::string target = dir.filePath("packed.part").toStdString();
      if (download) req.downloadTo = target;
      auto r = rig.get(req);
      ASSERT_TRUE(r) << as;
      ASSERT_FALSE(r->isError) << as << ": " << r->errorText;
      std::string body = r->body;
      if (download) {
        std::ifstream in(target, std::ios::binary);
        body.assign(std::istreambuf_iterator<char>(in), {});
      }
      EXPECT_EQ(body.size(), text.size()) << as;
      EXPECT_TRUE(body == text) << as;
    }
  }
}

TEST(QtHttp, RefusedConnectionAndBadAddressesAreNetworkErrors) {
  HttpRig rig;
  QTemporaryDir dir;
  auto req = get("http://127.0.0.1:" + std::to_string(closedPort()) + "/x");
  req.downloadTo = dir.filePath("never.tmp").toStdString();
  auto refused = rig.get(req);
  ASSERT_TRUE(refused);
  EXPECT_TRUE(refused->isError);
  EXPECT_FALSE(refused->errorText.empty());
  EXPECT_FALSE(QFile::exists(dir.filePath("never.tmp")));  // no partial file is left

  auto bad = rig.get(get("not an address"));
  ASSERT_TRUE(bad);
  EXPECT_TRUE(bad->isError);
}

TEST(QtHttp, TransferTimeLimitEndsASlowRequestAsNoReply) {
  LoopbackServer server;
  HttpRig rig;
  auto req = get(server.url("/slow"));
  req.timeoutMs = 300;
  QElapsedTimer t;
  t.start();
  auto r = rig.get(req);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->isError);
  EXPECT_EQ(r->errorText, "timed out");
  EXPECT_LT(t.elapsed(), 3000);
}

TEST(QtHttp, CancelledRequestsNeverComplete) {
  LoopbackServer server;
  HttpRig rig;
  // On the wire.
  bool slowDone = false;
  auto slow = rig.http.request(get(server.url("/slow")), [&](const HttpResponse&) { slowDone = true; });
  rig.pumpUntil([&] { return server.slowStarted() > 0; });
  rig.http.cancel(slow);
  // Answered, with its completion still queued for the event thread.
  bool answeredDone = false;
  auto answered = rig.http.request(get(server.url("/answer")), [&](const HttpResponse&) { answeredDone = true; });
  ASSERT_TRUE(rig.pumpUntil([&] { return !rig.queue.empty(); }, 5000, false));
  rig.http.cancel(answered);
  rig.http.cancel(answered);  // twice, and unknown ids, are ignored
  rig.http.cancel(9999);
  // Completions run in order: once a later request's has run, a cancelled one would have too.
  ASSERT_TRUE(rig.get(get(server.url("/answer"))));
  EXPECT_FALSE(slowDone);
  EXPECT_FALSE(answeredDone);
  EXPECT_EQ(rig.http.openCount(), 0u);
}

// A request's deadline goes with the request: a timer waiting out the
// deadline of every request already done would pile up while the app runs.
TEST(QtHttp, ADoneRequestLeavesNoTimerWaitingForItsDeadline) {
  LoopbackServer server;
  HttpRig rig;
  auto* timers = QAbstractEventDispatcher::instance();  // Qt's one-shot timers stand here
  auto settle = [&] {
    rig.pumpUntil([] { return false; }, 50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return timers->children().size();
  };
  ASSERT_TRUE(rig.get(get(server.url("/answer"))));
  const auto before = settle();
  for (const char* path : {"/answer", "/missing", "/slow"}) {
    auto req = get(server.url(path));
    req.deadlineMs = 60000;
    if (std::string(path) == "/slow") {
      auto id = rig.http.request(req, [](const HttpResponse&) {});
      rig.pumpUntil([&] { return server.slowStarted() > 0; });
      rig.http.cancel(id);
    } else {
      ASSERT_TRUE(rig.get(req)) << path;
    }
  }
  EXPECT_EQ(settle(), before);
  EXPECT_EQ(rig.http.openCount(), 0u);
}

TEST(QtHttp, AnUntrustedCertificateFailsTheRequest) {
  QTemporaryDir dir;
  std::string cert = dir.filePath("cert.pem").toStdString(), key = dir.filePath("key.pem").toStdString();
  ASSERT_TRUE(writeSelfSigned(cert, key));
  LoopbackServer server(cert, key);
  HttpRig rig;
  auto r = rig.get(get(server.url("/answer")));
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->isError);
  EXPECT_TRUE(r->body.empty());
  EXPECT_EQ(server.lastHeader(), "");  // the request itself never went out
  EXPECT_NE(r->errorText.find("SSL"), std::string::npos) << r->errorText;  // refused by the handshake
}

TEST(QtHttp, ASizeLimitEndsAnOversizedReplyAsItArrivesAndWritesNothingPastIt) {
  LoopbackServer server;
  HttpRig rig;
  QTemporaryDir dir;
  long before = peakMemoryMb();
  const std::int64_t limit = 4 << 20;
  for (const char* path : {"/huge", "/announced", "/endless", "/bomb"}) {
    for (bool download : {false, true}) {
      auto req = get(server.url(path));
      req.maxBytes = limit;
      std::string target = dir.filePath(QString("part-%1").arg(path + 1)).toStdString();
      if (download) req.downloadTo = target;
      QElapsedTimer t;
      t.start();
      std::optional<HttpResponse> r;
      qint64 largestFile = 0;
      rig.http.request(req, [&](const HttpResponse& got) { r = got; });
      rig.pumpUntil(
          [&] {
            largestFile = std::max(largestFile, QFileInfo(QString::fromStdString(target)).size());
            return r.has_value();
          },
          20000);
      ASSERT_TRUE(r) << path;
      EXPECT_LE(largestFile, limit) << path << ": nothing written past the limit";
      EXPECT_TRUE(r->isError) << path;
      EXPECT_EQ(r->errorText, "reply too large") << path;
      EXPECT_TRUE(r->body.empty());
      EXPECT_FALSE(QFile::exists(QString::fromStdString(target))) << path << " leaves no partial file";
      EXPECT_LT(t.elapsed(), 10000) << path;
    }
  }
  // Far below the 500 MB a whole body would take; the sanitizer build's
  // quarantine of freed memory alone accounts for up to 256 MB.
  EXPECT_LT(peakMemoryMb() - before, 400) << "the body is never held whole";
  // Exactly at the limit is still a reply; the next request works.
  auto at = get(server.url("/image"));
  at.maxBytes = 100000;
  auto ok = rig.get(at);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->status, 200);
  EXPECT_EQ(ok->body.size(), 100000u);
  at.maxBytes = 99999;
  EXPECT_TRUE(rig.get(at)->isError);
  EXPECT_EQ(rig.http.openCount(), 0u);
}

TEST(QtHttp, AnEndlessBodyEndsByItsDeadlineOrAsSoonAsItCannotBeUnpacked) {
  LoopbackServer server;
  HttpRig rig;
  QTemporaryDir dir;
  struct Case {
    const char* path;
    int idleMs, deadlineMs;  // 0: the defaults, far past this test's waits
    const char* error;
    qint64 atLeastMs, belowMs;
  } cases[] = {
      // A byte comes every 100 ms, so it is never idle for 400 ms.
      {"/trickle", 400, 1000, "timed out", 900, 4000},
      // Only giving up on it ends a body that never ends this soon.
      {"/garbled", 0, 0, "undecodable reply", 0, 3000},
  };
  for (const auto& c : cases) {
    for (bool download : {false, true}) {
      auto req = get(server.url(c.path));
      if (c.idleMs) req.timeoutMs = c.idleMs;
      if (c.deadlineMs) req.deadlineMs = c.deadlineMs;
      std::string target = dir.filePath("endless.part").toStdString();
      if (download) req.downloadTo = target;
      QElapsedTimer t;
      t.start();
      auto r = rig.get(req, 8000);
      ASSERT_TRUE(r) << c.path;
      EXPECT_TRUE(r->isError);
      EXPECT_EQ(r->errorText, c.error);
      EXPECT_GE(t.elapsed(), c.atLeastMs) << c.path;
      EXPECT_LT(t.elapsed(), c.belowMs) << c.path;
      EXPECT_FALSE(QFile::exists(QString::fromStdString(target))) << c.path;
    }
  }
  auto next = rig.get(get(server.url("/answer")));
  ASSERT_TRUE(next);
  EXPECT_EQ(next->body, "hello");
  EXPECT_EQ(rig.http.openCount(), 0u);
}

TEST(QtHttp, PlainHttpGoesOnlyToThisMachineNotEvenByARedirect) {
  LoopbackServer server;
  // Every other host is reached through this loopback server as its proxy,
  // so a request that got out would arrive here, and nowhere else.
  struct ToTheServer : QNetworkProxyFactory {
    int port;
    explicit ToTheServer(int p) : port(p) {}
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& q) override {
      if (eng::isLoopbackHost(q.peerHostName().toStdString())) return {QNetworkProxy::NoProxy};
      return {QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", static_cast<quint16>(port))};
    }
  };
  QNetworkProxyFactory::setApplicationProxyFactory(new ToTheServer(server.port()));
  HttpRig rig;
  std::vector<std::string> refused;
  rig.http.onRefusedInTheClear = [&](const std::string& url) { refused.push_back(url); };
  for (const char* url : {"http://app.oskra.example/answer", "HTTP://App.Oskra.Example:80/answer"}) {
    auto r = rig.get(get(url));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isError);
    EXPECT_EQ(r->errorText, eng::Http::kRefusedInTheClear);
  }
  EXPECT_EQ(refused.size(), 2u);
  EXPECT_EQ(server.requests(), 0) << "nothing went out";
  auto away = rig.get(get(server.url("/to?url=http://app.oskra.example/answer")));
  ASSERT_TRUE(away);
  EXPECT_EQ(away->errorText, "redirect refused");
  auto here = rig.get(get(server.url("/to?url=" + server.url("/answer"))));
  ASSERT_TRUE(here);
  EXPECT_EQ(here->body, "hello") << "plain http on this machine, redirects too";
  // The server counts a request once its answer is out, so the count can lag the reply.
  EXPECT_TRUE(rig.pumpUntil([&] { return server.requests() >= 3; }, 30000)) << "waited for the three requests";
  // Not the total: Qt now and then sends a request here again on a kept-alive connection.
  EXPECT_EQ(server.elsewhere(), 0) << "nothing through the proxy";
  QNetworkProxyFactory::setApplicationProxyFactory(nullptr);
}

TEST(QtHttp, OnlyHttpAndHttpsAreFetchedNotEvenByARedirect) {
  LoopbackServer server;
  QTemporaryDir dir;
  const std::string secret = dir.filePath("secret.txt").toStdString();
  std::ofstream(secret) << "private";
  const std::string port = std::to_string(server.port());
  HttpRig rig;
  int refusedInTheClear = 0;
  rig.http.onRefusedInTheClear = [&](const std::string&) { ++refusedInTheClear; };
  for (const std::string& url : std::vector<std::string>{"file://localhost" + secret, "file://" + secret, "FILE://LOCALHOST" + secret,
                                 "ftp://127.0.0.1:" + port + "/answer", "ws://127.0.0.1:" + port + "/answer",
                                 "gopher://127.0.0.1:" + port + "/answer", "data:text/plain,private",
                                 "qrc:/private",
                                 "made-up://127.0.0.1:" + port + "/answer"}) {
    for (bool download : {false, true}) {
      auto req = get(url);
      const std::string target = dir.filePath("got.part").toStdString();
      if (download) req.downloadTo = target;
      auto r = rig.get(req);
      ASSERT_TRUE(r) << url;
      EXPECT_TRUE(r->isError) << url;
      EXPECT_EQ(r->errorText, eng::Http::kRefusedScheme) << url;
      EXPECT_TRUE(r->body.empty()) << url;
      EXPECT_FALSE(QFile::exists(QString::fromStdString(target))) << url << ": nothing written";
    }
  }
  for (const std::string& to : std::vector<std::string>{"file://localhost" + secret, "file://" + secret}) {
    auto r = rig.get(get(server.url("/to?url=" + to)));
    ASSERT_TRUE(r) << to;
    EXPECT_TRUE(r->isError) << to;
    EXPECT_EQ(r->body.find("private"), std::string::npos) << to;
  }
  EXPECT_EQ(refusedInTheClear, 0) << "not a plain-http refusal";
  EXPECT_TRUE(rig.pumpUntil([&] { return server.requests() >= 2; }, 30000)) << "waited for the two redirects";
  EXPECT_EQ(server.answered(), 0) << "no other scheme reached the server";
  auto ok = rig.get(get(server.url("/answer")));
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->body, "hello");
}

TEST(QtHttp, CertificatesAreCheckedForNameAndDateAndRedirectsStaySafe) {
  QTemporaryDir dir;
  TestAuthority authority(dir.path().toStdString());
  Trusting trust(authority.caPath());
  LoopbackServer plain;
  struct Case {
    const char* what;
    std::string altName;
    long from, to;
    bool ok;
  } cases[] = {
      {"trusted", "IP:127.0.0.1", -60, 3600, true},
      {"another host's name", "DNS:other.example", -60, 3600, false},
      {"expired", "IP:127.0.0.1", -7200, -3600, false},
      {"not yet valid", "IP:127.0.0.1", 3600, 7200, false},
  };
  for (auto& c : cases) {
    auto [cert, key] = authority.issue(c.what[0] == 't' ? "good" : "bad", c.altName, c.from, c.to);
    LoopbackServer server(cert, key);
    HttpRig rig;
    auto r = rig.get(get(server.url("/answer")));
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(!r->isError, c.ok) << c.what << ": " << r->errorText;
    EXPECT_EQ(r->body, c.ok ? "hello" : "") << c.what;
    if (!c.ok) continue;
    // From this trusted server: never down to plain http, and no endless loop.
    auto down = rig.get(get(server.url("/to?url=" + plain.url("/answer"))));
    ASSERT_TRUE(down);
    EXPECT_TRUE(down->isError);
    EXPECT_EQ(plain.answered(), 0) << "the plain server was never asked";
    auto up = rig.get(get(server.url("/to?url=" + server.url("/answer"))));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->body, "hello") << "a redirect on the same footing is followed";
    QElapsedTimer t;
    t.start();
    auto loop = rig.get(get(server.url("/loop")));
    ASSERT_TRUE(loop);
    EXPECT_TRUE(loop->isError);
    EXPECT_LT(t.elapsed(), 5000);
  }
}
