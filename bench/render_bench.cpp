// Drawing the home screen with the Qt renderer, offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include "shell/app.hpp"
#include "engine/qt/backend.hpp"
#include "tiles.hpp"

namespace {

using bench::ensureQt;
using bench::qtOptions;

struct QtHome {
  explicit QtHome(int w, int h) {
    ensureQt();
    backend = std::make_unique<eng::qt::QtBackend>(qtOptions(docs, w, h));
    app = std::make_unique<app::App>(backend->runtime());
    app->start();
    backend->advance(1000);
  }
  QTemporaryDir docs;
  std::unique_ptr<eng::qt::QtBackend> backend;
  std::unique_ptr<app::App> app;
};

// Start-up to the home screen standing on the Qt backend (simulator path):
// backend, app start, one frame and the first picture.
void BM_StartupToHomeQt(benchmark::State& state) {
  ensureQt();
  QTemporaryDir docs;
  for (auto _ : state) {
    eng::qt::QtBackend backend(qtOptions(docs, 360, 640));
    app::App a(backend.runtime());
    a.start();
    backend.frames(1);
    QImage img = backend.renderStage();
    benchmark::DoNotOptimize(img.constBits());
  }
}
BENCHMARK(BM_StartupToHomeQt)->Unit(benchmark::kMillisecond);

// One picture of the home screen; argument: the picture's width (phone ratio).
void BM_RenderHomeOffscreen(benchmark::State& state) {
  int w = static_cast<int>(state.range(0)), h = w * 16 / 9;
  QtHome home(w, h);
  home.backend->renderStage();  // first picture decodes the images
  for (auto _ : state) {
    QImage img = home.backend->renderStage();
    benchmark::DoNotOptimize(img.constBits());
  }
  state.counters["pixels"] = w * h;
}
BENCHMARK(BM_RenderHomeOffscreen)->Arg(360)->Arg(720)->Arg(1080)->Unit(benchmark::kMillisecond);

// The first picture after start-up: image decoding and text layout included.
void BM_RenderHomeCold(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto home = std::make_unique<QtHome>(720, 1280);
    state.ResumeTiming();
    QImage img = home->backend->renderStage();
    benchmark::DoNotOptimize(img.constBits());
    state.PauseTiming();
    home.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RenderHomeCold)->Unit(benchmark::kMillisecond);

}  // namespace
