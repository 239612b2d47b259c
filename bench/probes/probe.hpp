// The line a start-up probe prints: resident memory in KiB, the process's
// threads, whether the web view module is loaded, and whether any browser
// library is mapped; a wait for a window's first picture; and the wake-ups
// of the event thread and of the whole process.
#pragma once

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace probe {

inline long statusValue(const char* key, const std::string& file = "/proc/self/status") {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(line.find(':') + 1));
  return -1;
}

// Times the thread went to sleep of its own accord and was woken again; the
// event thread is the process's first.
inline long eventThreadWakeups() {
  return statusValue("voluntary_ctxt_switches:", "/proc/self/task/" + std::to_string(getpid()) + "/status");
}

// The same summed over the threads the process has now.
inline long processWakeups() {
  long sum = 0;
  DIR* d = opendir("/proc/self/task");
  if (!d) return -1;
  while (dirent* e = readdir(d))
    if (e->d_name[0] != '.')
      sum += std::max(0L, statusValue("voluntary_ctxt_switches:", std::string("/proc/self/task/") + e->d_name + "/status"));
  closedir(d);
  return sum;
}

inline bool browserMapped() {
  std::ifstream in("/proc/self/maps");
  std::string line;
  while (std::getline(in, line))
    if (line.find("WebEngine") != std::string::npos) return true;
  return false;
}

// Runs the event loop until painted holds (a real display exposes a window
// a moment after it is shown); false after ten seconds without.
inline bool untilPainted(const std::function<bool()>& painted) {
  QElapsedTimer t;
  t.start();
  while (!painted()) {
    if (t.elapsed() > 10000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

inline void report(bool moduleLoaded) {
  std::printf("rss_kib=%ld threads=%ld module=%d browser=%d\n", statusValue("VmRSS:"), statusValue("Threads:"),
              moduleLoaded ? 1 : 0, browserMapped() ? 1 : 0);
  std::fflush(stdout);
  // Leaves time to look at the process's mappings.
  if (std::getenv("OSKRA_PROBE_HOLD")) sleep(5);
}

inline double cpuSeconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// The event loop, sleeping between events, for ms.
inline void runFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

// After a settling second, ten seconds of idle; then the line of the idle
// probes: CPU seconds, pictures painted, native fields, wake-ups.
inline void idle(const std::function<int()>& paints, size_t fields) {
  runFor(1000);
  int painted = paints();
  double cpu = cpuSeconds();
  long thread = eventThreadWakeups(), process = processWakeups();
  runFor(10000);
  std::printf("cpu_s=%.3f paints=%d fields=%zu wakeups_thread=%ld wakeups_process=%ld\n", cpuSeconds() - cpu,
              paints() - painted, fields, eventThreadWakeups() - thread, processWakeups() - process);
  std::fflush(stdout);
}

}  // namespace probe
