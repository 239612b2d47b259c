// An idle frame of the desktop window on the home screen: the frame, the
// decision whether to paint, and the paint when there is one.
#include <benchmark/benchmark.h>

#include "app.hpp"
#include "engine/qt/window.hpp"
#include "tiles.hpp"

namespace {

void BM_IdleWindowFrame(benchmark::State& state) {
  bench::QtRun run;
  auto& backend = *run.backend;
  eng::qt::StageWindow window(backend);
  window.resize(bench::kWidth, bench::kHeight);
  window.show();
  app::App a(backend.runtime());
  a.start();
  backend.advance(3000);  // the bars have slid in
  QApplication::processEvents();
  int paints = window.paints();
  for (auto _ : state) {
    backend.runtime().frame(bench::frameMs(backend.runtime()));
    QApplication::processEvents();
  }
  state.counters["paints_per_frame"] =
      benchmark::Counter(window.paints() - paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IdleWindowFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
