// The engine's own tiles for the long-list benchmarks: per row a group with a
// background rectangle, three texts and a button image.
#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/controls.hpp"
#include "engine/headless/headless.hpp"
#include "engine/qt/backend.hpp"
#include "qt_stage.hpp"

namespace bench {

constexpr double kTileHeight = 78;
constexpr int kWidth = 360, kHeight = 640;

// One tile with its top-left corner at the row's origin.
inline void buildTile(eng::Group& row, size_t i, double width) {
  auto bg = std::make_shared<eng::RectObj>(width, kTileHeight - 1);
  bg->anchorX = bg->anchorY = 0;
  bg->setFillColor(i % 2 ? 0.95 : 1);
  row.insert(bg);
  auto text = [&](const std::string& s, double x, double y, double size, double wrap) {
    auto t = std::make_shared<eng::Text>();
    t->fontSize = size;
    t->wrapWidth = wrap;
    t->anchorX = t->anchorY = 0;
    t->x = x;
    t->y = y;
    t->setFillColor(0);
    row.insert(t);
    t->setText(s);
  };
  text("Company " + std::to_string(i), 12, 8, 14, 0);
  text("Street " + std::to_string(i % 97) + ", Town " + std::to_string(i % 13), 12, 30, 11, 240);
  text("+44 " + std::to_string(1000000 + i), 12, 52, 10, 0);
  auto button = std::make_shared<eng::Image>("IMG/HomeScene/arrow.png", 9.52, 13.09);
  button->x = width - 16;
  button->y = kTileHeight / 2;
  row.insert(button);
}

inline double threadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Bytes held by the heap now (for memory per row).
inline double heapBytes() { return static_cast<double>(mallinfo2().uordblks); }

// A stage of 360 x 640 points, one point a pixel.
struct QtRun {
  QtRun() {
    ensureQt();
    backend = std::make_unique<eng::qt::QtBackend>(qtOptions(docs, kWidth, kHeight));
    rt().configureContent(kWidth, kHeight);
  }
  eng::Runtime& rt() { return backend->runtime(); }
  void paint() { benchmark::DoNotOptimize(backend->renderStage(kWidth, kHeight).constBits()); }
  void forgetTexts() { backend->renderer().clearCache(); }
  QTemporaryDir docs;
  std::unique_ptr<eng::qt::QtBackend> backend;
};

struct HeadlessRun {
  HeadlessRun() { rt().configureContent(kWidth, kHeight); }
  eng::Runtime& rt() { return h.runtime(); }
  void paint() {}
  void forgetTexts() {}
  eng::headless::Headless h;
};

// Makes a list of n tiles filling the stage and returns its scroll view.
using MakeList = std::function<std::shared_ptr<eng::ScrollView>(eng::Runtime&, size_t n)>;

inline double frameMs(eng::Runtime& rt) { return rt.now() + 1000.0 / 60.0; }

// Building n tiles (texts measured afresh each time).
template <class Run> void buildList(benchmark::State& state, const MakeList& make) {
  Run run;
  size_t n = static_cast<size_t>(state.range(0));
  double bytes = 0;
  for (auto _ : state) {
    double before = heapBytes();
    auto sv = make(run.rt(), n);
    bytes = heapBytes() - before;
    state.PauseTiming();
    sv->removeSelf();
    run.rt().frame(frameMs(run.rt()));
    run.forgetTexts();
    state.ResumeTiming();
  }
  state.counters["bytes_per_row"] = bytes / static_cast<double>(n);
}

// One frame of a finger dragging the list 8 points, back and forth through
// the whole range; the Qt run paints the stage each frame. The slowest frame
// (rows built as they come in) is reported as well.
template <class Run> void scrollList(benchmark::State& state, const MakeList& make) {
  Run run;
  auto sv = make(run.rt(), static_cast<size_t>(state.range(0)));
  run.paint();
  auto touch = [&](eng::TouchPhase phase, double y) {
    eng::TouchEvent ev;
    ev.phase = phase;
    ev.x = kWidth / 2;
    ev.y = y;
    run.rt().dispatchTouch(ev);
  };
  double y = kHeight / 2, dir = -8;
  touch(eng::TouchPhase::Began, y);
  double worst = 0;
  for (auto _ : state) {
    double start = threadCpuMs();
    double offset = sv->contentY() + dir;
    if (offset < sv->minContentY() || offset > 0) dir = -dir;
    y += dir;
    touch(eng::TouchPhase::Moved, y);
    run.rt().frame(frameMs(run.rt()));
    run.paint();
    worst = std::max(worst, threadCpuMs() - start);
  }
  touch(eng::TouchPhase::Ended, y);
  state.counters["worst_frame_ms"] = worst;
}

// A touch that begins on a tile in the middle of the list (and its end).
template <class Run> void touchList(benchmark::State& state, const MakeList& make) {
  Run run;
  auto sv = make(run.rt(), static_cast<size_t>(state.range(0)));
  sv->setContentY(sv->minContentY() / 2);
  for (auto _ : state) {
    eng::TouchEvent ev;
    ev.x = kWidth / 2;
    ev.y = kHeight / 2;
    run.rt().dispatchTouch(ev);
    ev.phase = eng::TouchPhase::Ended;
    run.rt().dispatchTouch(ev);
  }
}

inline eng::ScrollViewOptions screenView() {
  eng::ScrollViewOptions o;
  o.width = kWidth;
  o.height = kHeight;
  return o;
}

}  // namespace bench
