// Headless probe: one start-up case run n times in a process of its own,
// then its peak resident memory.
//   bench_headless_probe start|start_splash|home_create|idle_frame N
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/headless_cases.hpp"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  std::string which = argv[1];
  long n = std::atol(argv[2]);
  if (which == "start" || which == "start_splash") {
    for (long i = 0; i < n; ++i)
      if (bench::startToHome(which == "start") != "homeScene") return 1;
  } else if (which == "home_create" || which == "idle_frame") {
    bench::AtHome home;
    if (which == "idle_frame") home.h.advance(1000);
    for (long i = 0; i < n; ++i) which == "idle_frame" ? home.h.frame() : home.createHomeAgain();
  } else {
    return 2;
  }
  // Not getrusage: its peak carries over exec from the spawning process.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) std::printf("peak_rss_kib=%ld\n", std::stol(line.substr(6)));
  return 0;
}
