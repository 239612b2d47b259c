// The news list coming back from an article: drawn again from the cache of
// every page fetched before, at its scroll position, on the headless
// backend. The cache is read whole; only the rows near the band are built.
// And the news list on the desktop backend with thumbnails that are small
// on the wire and huge in pixels.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>
#include <zlib.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>

#include "shell/app.hpp"
#include "engine/core/scene.hpp"
#include "engine/headless/headless.hpp"
#include "qt_stage.hpp"
#include "shell/sceneNames.hpp"
#include "shell/settings.hpp"
#include "shell/skeleton.hpp"
#include "standin.hpp"

namespace {

void BM_NewsListRestoredFromItsCache(benchmark::State& state) {
  eng::headless::HeadlessOptions o;
  o.device.pixelWidth = 640;
  o.device.pixelHeight = 960;
  eng::headless::Headless h(o);
  app::App a(h.runtime());
  a.start();
  h.advance(2000);
  nlohmann::json rows = nlohmann::json::array();
  for (int i = 0; i < state.range(0); ++i)
    rows.push_back({{"id", std::to_string(i)}, {"title", "A news item of two lines, number " + std::to_string(i)}});
  auto& vars = h.runtime().scenes();
  for (auto _ : state) {
    state.PauseTiming();
    app::gotoScene(app::scene::kHome);
    h.frame();
    vars.setVariable("lastNewsData", rows);
    vars.setVariable("lastNewsPosition", -77.0 * state.range(0) / 2);
    vars.setVariable("newsScene", true);
    state.ResumeTiming();
    app::gotoScene(app::scene::kNews);
    h.frame();
  }
}

BENCHMARK(BM_NewsListRestoredFromItsCache)->Arg(6)->Arg(60)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace

// --- pictures huge in pixels, small on the wire ------------------------------------

namespace {

// A one-colour 8-bit RGB PNG of side x side whose first `rows` rows are
// given (all of them: a whole picture; fewer: a header that promises more).
std::string squarePng(int side, int rows) {
  std::string out("\x89PNG\r\n\x1a\n", 8);
  auto be32 = [](std::string& s, unsigned long v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
  };
  auto chunk = [&](const char* tag, const std::string& data) {
    be32(out, data.size());
    std::string body = std::string(tag, 4) + data;
    out += body;
    be32(out, crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  };
  std::string ihdr;
  be32(ihdr, side);
  be32(ihdr, side);
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);
  chunk("IHDR", ihdr);
  z_stream z{};
  deflateInit(&z, 9);
  std::string row(1 + 3 * static_cast<size_t>(side), '\x60'), packed;
  row[0] = 0;
  std::vector<char> buf(1 << 16);
  for (int y = 0; y < rows; ++y) {
    z.next_in = reinterpret_cast<Bytef*>(row.data());
    z.avail_in = static_cast<uInt>(row.size());
    int flush = y + 1 == rows ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(buf.data());
      z.avail_out = static_cast<uInt>(buf.size());
      deflate(&z, flush);
      packed.append(buf.data(), buf.size() - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  chunk("IDAT", packed);
  chunk("IEND", "");
  return out;
}

double rssMiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024.0) / 1024.0;
}

// The news list's first five thumbnails are pictures of side x side served
// over loopback: the longest turn of the event thread and resident memory
// while they arrive and are shown, and once the list is left for home.
// side 160: the stand-in's ordinary 160 x 120 thumbnails, for reference.
void BM_NewsListPicturesHugeInPixels(benchmark::State& state) {
  bench::ensureQt();
  const int side = static_cast<int>(state.range(0));
  constexpr int kHuge = 5;
  // Past the reader's own allocation limit only the header is crafted: it is
  // never meant to decode.
  std::string picture = side == 160 ? standin::thumbnailPng("ordinary")
                                    : squarePng(side, side * side > 100'000'000 ? 64 : side);

  httplib::Server pictures;
  std::atomic<int> served{0};
  pictures.Get(R"(/huge-(\d+)\.png)", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(picture, "image/png");
    ++served;
  });
  int picturePort = pictures.bind_to_any_port("127.0.0.1");
  std::thread pictureThread([&] { pictures.listen_after_bind(); });

