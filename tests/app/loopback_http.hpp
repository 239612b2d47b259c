// A test-only HTTP service that really goes over loopback: each request is
// fetched at once with a blocking client, and its completion is posted to
// the runtime, so it runs on the next frame as a real reply would.
#pragma once

#include <httplib.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/services/services.hpp"

namespace testing_app {

class LoopbackHttp : public eng::Http {
 public:
  explicit LoopbackHttp(eng::Runtime& rt) : rt_(rt) {}

  eng::HttpId request(const eng::HttpRequest& req, std::function<void(const eng::HttpResponse&)> done) override {
    eng::HttpId id = next_++;
    urls.push_back(req.url);
    if (beforeFetch) beforeFetch(req.url);
    eng::HttpResponse r = fetch(req);
    live_.insert(id);
    rt_.post([this, id, r, done] {
      if (live_.erase(id) && done) done(r);
    });
    return id;
  }
  void cancel(eng::HttpId id) override { live_.erase(id); }

  std::vector<std::string> urls;
  std::function<void(const std::string& url)> beforeFetch;

 private:
  static eng::HttpResponse fetch(const eng::HttpRequest& req) {
    eng::HttpResponse out;
    const std::string scheme = "http://";
    if (req.url.rfind(scheme, 0) != 0) {
      out.isError = true;
      out.errorText = "only http on loopback";
      return out;
    }
    size_t slash = req.url.find('/', scheme.size());
    std::string hostPort = req.url.substr(scheme.size(), slash - scheme.size());
    std::string target = slash == std::string::npos ? "/" : req.url.substr(slash);
    size_t colon = hostPort.find(':');
    httplib::Client client(hostPort.substr(0, colon), colon == std::string::npos ? 80 : std::stoi(hostPort.substr(colon + 1)));
    client.set_url_encode(false);  // the address goes exactly as the app built it
    client.set_connection_timeout(0, 500000);
    client.set_read_timeout(req.timeoutMs / 1000, (req.timeoutMs % 1000) * 1000);
    auto res = client.Get(target);
    if (!res) {
      out.isError = true;
      out.errorText = httplib::to_string(res.error());
      return out;
    }
    out.status = res->status;
    out.body = res->body;
    return out;
  }

  eng::Runtime& rt_;
  std::set<eng::HttpId> live_;
  eng::HttpId next_ = 1;
};

}  // namespace testing_app
