// Idle probe: the app in a shown window on one screen (the values typed into
// its fields), its frame clock running by real time; after a settling second,
// ten seconds of idle, then one line with the CPU time and pictures painted.
//   bench_idle_probe SCENE [TEXT...]
#include <sys/resource.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>

#include "bench/qt_stage.hpp"
#include "engine/core/display.hpp"
#include "engine/core/scene.hpp"
#include "shell/sceneChange.hpp"

namespace {
double cpuSeconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// The event loop, sleeping between events, for ms.
void runFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  bench::prepareQt();
  QApplication qapp(argc, argv);
  bench::WindowedApp desktop(360, 640, /*simulator=*/true);
  auto& backend = desktop.backend;
  backend.advance(1000);  // the bars have slid in
  std::string scene = argv[1];
  if (scene != "homeScene") app::gotoScene(scene);
  backend.advance(100);
  auto fields = eng::objectsOfKind<eng::TextField>(backend.runtime().scenes().currentScene()->view,
                                                   eng::Kind::TextField);
  for (int i = 2; i < argc && static_cast<size_t>(i - 2) < fields.size(); ++i) fields[i - 2]->userInput(argv[i]);
  backend.advance(2000);  // the change of screen has ended
  if (backend.runtime().scenes().currentName() != scene) return 1;
  desktop.window.start();
  runFor(1000);
  int paints = desktop.window.paints();
  double cpu = cpuSeconds();
  runFor(10000);
  std::printf("cpu_s=%.3f paints=%d fields=%zu\n", cpuSeconds() - cpu, desktop.window.paints() - paints,
              fields.size());
  return 0;
}
