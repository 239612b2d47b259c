// The event thread while a packed bomb arrives: a body of zeros that unpacks
// a thousandfold, against a reply's size limit, a download's, and none. The
// figure that matters is the longest turn of the event loop while it runs.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <zlib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <thread>

#include "engine/qt/qt_http.hpp"
#include "qt_stage.hpp"

namespace {

// n zero bytes, deflated with a zlib header.
std::string packedZeros(size_t n) {
  z_stream z{};
  deflateInit(&z, 9);
  std::string in(1 << 20, '\0'), out;
  char buf[1 << 16];
  for (size_t left = n; left > 0 || z.avail_in > 0;) {
    if (z.avail_in == 0) {
      size_t take = std::min(left, in.size());
      z.next_in = reinterpret_cast<Bytef*>(in.data());
      z.avail_in = static_cast<uInt>(take);
      left -= take;
    }
    do {
      z.next_out = reinterpret_cast<Bytef*>(buf);
      z.avail_out = sizeof buf;
      deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
      out.append(buf, sizeof buf - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return out;
}

void BM_PackedBombEventThread(benchmark::State& state) {
  bench::ensureQt();
  const std::int64_t limit = state.range(0) << 20;
  const bool download = state.range(1) != 0;
  static const std::string packed = packedZeros(size_t{256} << 20);
  httplib::Server svr;
  svr.Get("/bomb", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Encoding", "deflate");
    res.set_content(packed, "application/octet-stream");
  });
  int port = svr.bind_to_any_port("127.0.0.1");
  std::thread listening([&] { svr.listen_after_bind(); });
  while (!svr.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  std::deque<std::function<void()>> queue;
  eng::qt::QtHttp http([&](std::function<void()> fn) { queue.push_back(std::move(fn)); });
  QTemporaryDir dir;
  double longest = 0, total = 0;
  std::string ending;
  for (auto _ : state) {
    eng::HttpRequest req;
    req.url = "http://127.0.0.1:" + std::to_string(port) + "/bomb";
    req.maxBytes = limit;
    req.deadlineMs = 60000;
    if (download) req.downloadTo = dir.filePath("bomb.part").toStdString();
    std::optional<std::string> got;  // how it ended; the body is not copied
    http.request(req, [&](const eng::HttpResponse& r) {
      got = r.isError ? r.errorText : "body of " + std::to_string(r.body.size());
    });
    QElapsedTimer whole;
    whole.start();
    while (!got && whole.elapsed() < 60000) {
      QElapsedTimer turn;
      turn.start();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      while (!queue.empty()) {
        auto fn = std::move(queue.front());
        queue.pop_front();
        fn();
      }
      longest = std::max(longest, turn.nsecsElapsed() / 1e6);
    }
    total += whole.nsecsElapsed() / 1e6;
    ending = got.value_or("no answer");
  }
  svr.stop();
  listening.join();
  state.counters["longest_turn_ms"] = longest;
  state.counters["request_ms"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
  state.SetLabel(ending);
}
// Limits in MB (0: none), then whether it is a download.
BENCHMARK(BM_PackedBombEventThread)
    ->Args({4, 0})
    ->Args({16, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