  QTemporaryDir fixtures;
  for (const QString& name : QDir(STANDIN_FIXTURES).entryList({"*.json"}))
    QFile::copy(QString(STANDIN_FIXTURES) + "/" + name, fixtures.path() + "/" + name);
  {
    std::ifstream in(fixtures.path().toStdString() + "/news.json");
    nlohmann::json news = nlohmann::json::parse(in);
    for (int i = 0; i < kHuge; ++i)
      news["news"][i]["images"] = {{"image_intro", "http://127.0.0.1:" + std::to_string(picturePort) + "/huge-" +
                                                      std::to_string(side) + std::to_string(i) + ".png"}};
    std::ofstream(fixtures.path().toStdString() + "/news.json", std::ios::trunc) << news.dump();
  }
  standin::Server server({.fixturesDir = fixtures.path().toStdString(), .checkConstant = app::Settings{}.checkConstant});
  server.start(0);

  double before = 0, left = 0, longest = 0, longestBack = 0, cachedMiB = 0;
  std::atomic<double> peak{0};
  int shown = 0;
  for (auto _ : state) {
    bench::WindowedApp desktop(360, 640, /*simulator=*/false, server.baseUrl());
    auto& backend = desktop.backend;
    backend.advance(2000);  // past the splash, at home
    before = rssMiB();
    peak = before;
    // Sampled apart from the event thread: decodes off it count too.
    std::atomic<bool> sampling{true};
    std::thread sampler([&] {
      while (sampling) {
        peak = std::max(peak.load(), rssMiB());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    // Turns of the event thread (replies, the frame, the paint) for ms of
    // real time once until() holds; the longest in ms.
    auto turns = [&](const std::function<bool()>& until, int afterMs) {
      double most = 0;
      QElapsedTimer clock, after;
      clock.start();
      bool held = false;
      while (clock.elapsed() < 30000) {
        auto t0 = std::chrono::steady_clock::now();
        backend.frames(1);
        most = std::max(most, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (!held && until()) {
          held = true;
          after.start();
        }
        if (held && after.elapsed() >= afterMs) break;
        QThread::msleep(2);
      }
      return most;
    };
    app::gotoScene(app::scene::kNews);
    longest = turns([&] { return served >= kHuge; }, 1500);
    shown = 0;
    eng::forEachObject(backend.runtime().stagePtr(), [&](const eng::ObjectPtr& o) {
      shown += o->kind() == eng::Kind::Image && static_cast<eng::Image&>(*o).path.rfind("imageCache/huge-", 0) == 0;
    });
    cachedMiB = backend.renderer().cachedBytes() / 1048576.0;
    app::gotoScene(app::scene::kHome);
    turns([] { return true; }, 1500);
    app::gotoScene(app::scene::kNews);  // again, from the cached files
    longestBack = turns([] { return true; }, 1500);
    app::gotoScene(app::scene::kHome);
    turns([] { return true; }, 1500);
    left = rssMiB();
    sampling = false;
    sampler.join();
  }
  pictures.stop();
  pictureThread.join();
  state.counters["file_KiB"] = picture.size() / 1024.0;
  state.counters["longest_turn_ms"] = longest;
  state.counters["longest_turn_again_ms"] = longestBack;
  state.counters["rss_before_MiB"] = before;
  state.counters["rss_peak_MiB"] = peak.load();
  state.counters["rss_left_MiB"] = left;
  state.counters["rss_kept_MiB"] = left - before;
  state.counters["thumbnails_shown"] = shown;
  state.counters["pictures_cached_MiB"] = cachedMiB;
}
BENCHMARK(BM_NewsListPicturesHugeInPixels)
    ->Arg(160)
    ->Arg(3000)
    ->Arg(5790)
    ->Arg(20000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
