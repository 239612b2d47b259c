// Tour probe: the screen tour in a shown window with real browser views,
// PASSES times over in one app; after each pass, back at home and at rest,
// one line: resident memory, heap in use, threads, and the resident memory
// of the browser's helper processes.
//   bench_tour_probe [PASSES]
#include <dirent.h>
#include <malloc.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "bench/probes/probe.hpp"
#include "screen_tour.hpp"

namespace {

// Resident KiB of every process descended from this one.
long helpersRssKiB() {
  std::map<long, long> parentOf;
  DIR* d = opendir("/proc");
  if (!d) return -1;
  while (dirent* e = readdir(d)) {
    long pid = std::atol(e->d_name);
    if (pid <= 0) continue;
    std::ifstream in(std::string("/proc/") + e->d_name + "/stat");
    std::string stat;
    std::getline(in, stat);
    auto close = stat.rfind(')');
    long ppid = 0;
    if (close != std::string::npos && std::sscanf(stat.c_str() + close + 1, " %*c %ld", &ppid) == 1)
      parentOf[pid] = ppid;
  }
  closedir(d);
  std::set<long> ours{getpid()};
  for (bool grew = true; grew;) {
    grew = false;
    for (auto [pid, ppid] : parentOf)
      if (ours.count(ppid) && ours.insert(pid).second) grew = true;
  }
  long sum = 0;
  for (long pid : ours)
    if (pid != getpid()) sum += std::max(0L, probe::statusValue("VmRSS:", "/proc/" + std::to_string(pid) + "/status"));
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qapp(argc, argv);
  int passes = argc > 1 ? std::atoi(argv[1]) : 8;
  int pass = 0;
  const tour::Stop* last = &tour::screenTour().back();
  tour::walk({"360x640", 360, 640}, [&](const tour::Stop& stop, qt_testing::QtStage& st, tour::Visit& v) {
    if (&stop != last) return;
    v.go("homeScene");
    st.until([&] { return st.rt().activeTransitions() == 0; }, qt_testing::kPatienceMs);
    st.backend->advance(1000);  // the left screen's views are freed
    auto heap = mallinfo2();
    std::printf("pass=%d rss_kib=%ld heap_kib=%zu threads=%ld helpers_rss_kib=%ld\n", ++pass,
                probe::statusValue("VmRSS:"), (heap.uordblks + heap.hblkhd) / 1024, probe::statusValue("Threads:"),
                helpersRssKiB());
    std::fflush(stdout);
  }, /*pages=*/true, passes);
  return 0;
}
