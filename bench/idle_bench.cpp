// An idle frame of the desktop window, on the home screen and on screens with
// native text fields (the settings, a calculator with its values typed): the
// frame, the decision whether to paint, and the paint when there is one.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "shell/app.hpp"
#include "engine/core/display.hpp"
#include "engine/core/scene.hpp"
#include "engine/qt/window.hpp"
#include "shell/sceneChange.hpp"
#include "tiles.hpp"

namespace {

void BM_IdleWindowFrame(benchmark::State& state, const std::string& scene, std::vector<std::string> typed) {
  bench::QtRun run;
  auto& backend = *run.backend;
  eng::qt::StageWindow window(backend);
  window.resize(bench::kWidth, bench::kHeight);
  window.show();
  app::App a(backend.runtime());
  a.start();
  backend.advance(1000);  // the bars have slid in
  if (scene != "homeScene") app::gotoScene(scene);
  backend.advance(100);
  auto fields = eng::objectsOfKind<eng::TextField>(backend.runtime().scenes().currentScene()->view, eng::Kind::TextField);
  for (size_t i = 0; i < typed.size() && i < fields.size(); ++i) fields[i]->userInput(typed[i]);
  backend.advance(2000);  // the change of screen has ended
  QApplication::processEvents();
  if (backend.runtime().scenes().currentName() != scene) {
    state.SkipWithError("the screen did not show");
    return;
  }
  int paints = window.paints();
  for (auto _ : state) {
    backend.runtime().frame(bench::frameMs(backend.runtime()));
    QApplication::processEvents();
  }
  state.counters["paints_per_frame"] =
      benchmark::Counter(window.paints() - paints, benchmark::Counter::kAvgIterations);
  state.counters["fields"] = static_cast<double>(fields.size());
}
BENCHMARK_CAPTURE(BM_IdleWindowFrame, home, std::string("homeScene"), std::vector<std::string>{})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_IdleWindowFrame, settings, std::string("settingsScene"), std::vector<std::string>{})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_IdleWindowFrame, pad_size, std::string("ToolsPages.PadSize.padSizeCalc1"),
                  std::vector<std::string>{"200", "10"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
