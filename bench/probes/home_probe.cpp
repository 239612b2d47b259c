// Start-up probe: the desktop program's path to the home screen in a shown
// window, up to its first picture, then the probe's line. With --share-gl the
// application is made with GL contexts shared, which loads the GL stack at
// start, for comparison. Offscreen unless QT_QPA_PLATFORM names a platform.
#include <QApplication>
#include <cstring>

#include "bench/probes/probe.hpp"
#include "bench/qt_stage.hpp"
#include "engine/core/scene.hpp"

int main(int argc, char** argv) {
  bench::prepareQt();
  if (argc > 1 && std::strcmp(argv[1], "--share-gl") == 0) QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication qapp(argc, argv);
  bench::WindowedApp desktop(360, 640, /*simulator=*/true);
  desktop.backend.frames(3);
  if (!probe::untilPainted([&] { return desktop.window.paints() > 0; })) return 1;
  if (desktop.backend.runtime().scenes().currentName() != "homeScene") return 1;
  probe::report(eng::qt::QtWebViews::moduleLoaded());
  return 0;
}
