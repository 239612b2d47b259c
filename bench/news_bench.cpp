// The news list coming back from an article: drawn again from the cache of
// every page fetched before, at its scroll position, on the headless
// backend. The cache is read whole; only the rows near the band are built.
#include <benchmark/benchmark.h>

#include <memory>

#include "shell/app.hpp"
#include "engine/core/scene.hpp"
#include "engine/headless/headless.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"

namespace {

void BM_NewsListRestoredFromItsCache(benchmark::State& state) {
  eng::headless::HeadlessOptions o;
  o.device.pixelWidth = 640;
  o.device.pixelHeight = 960;
  eng::headless::Headless h(o);
  app::App a(h.runtime());
  a.start();
  h.advance(2000);
  nlohmann::json rows = nlohmann::json::array();
  for (int i = 0; i < state.range(0); ++i)
    rows.push_back({{"id", std::to_string(i)}, {"title", "A news item of two lines, number " + std::to_string(i)}});
  auto& vars = h.runtime().scenes();
  for (auto _ : state) {
    state.PauseTiming();
    app::gotoScene(app::scene::kHome);
    h.frame();
    vars.setVariable("lastNewsData", rows);
    vars.setVariable("lastNewsPosition", -77.0 * state.range(0) / 2);
    vars.setVariable("newsScene", true);
    state.ResumeTiming();
    app::gotoScene(app::scene::kNews);
    h.frame();
  }
}

BENCHMARK(BM_NewsListRestoredFromItsCache)->Arg(6)->Arg(60)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace
