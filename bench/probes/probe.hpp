// The line a start-up probe prints: resident memory in KiB, whether the web
// view module is loaded, and whether any browser library is mapped.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace probe {

inline long statusKiB(const char* key) {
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

inline void report(bool moduleLoaded) {
  std::printf("rss_kib=%ld module=%d browser=%d\n", statusKiB("VmRSS:"), moduleLoaded ? 1 : 0,
              browserMapped() ? 1 : 0);
  std::fflush(stdout);
  // Leaves time to look at the process's mappings.
  if (std::getenv("OSKRA_PROBE_HOLD")) sleep(5);
}

}  // namespace probe
