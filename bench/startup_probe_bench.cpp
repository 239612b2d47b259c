// Start-up of the desktop path to the home screen beside the least Qt
// program (one window, one picture), each in a fresh process, interleaved in
// one run: wall time from launch to the home screen's first picture, and
// resident memory and threads then, as min and median. Home is reached as a
// user starts the program (the splash first), with --simulator (at once),
// and in the simulator with GL contexts shared from the start (what the
// browser once needed). The home probe must not have loaded the web view
// module or any browser library. Offscreen by default; under a virtual X
// server with QT_QPA_PLATFORM=xcb for a real window. Beside it, ten seconds
// of idle in a real-time window on several screens, each beside the least
// program idling at the same time; and the memory after each pass of the
// screen tour.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "probe_run.hpp"

namespace {

using bench::medianOf;
using bench::minOf;

struct StartLine {
  double ms = -1;
  long rssKiB = -1, threads = -1;
  int module = -1, browser = -1;
};

StartLine start(const std::vector<std::string>& args) {
  bench::Probe p(args);
  std::string line = p.line();
  StartLine s;
  s.ms = p.firstLineMs;
  if (!p.finish() || std::sscanf(line.c_str(), "rss_kib=%ld threads=%ld module=%d browser=%d", &s.rssKiB,
                                 &s.threads, &s.module, &s.browser) != 4)
    s.ms = -1;
  return s;
}

struct Series {
  std::vector<double> ms, rssMiB, threads;
  void add(const StartLine& s) {
    ms.push_back(s.ms);
    rssMiB.push_back(s.rssKiB / 1024.0);
    threads.push_back(static_cast<double>(s.threads));
  }
  void report(benchmark::State& state, const std::string& name) const {
    state.counters[name + "_ms_min"] = minOf(ms);
    state.counters[name + "_ms_median"] = medianOf(ms);
    state.counters[name + "_rss_MiB_min"] = minOf(rssMiB);
    state.counters[name + "_rss_MiB_median"] = medianOf(rssMiB);
    state.counters[name + "_threads"] = medianOf(threads);
  }
};

void BM_StartupHomeBesideMinimalQt(benchmark::State& state) {
  Series home, simulator, shared, least;
  bool browser = false;
  for (auto _ : state) {
    StartLine h = start({OSKRA_HOME_PROBE});
    StartLine m = start({OSKRA_MINIMAL_QT_PROBE});
    StartLine s = start({OSKRA_HOME_PROBE, "--simulator"});
    StartLine g = start({OSKRA_HOME_PROBE, "--simulator", "--share-gl"});
    if (h.ms < 0 || m.ms < 0 || s.ms < 0 || g.ms < 0) {
      state.SkipWithError("a probe did not report");
      return;
    }
    home.add(h);
    least.add(m);
    simulator.add(s);
    shared.add(g);
    for (auto* l : {&h, &s}) browser = browser || l->module != 0 || l->browser != 0;
  }
  home.report(state, "home");
  simulator.report(state, "home_simulator");
  shared.report(state, "home_gl");
  least.report(state, "minimal_qt");
  state.counters["start_ratio_median"] = medianOf(home.ms) / medianOf(least.ms);
  state.counters["rss_ratio_median"] = medianOf(home.rssMiB) / medianOf(least.rssMiB);
  state.counters["rss_to_simulator_median"] = medianOf(home.rssMiB) / medianOf(simulator.rssMiB);
  state.counters["browser_loaded"] = browser ? 1 : 0;
  if (browser) state.SkipWithError("the home screen loaded the browser");
}
BENCHMARK(BM_StartupHomeBesideMinimalQt)->Iterations(7)->Unit(benchmark::kMillisecond);

struct IdleLine {
  double cpu = 0;
  int paints = 0;
  size_t fields = 0;
  long thread = 0, process = 0;
  bool read(bench::Probe& p) {
    std::string line = p.line();
    return p.finish() && std::sscanf(line.c_str(), "cpu_s=%lf paints=%d fields=%zu wakeups_thread=%ld wakeups_process=%ld",
                                     &cpu, &paints, &fields, &thread, &process) == 5;
  }
};

// Ten seconds of idle on a screen in a window whose frame clock runs by real
// time, and the least program idling beside it: CPU seconds, pictures
// painted, and wake-ups (voluntary context switches) of the event thread and
// of the whole process in them. With lists, the stand-in server in a process
// of its own serves its sample content.
void BM_IdleTenSecondsInAWindow(benchmark::State& state, std::vector<std::string> args, bool lists) {
  std::vector<double> cpu, paints, thread, process, leastThread, leastProcess;
  args.insert(args.begin(), OSKRA_IDLE_PROBE);
  std::optional<bench::Probe> server;
  if (lists) {
    server.emplace(std::vector<std::string>{OSKRA_STANDIN});
    std::string line = server->line();
    auto at = line.find("http://");
    if (at == std::string::npos) {
      state.SkipWithError("the stand-in server did not start");
      return;
    }
    args.insert(args.end(), {"--server", line.substr(at)});
  }
  for (auto _ : state) {
    bench::Probe screen(args), least({OSKRA_MINIMAL_QT_PROBE, "--idle"});
    IdleLine s, m;
    if (!s.read(screen) || !m.read(least)) {
      state.SkipWithError("an idle probe did not report");
      return;
    }
    cpu.push_back(s.cpu);
    paints.push_back(s.paints);
    thread.push_back(static_cast<double>(s.thread));
    process.push_back(static_cast<double>(s.process));
    leastThread.push_back(static_cast<double>(m.thread));
    leastProcess.push_back(static_cast<double>(m.process));
  }
  if (server) server->stop();
  auto both = [&](const std::string& name, const std::vector<double>& v) {
    state.counters[name + "_min"] = minOf(v);
    state.counters[name + "_median"] = medianOf(v);
  };
  both("cpu_s", cpu);
  both("paints", paints);
  both("wakeups_thread", thread);
  both("wakeups_process", process);
  both("minimal_qt_wakeups_thread", leastThread);
  both("minimal_qt_wakeups_process", leastProcess);
}
BENCHMARK_CAPTURE(BM_IdleTenSecondsInAWindow, home, std::vector<std::string>{"homeScene"}, false)
    ->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_IdleTenSecondsInAWindow, settings, std::vector<std::string>{"settingsScene"}, false)
    ->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_IdleTenSecondsInAWindow, pad_size,
                  std::vector<std::string>{"ToolsPages.PadSize.padSizeCalc1", "200", "10"}, false)
    ->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_IdleTenSecondsInAWindow, news, std::vector<std::string>{"newsScene"}, true)
    ->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_IdleTenSecondsInAWindow, course_form,
                  std::vector<std::string>{"courseEditAdd", "--set", "courseData", "{}"}, false)
    ->Iterations(3)->Unit(benchmark::kSecond);

