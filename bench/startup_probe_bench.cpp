// Start-up of the desktop path to the home screen beside the least Qt
// program (one window, one picture), each in a fresh process, interleaved in
// one run: wall time from launch to the first picture, and resident memory
// and threads then, as min and median. The home path is run both as it is
// and with GL contexts shared from the start (what the browser once needed).
// The home probe must not have loaded the web view module or any browser
// library. Offscreen by default; under a virtual X server with
// QT_QPA_PLATFORM=xcb for a real window. Beside it, ten seconds of idle in a
// real-time window on home, the settings and a calculator.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The probe's line, and the wall time until it came.
struct ProbeRun {
  double ms = -1;
  std::string line;
};

ProbeRun runProbe(const std::vector<std::string>& args) {
  ProbeRun out;
  int fds[2];
  if (pipe(fds) != 0) return out;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, args[0].c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return out;
  }
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') out.line += c;
  out.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.ms = -1;
  return out;
}

struct StartLine {
  double ms = -1;
  long rssKiB = -1, threads = -1;
  int module = -1, browser = -1;
};

StartLine start(const std::vector<std::string>& args) {
  ProbeRun r = runProbe(args);
  StartLine s;
  s.ms = r.ms;
  if (std::sscanf(r.line.c_str(), "rss_kib=%ld threads=%ld module=%d browser=%d", &s.rssKiB, &s.threads, &s.module,
                  &s.browser) != 4)
    s.ms = -1;
  return s;
}

double minOf(std::vector<double> v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double medianOf(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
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
    state.counters[name + "_rss_MiB_median"] = medianOf(rssMiB);
    state.counters[name + "_threads"] = medianOf(threads);
  }
};

void BM_StartupHomeBesideMinimalQt(benchmark::State& state) {
  Series home, shared, least;
  bool browser = false;
  for (auto _ : state) {
    StartLine h = start({OSKRA_HOME_PROBE});
    StartLine m = start({OSKRA_MINIMAL_QT_PROBE});
    StartLine g = start({OSKRA_HOME_PROBE, "--share-gl"});
    if (h.ms < 0 || m.ms < 0 || g.ms < 0) {
      state.SkipWithError("a probe did not report");
      return;
    }
    home.add(h);
    least.add(m);
    shared.add(g);
    browser = browser || h.module != 0 || h.browser != 0;
  }
  home.report(state, "home");
  shared.report(state, "home_gl");
  least.report(state, "minimal_qt");
  state.counters["start_ratio_median"] = medianOf(home.ms) / medianOf(least.ms);
  state.counters["rss_ratio_median"] = medianOf(home.rssMiB) / medianOf(least.rssMiB);
  state.counters["browser_loaded"] = browser ? 1 : 0;
  if (browser) state.SkipWithError("the home screen loaded the browser");
}
BENCHMARK(BM_StartupHomeBesideMinimalQt)->Iterations(7)->Unit(benchmark::kMillisecond);

// Ten seconds of idle on a screen in a window whose frame clock runs by real
// time: CPU seconds and pictures painted in them (each a process of its own).
void BM_IdleTenSecondsInAWindow(benchmark::State& state, std::vector<std::string> args) {
  double cpu = 0;
  int paints = 0, n = 0;
  args.insert(args.begin(), OSKRA_IDLE_PROBE);
  for (auto _ : state) {
    ProbeRun r = runProbe(args);
    double c = 0;
    int p = 0;
    size_t fields = 0;
    if (r.ms < 0 || std::sscanf(r.line.c_str(), "cpu_s=%lf paints=%d fields=%zu", &c, &p, &fields) != 3) {
      state.SkipWithError("the idle probe did not report");
      return;
    }
    cpu += c;
    paints += p;
    ++n;
  }
  state.counters["cpu_s"] = cpu / n;
  state.counters["paints"] = static_cast<double>(paints) / n;
}
BENCHMARK_CAPTURE(BM_IdleTenSecondsInAWindow, home, std::vector<std::string>{"homeScene"})
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_IdleTenSecondsInAWindow, settings, std::vector<std::string>{"settingsScene"})
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_IdleTenSecondsInAWindow, pad_size,
                  std::vector<std::string>{"ToolsPages.PadSize.padSizeCalc1", "200", "10"})
    ->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
