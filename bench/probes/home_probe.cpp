// Start-up probe: the desktop program's path to the home screen in a shown
// window, as a user starts it (the splash first) or with --simulator (home at
// once), up to the home screen's first picture, then the probe's line. With
// --share-gl the application is made with GL contexts shared, which loads
// the GL stack at start, for comparison. Offscreen unless QT_QPA_PLATFORM
// names a platform.
#include <QApplication>
#include <cstring>

#include "bench/probes/probe.hpp"
#include "bench/qt_stage.hpp"
#include "engine/core/scene.hpp"

int main(int argc, char** argv) {
  bool simulator = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--share-gl") == 0) QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (std::strcmp(argv[i], "--simulator") == 0) simulator = true;
  }
  bench::prepareQt();
  QApplication qapp(argc, argv);
  bench::WindowedApp desktop(360, 640, simulator);
  auto atHome = [&] { return desktop.backend.runtime().scenes().currentName() == "homeScene"; };
  // The splash's delay and fade, in frames.
  for (int i = 0; i < 200 && !atHome(); ++i) desktop.backend.frames(1);
  if (!atHome()) return 1;
  int before = desktop.window.paints();
  desktop.backend.frames(3);
  if (!probe::untilPainted([&] { return desktop.window.paints() > before; })) return 1;
  probe::report(eng::qt::QtWebViews::moduleLoaded());
  return 0;
}
