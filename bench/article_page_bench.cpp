// From an article tile's tap (its scene variables and the scene change) to
// the article shown in its web view, and from a video row's tap to the
// player page shown, on the desktop backend with the stand-in server on
// loopback: the first time in the process (the web view module and the
// browser start) and the second time.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QThread>
#include <chrono>
#include <functional>

#include "shell/app.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/webview.hpp"
#include "engine/qt/backend.hpp"
#include "qt_stage.hpp"
#include "shell/sceneNames.hpp"
#include "shell/settings.hpp"
#include "shell/skeleton.hpp"
#include "standin.hpp"
#include "training/videoLists.hpp"

namespace {

// Milliseconds from open() until the screen's web view shows a loaded page.
double untilPageShown(eng::qt::QtBackend& backend, const char* from, const std::function<void()>& open) {
  auto& rt = backend.runtime();
  app::gotoScene(from);
  backend.frames(1);
  auto t0 = std::chrono::steady_clock::now();
  open();
  QElapsedTimer limit;
  limit.start();
  while (limit.elapsed() < 20000) {
    backend.frames(1);
    auto views = eng::objectsOfKind<eng::WebView>(rt.stagePtr(), eng::Kind::WebView);
    if (!views.empty() && views.back()->isVisible) break;
    QThread::usleep(500);
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// From a tile's tap (its globals or scene variables and the scene change) to
// the page shown, the first and the second time in the process.
void tapToPageShown(benchmark::State& state, const char* from, const std::function<void()>& open) {
  bench::ensureQt();
  standin::Server server({.fixturesDir = STANDIN_FIXTURES, .checkConstant = app::Settings{}.checkConstant});
  server.start(0);
  bench::WindowedApp desktop(360, 640, /*simulator=*/false, server.baseUrl());
  auto& backend = desktop.backend;
  backend.advance(2000);
  bool warmBefore = eng::qt::QtWebViews::moduleLoaded();
  double first = 0, second = 0;
  for (auto _ : state) {
    first = untilPageShown(backend, from, open);
    second = untilPageShown(backend, from, open);
  }
  state.counters["first_ms"] = first;
  state.counters["second_ms"] = second;
  state.counters["module_loaded_before"] = warmBefore ? 1 : 0;
  app::gotoScene(from);
  backend.frames(2);
}

void BM_ArticleTileToPageShown(benchmark::State& state) {
  tapToPageShown(state, app::scene::kInfo, [] {
    auto& scenes = eng::rt().scenes();
    scenes.setVariable("trainingCourseTitle", "Instructor Accreditation");
    scenes.setVariable("trainingCourseID", "17");
    app::gotoScene(app::scene::kCourseArticle);
  });
}
BENCHMARK(BM_ArticleTileToPageShown)->Iterations(1)->Unit(benchmark::kMillisecond);

// The player's own page; its frame's address is not reached (no network).
void BM_VideoRowToPlayerShown(benchmark::State& state) {
  tapToPageShown(state, app::scene::kOskratv, [] {
    app::VideoLaunch("https://video.invalid/embed/none", "The Safe Use of Lorry Loaders");
  });
}
BENCHMARK(BM_VideoRowToPlayerShown)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
