// A web view's page load after another view's page has been shown and
// left: after a plain page, and after a page whose script floods the console.
// The second should take the first's time; the page left should cost nothing.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <string>

#include "engine/core/webview.hpp"
#include "engine/qt/backend.hpp"
#include "engine/qt/window.hpp"
#include "qt_stage.hpp"

namespace {

void write(const QTemporaryDir& docs, const char* name, const char* text) {
  QFile f(docs.filePath(name));
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text);
}

// Runs frames until done or ms have passed; false if they have.
bool frames(eng::qt::QtBackend& backend, int ms, const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    backend.frames(1);
    QThread::usleep(500);
  }
  return true;
}

void plainPageAfter(benchmark::State& state, const char* first) {
  bench::ensureQt();
  QTemporaryDir docs;
  eng::qt::QtBackend backend(bench::qtOptions(docs, 272, 408));
  eng::qt::StageWindow window(backend);
  window.resize(272, 408);
  window.show();
  write(docs, "first.html", first);
  write(docs, "plain.html", "<!DOCTYPE html><p>plain</p>");
  int loads = 0;
  auto show = [&](const char* file) {
    auto view = eng::WebView::make(&backend.runtime().stage(), 136, 204, 272, 300, {.fileAccess = true});
    view->listener = [&loads](const eng::WebViewEvent& e) { loads += e.kind == "loaded"; };
    view->request(file);
    return view;
  };
  double ms = 0;
  bool loaded = false;
  for (auto _ : state) {
    auto left = show("first.html");
    frames(backend, 20000, [&] { return loads == 1; });
    frames(backend, 1000, [] { return false; });  // shown a while
    left->removeSelf();
    left.reset();
    backend.frames(2);
    QElapsedTimer t;
    t.start();
    auto next = show("plain.html");
    loaded = frames(backend, 20000, [&] { return loads == 2; });
    ms = static_cast<double>(t.elapsed());
    next->removeSelf();
    backend.frames(2);
  }
  state.counters["plain_load_ms"] = ms;
  state.counters["loaded"] = loaded ? 1 : 0;
}

void BM_PlainPageAfterAPlainPage(benchmark::State& state) { plainPageAfter(state, "<!DOCTYPE html><p>first</p>"); }
BENCHMARK(BM_PlainPageAfterAPlainPage)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PlainPageAfterAConsoleFlood(benchmark::State& state) {
  plainPageAfter(state,
                 "<script>setInterval(function(){for(var i=0;i<20000;i++)console.log('flood '+i)},10)</script>");
}
BENCHMARK(BM_PlainPageAfterAConsoleFlood)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
