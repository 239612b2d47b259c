// Tiles in a plain scroll view: what the engine costs without the long-list control.
#include "tiles.hpp"

namespace {

// Builds all n rows at once, whether in view or not, so build time and heap grow with n. Rows sit
// 78 points apart: row 9 starts at 702, already below the 640-point view.
std::shared_ptr<eng::ScrollView> plainList(eng::Runtime& rt, size_t n) {
  auto sv = eng::ScrollView::make(bench::screenView());
  sv->setAnchor(0, 0);
  rt.stage().insert(sv);
  for (size_t i = 0; i < n; ++i) {
    auto row = std::make_shared<eng::Group>();
    row->y = static_cast<double>(i) * bench::kTileHeight;
    sv->content().insert(row);
    bench::buildTile(*row, i, bench::kWidth);
  }
  return sv;
}

void BM_PlainBuildQt(benchmark::State& s) { bench::buildList<bench::QtRun>(s, plainList); }
// HeadlessRun's paint() is empty, so this times the touch and the frame without any drawing,
// beside the Qt run below that paints every frame.
void BM_PlainScrollFrameHeadless(benchmark::State& s) { bench::scrollList<bench::HeadlessRun>(s, plainList); }
void BM_PlainScrollFrameQt(benchmark::State& s) { bench::scrollList<bench::QtRun>(s, plainList); }
void BM_PlainTouchBeginsQt(benchmark::State& s) { bench::touchList<bench::QtRun>(s, plainList); }

// Each argument is the number of rows, read by the templates as state.range(0).
BENCHMARK(BM_PlainBuildQt)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainScrollFrameHeadless)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainScrollFrameQt)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTouchBeginsQt)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
