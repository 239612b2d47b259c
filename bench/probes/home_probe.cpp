// Start-up probe: the desktop program's path to the home screen in a window
// (offscreen), then one line with its resident memory and whether the
// browser's libraries are in the process. The start-up benchmark runs it.
#include <QApplication>

#include "bench/probes/probe.hpp"
#include "bench/qt_stage.hpp"
#include "engine/core/scene.hpp"

int main(int argc, char** argv) {
  bench::prepareQt();
  QApplication qapp(argc, argv);
  bench::WindowedApp desktop(360, 640, /*simulator=*/true);
  auto& backend = desktop.backend;
  backend.frames(3);
  QCoreApplication::processEvents();
  if (backend.runtime().scenes().currentName() != "homeScene") return 1;
  probe::report(eng::qt::QtWebViews::moduleLoaded());
  return 0;
}
