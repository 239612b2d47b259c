// The member list at the request's limit of 10,000 companies on the Qt
// backend, offscreen: from the reply (in the stand-in's fixture format) to
// the list shown, a scrolling frame with its paint, a jump by the letter
// index, and the memory the list costs a row with the reply held.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QTemporaryDir>

#include "shell/app.hpp"
#include "tiles.hpp"
#include "engine/core/controls.hpp"
#include "engine/core/scene.hpp"
#include "engine/headless/headless.hpp"
#include "engine/qt/backend.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"
#include "standin.hpp"

namespace {

constexpr int kCompanies = 10000;

// The reply body the stand-in sends for the first member category at 10,000 companies.
const std::string& replyBody() {
  static const std::string body = [] {
    standin::Content c({.fixturesDir = STANDIN_FIXTURES, .checkConstant = "x", .generatedCompanies = kCompanies});
    return c.reply({{"type", "complist"}, {"ctype", "mmm"}}, "http://127.0.0.1").dump();
  }();
  return body;
}

size_t heapInUse() { return mallinfo2().uordblks; }

// The app on the Qt backend with its requests answered by the bench.
struct Directory {
  Directory() {
    bench::ensureQt();
    backend = std::make_unique<eng::qt::QtBackend>(bench::qtOptions(docs, bench::kWidth, bench::kHeight));
    backend->runtime().services().http = &http;
    app = std::make_unique<app::App>(backend->runtime());
    app->start();
    backend->advance(300);
  }
  ~Directory() {
    app.reset();
    backend.reset();
  }
  // Shows the member list and answers its request; returns once the list is shown.
  void showList(const std::string& body) {
    app::gotoScene(app::scene::kMemberDirectoryList);
    http.respondLast(eng::headless::ScriptedHttp::ok(body));
    backend->frames(1);
  }
  std::shared_ptr<eng::ScrollView> list() {
    std::shared_ptr<eng::ScrollView> found;
    eng::forEachObject(backend->runtime().stagePtr(), [&](const eng::ObjectPtr& o) {
      if (o->debugName == "companyList") found = std::static_pointer_cast<eng::ScrollView>(o);
    });
    return found;
  }
  std::shared_ptr<eng::Object> indexArea() {
    std::shared_ptr<eng::Object> found;
    eng::forEachObject(
        backend->runtime().stagePtr(),
        [&](const eng::ObjectPtr& o) {
          if (o->debugName == "alphabetIndex") found = std::static_pointer_cast<eng::Group>(o)->child(1);
        },
        false);
    return found;
  }
  QTemporaryDir docs;
  eng::headless::ScriptedHttp http;
  std::unique_ptr<eng::qt::QtBackend> backend;
  std::unique_ptr<app::App> app;
};

// Reply to list shown: decoding, rows, the letter strip and the first picture.
void BM_MemberListReplyToShown(benchmark::State& state) {
  Directory d;
  const std::string& body = replyBody();
  size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    app::gotoScene(app::scene::kMemberDirectoryList);
    state.ResumeTiming();
    d.http.respondLast(eng::headless::ScriptedHttp::ok(body));
    d.backend->frames(1);
    QImage img = d.backend->renderStage();
    benchmark::DoNotOptimize(img.constBits());
    state.PauseTiming();
    rows = d.list() ? 1 : 0;
    app::gotoScene(app::scene::kMemberDirectory);
    d.backend->frames(1);
    state.ResumeTiming();
  }
  state.counters["listShown"] = static_cast<double>(rows);
  state.counters["replyBytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_MemberListReplyToShown)->Unit(benchmark::kMillisecond)->Iterations(5);

// One scrolling frame with its paint: the list moved by a finger's step, a frame, a picture.
void BM_MemberListScrollFrame(benchmark::State& state) {
  Directory d;
  d.showList(replyBody());
  auto sv = d.list();
  double step = -7, y = 0;
  for (auto _ : state) {
    y += step;
    if (y < sv->minContentY() || y > 0) {
      step = -step;
      y += 2 * step;
    }
    sv->setContentY(y);
    d.backend->frames(1);
    QImage img = d.backend->renderStage();
    benchmark::DoNotOptimize(img.constBits());
  }
}
BENCHMARK(BM_MemberListScrollFrame)->Unit(benchmark::kMillisecond);

// A touch on the letter strip: the jump, a frame and its picture, through every label in turn.
void BM_MemberListLetterJump(benchmark::State& state) {
  Directory d;
  d.showList(replyBody());
  auto area = d.indexArea();
  eng::Bounds b = area->contentBounds();
  int label = 0;
  for (auto _ : state) {
    double y = b.yMin + (b.height() * (label + 0.5)) / 27;
    label = (label + 7) % 27;
    eng::TouchEvent ev;
    ev.x = ev.xStart = b.centerX();
    ev.y = ev.yStart = y;
    d.backend->runtime().dispatchTouch(ev);
    ev.phase = eng::TouchPhase::Ended;
    d.backend->runtime().dispatchTouch(ev);
    d.backend->frames(1);
    QImage img = d.backend->renderStage();
    benchmark::DoNotOptimize(img.constBits());
  }
}
BENCHMARK(BM_MemberListLetterJump)->Unit(benchmark::kMillisecond);

// Heap a row costs with the list shown and the reply body held, against the screen without rows.
void BM_MemberListMemory(benchmark::State& state) {
  Directory d;
  std::string body = replyBody();  // held, as a client holds the reply it was handed
  double perRow = 0;
  for (auto _ : state) {
    app::gotoScene(app::scene::kMemberDirectoryList);
    d.backend->frames(1);
    size_t before = heapInUse();
    d.http.respondLast(eng::headless::ScriptedHttp::ok(body));
    d.backend->frames(1);
    QImage img = d.backend->renderStage();
    benchmark::DoNotOptimize(img.constBits());
    size_t after = heapInUse();
    perRow = (static_cast<double>(after) - static_cast<double>(before) + static_cast<double>(body.size())) / kCompanies;
    app::gotoScene(app::scene::kMemberDirectory);
    d.backend->frames(1);
  }
  state.counters["bytesPerRow"] = perRow;
}
BENCHMARK(BM_MemberListMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
