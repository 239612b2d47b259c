// Start-up to the home screen, the home screen's create and one idle frame,
// on the headless backend; peak memory is reported as a counter.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "shell/app.hpp"
#include "engine/headless/headless.hpp"
#include "shell/skeleton.hpp"

namespace {

eng::headless::HeadlessOptions simulator() {
  eng::headless::HeadlessOptions o;
  o.device.simulator = true;
  return o;
}

double peakRssMiB() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss / 1024.0;
}

void BM_StartupToHomeHeadless(benchmark::State& state) {
  for (auto _ : state) {
    eng::headless::Headless h(simulator());
    app::App a(h.runtime());
    a.start();
    h.frame();
    benchmark::DoNotOptimize(h.runtime().scenes().currentName());
  }
  state.counters["peak_rss_MiB"] = peakRssMiB();
}
BENCHMARK(BM_StartupToHomeHeadless)->Unit(benchmark::kMicrosecond);

void BM_HomeCreate(benchmark::State& state) {
  eng::headless::Headless h(simulator());
  app::App a(h.runtime());
  a.start();
  h.frame();
  for (auto _ : state) {
    // Each change discards the view and runs create again.
    app::gotoScene("settingsScene");
    app::gotoScene("homeScene");
    h.frame();  // frees the discarded views
  }
  state.counters["peak_rss_MiB"] = peakRssMiB();
}
BENCHMARK(BM_HomeCreate)->Unit(benchmark::kMicrosecond);

void BM_IdleFrame(benchmark::State& state) {
  eng::headless::Headless h(simulator());
  app::App a(h.runtime());
  a.start();
  h.advance(1000);
  for (auto _ : state) h.frame();
  state.counters["peak_rss_MiB"] = peakRssMiB();
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
