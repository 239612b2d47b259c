// The safety systems recommendation page: building it from the store (the
// evaluation runs once per getter), and one idle frame with its list shown.
#include <benchmark/benchmark.h>

#include "shell/app.hpp"
#include "engine/headless/headless.hpp"
#include "shell/skeleton.hpp"

namespace {

struct Booted {
  eng::headless::Headless h{[] {
    eng::headless::HeadlessOptions o;
    o.device.simulator = true;
    return o;
  }()};
  app::App a{h.runtime()};
  Booted() {
    a.start();
    h.advance(1000);
    auto& s = h.runtime().scenes();
    s.setVariable("yearOfManufacture", "");
    s.setVariable("yearOfInstallation", "2010");
    s.setVariable("isReinstallation", "No");
  }
};

void BM_RecommendationPageCreate(benchmark::State& state) {
  Booted b;
  bool flip = false;
  for (auto _ : state) {
    // Alternate with another screen so every iteration builds the page anew.
    app::gotoScene((flip = !flip) ? "ToolsPages.SafetySystemsCheck.safetySystemsCheckResult" : "homeScene");
    b.h.frame();
  }
}
BENCHMARK(BM_RecommendationPageCreate)->Unit(benchmark::kMicrosecond);

void BM_RecommendationPageIdleFrame(benchmark::State& state) {
  Booted b;
  app::gotoScene("ToolsPages.SafetySystemsCheck.safetySystemsCheckResult");
  b.h.frame();
  for (auto _ : state) b.h.frame();
}
BENCHMARK(BM_RecommendationPageIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
