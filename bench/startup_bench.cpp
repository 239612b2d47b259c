// Start-up to the home screen (in the simulator and as a user starts it,
// splash first), the home screen's create and one idle frame, on the
// headless backend. Each case's peak memory is its own: the same case run in
// a process of its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "headless_cases.hpp"
#include "probe_run.hpp"

namespace {

void reportPeak(benchmark::State& state, const std::string& which) {
  bench::Probe p({OSKRA_HEADLESS_PROBE, which, std::to_string(std::min<long>(state.iterations(), 50))});
  long kib = -1;
  if (std::sscanf(p.line().c_str(), "peak_rss_kib=%ld", &kib) != 1 || !p.finish()) {
    state.SkipWithError("the headless probe did not report");
    return;
  }
  state.counters["peak_rss_MiB"] = kib / 1024.0;
}

void BM_StartupToHomeHeadless(benchmark::State& state, bool simulator) {
  for (auto _ : state)
    if (bench::startToHome(simulator) != "homeScene") {
      state.SkipWithError("the home screen did not show");
      return;
    }
  reportPeak(state, simulator ? "start" : "start_splash");
}
BENCHMARK_CAPTURE(BM_StartupToHomeHeadless, simulator, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StartupToHomeHeadless, splash, false)->Unit(benchmark::kMicrosecond);

void BM_HomeCreate(benchmark::State& state) {
  bench::AtHome home;
  for (auto _ : state) home.createHomeAgain();
  reportPeak(state, "home_create");
}
BENCHMARK(BM_HomeCreate)->Unit(benchmark::kMicrosecond);

void BM_IdleFrame(benchmark::State& state) {
  bench::AtHome home;
  home.h.advance(1000);
  for (auto _ : state) home.h.frame();
  reportPeak(state, "idle_frame");
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
