// Start-up probe: the desktop program's path to the home screen in a window
// (offscreen), then one line with its resident memory and whether the
// browser's libraries are in the process. The start-up benchmark runs it.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "app/app.hpp"
#include "bench/probes/probe.hpp"
#include "engine/core/scene.hpp"
#include "engine/qt/backend.hpp"
#include "engine/qt/window.hpp"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication qapp(argc, argv);
  QTemporaryDir docs;
  eng::qt::QtOptions o;
  o.documentsDir = docs.path().toStdString();
  o.echoConsole = false;
  o.device.simulator = true;
  o.device.pixelWidth = 360;
  o.device.pixelHeight = 640;
  eng::qt::QtBackend backend(o);
  eng::qt::StageWindow window(backend);
  window.resize(360, 640);
  app::App a(backend.runtime());
  a.start();
  window.show();
  backend.frames(3);
  QCoreApplication::processEvents();
  if (backend.runtime().scenes().currentName() != "homeScene") return 1;
  probe::report(eng::qt::QtWebViews::moduleLoaded());
  return 0;
}
