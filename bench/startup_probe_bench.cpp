// Start-up of the desktop path to the home screen beside the least Qt
// program, each in a fresh process, side by side in one run: wall time from
// launch to the probe's line, and its resident memory then. The home probe
// must not have loaded the web view module or any browser library.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

extern char** environ;

namespace {

struct ProbeLine {
  double ms = -1;
  long rssKiB = -1;
  int module = -1, browser = -1;
};

ProbeLine runProbe(const std::string& path) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, path.c_str(), &fa, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  ProbeLine out;
  if (rc != 0) {
    close(fds[0]);
    return out;
  }
  std::string line;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') line += c;
  out.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  std::sscanf(line.c_str(), "rss_kib=%ld module=%d browser=%d", &out.rssKiB, &out.module, &out.browser);
  return out;
}

void BM_StartupHomeBesideMinimalQt(benchmark::State& state) {
  double homeMs = 0, minMs = 0, homeRss = 0, minRss = 0;
  int n = 0;
  bool browser = false;
  for (auto _ : state) {
    ProbeLine home = runProbe(OSKRA_HOME_PROBE);
    ProbeLine least = runProbe(OSKRA_MINIMAL_QT_PROBE);
    if (home.rssKiB < 0 || least.rssKiB < 0) {
      state.SkipWithError("a probe did not report");
      return;
    }
    homeMs += home.ms;
    minMs += least.ms;
    homeRss += home.rssKiB;
    minRss += least.rssKiB;
    browser = browser || home.module != 0 || home.browser != 0;
    ++n;
  }
  state.counters["home_ms"] = homeMs / n;
  state.counters["minimal_qt_ms"] = minMs / n;
  state.counters["home_rss_MiB"] = homeRss / n / 1024;
  state.counters["minimal_qt_rss_MiB"] = minRss / n / 1024;
  state.counters["rss_ratio"] = homeRss / minRss;
  state.counters["browser_loaded"] = browser ? 1 : 0;
  if (browser) state.SkipWithError("the home screen loaded the browser");
}
BENCHMARK(BM_StartupHomeBesideMinimalQt)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
