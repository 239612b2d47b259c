// The line a start-up probe prints: resident memory in KiB, the process's
// threads, whether the web view module is loaded, and whether any browser
// library is mapped; and a wait for a window's first picture.
#pragma once

#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace probe {

inline long statusValue(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(line.find(':') + 1));
  return -1;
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

}  // namespace probe
