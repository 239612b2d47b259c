// One frame with the date wheel open: the per-frame copy into its label.
#include <benchmark/benchmark.h>

#include <memory>

#include "shell/app.hpp"
#include "engine/headless/headless.hpp"
#include "shell/globals.hpp"
#include "shell/pickerWheel.hpp"
#include "shell/skeleton.hpp"
#include "tests/app/picker_columns.hpp"

namespace {

app::PickerLabelPtr label() {
  auto t = app::placeText<app::PickerLabel>(nullptr, "", 100, 100, app::kCentre, app::kWhite,
                                            {app::G().font1, 13, 0, eng::Align::Center});
  t->baseX = 100;
  return t;
}

void BM_FrameWithDateWheelOpen(benchmark::State& state) {
  eng::headless::HeadlessOptions o;
  o.device.simulator = true;
  eng::headless::Headless h(o);
  app::App a(h.runtime());
  a.start();
  h.advance(1000);
  auto wheel = app::createPickerWheel(testing_app::dateColumns(), label());
  int row = 1;
  for (auto _ : state) {
    wheel->selectRow(row % 31 + 1, 2);  // a new value on every frame
    ++row;
    h.frame();
  }
}
BENCHMARK(BM_FrameWithDateWheelOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
