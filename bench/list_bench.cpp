// Tiles in the long-list control.
#include "engine/core/listView.hpp"
#include "tiles.hpp"

namespace {

// Builds the list under test; the shared build, scroll and touch benchmarks take it as their
// factory. Row content comes from a callback given the row index, and all rows share one height.
std::shared_ptr<eng::ScrollView> longList(eng::Runtime& rt, size_t n) {
  auto list = eng::ListView::make({.width = bench::kWidth, .height = bench::kHeight});
  list->setAnchor(0, 0);
  rt.stage().insert(list);
  list->buildRow = [](eng::Group& row, size_t i) { bench::buildTile(row, i, bench::kWidth); };
  list->onRowTap = [](size_t) {};
  list->setRows(n, bench::kTileHeight);
  return list;
}

void BM_ListBuildQt(benchmark::State& s) { bench::buildList<bench::QtRun>(s, longList); }
void BM_ListScrollFrameHeadless(benchmark::State& s) { bench::scrollList<bench::HeadlessRun>(s, longList); }
void BM_ListScrollFrameQt(benchmark::State& s) { bench::scrollList<bench::QtRun>(s, longList); }
void BM_ListTouchBeginsQt(benchmark::State& s) { bench::touchList<bench::QtRun>(s, longList); }

// The tenfold steps in row count show whether a cost grows with the list's length. Units differ
// between the runs: a headless scroll frame is reported in microseconds, a Qt one in milliseconds.
BENCHMARK(BM_ListBuildQt)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListScrollFrameHeadless)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListScrollFrameQt)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListTouchBeginsQt)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