// The screen tour, eight passes in one app in a window with real browser
// views (each iteration a process of its own), beside the least program:
// resident memory and heap in use after each pass, back at home, as min and
// median over the iterations; threads and the browser's helper processes
// after the last.
void BM_TourPasses(benchmark::State& state) {
  constexpr int kPasses = 8;
  std::vector<std::vector<double>> rss(kPasses), heap(kPasses);
  std::vector<double> threads, helpers, least;
  for (auto _ : state) {
    bench::Probe p({OSKRA_TOUR_PROBE, std::to_string(kPasses)});
    int seen = 0;
    long t = 0, h = 0;
    for (std::string line; p.readLine(line);) {
      int pass = 0;
      long r = 0, kib = 0;
      if (std::sscanf(line.c_str(), "pass=%d rss_kib=%ld heap_kib=%ld threads=%ld helpers_rss_kib=%ld", &pass, &r,
                      &kib, &t, &h) != 5 || pass < 1 || pass > kPasses)
        continue;  // what the tour itself reports
      rss[pass - 1].push_back(r / 1024.0);
      heap[pass - 1].push_back(kib / 1024.0);
      ++seen;
    }
    StartLine m = start({OSKRA_MINIMAL_QT_PROBE});
    if (!p.finish() || seen != kPasses || m.ms < 0) {
      state.SkipWithError("the tour probe did not report every pass");
      return;
    }
    threads.push_back(static_cast<double>(t));
    helpers.push_back(h / 1024.0);
    least.push_back(m.rssKiB / 1024.0);
  }
  for (int i = 0; i < kPasses; ++i) {
    std::string n = "pass" + std::to_string(i + 1);
    state.counters[n + "_rss_MiB_min"] = minOf(rss[i]);
    state.counters[n + "_rss_MiB_median"] = medianOf(rss[i]);
    state.counters[n + "_heap_MiB_min"] = minOf(heap[i]);
    state.counters[n + "_heap_MiB_median"] = medianOf(heap[i]);
  }
  state.counters["threads_median"] = medianOf(threads);
  state.counters["helpers_rss_MiB_median"] = medianOf(helpers);
  state.counters["minimal_qt_rss_MiB_median"] = medianOf(least);
}
BENCHMARK(BM_TourPasses)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace
