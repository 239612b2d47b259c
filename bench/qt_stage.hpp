// The Qt set-up the offscreen benchmarks and start-up probes share: the
// application's attributes, a backend on a fresh documents folder, and the
// app started in a shown window as the desktop program has it.
#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "app/shell/app.hpp"
#include "app/shell/globals.hpp"
#include "engine/qt/backend.hpp"
#include "engine/qt/window.hpp"

namespace bench {

// Before the application is made: offscreen unless a platform is given.
inline void prepareQt() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }

// The one application of a benchmark program.
inline void ensureQt() {
  static QApplication* qapp = [] {
    prepareQt();
    static int argc = 1;
    static char name[] = "oskra_bench";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)qapp;
}

// A device of w x h pixels, quiet, with its documents in docs.
inline eng::qt::QtOptions qtOptions(const QTemporaryDir& docs, int w, int h, bool simulator = true) {
  eng::qt::QtOptions o;
  o.documentsDir = docs.path().toStdString();
  o.echoConsole = false;
  o.device.simulator = simulator;
  o.device.pixelWidth = w;
  o.device.pixelHeight = h;
  return o;
}

// The app started in a shown window of the device's size; the caller runs
// the frames it needs (the splash, the first picture).
struct WindowedApp {
  WindowedApp(int w, int h, bool simulator, const std::string& serverBase = {})
      : backend(qtOptions(docs, w, h, simulator)), window(backend), a(backend.runtime()) {
    window.resize(w, h);
    if (!serverBase.empty()) a.globals().settings.serverBase = serverBase;
    a.start();
    window.show();
  }
  QTemporaryDir docs;
  eng::qt::QtBackend backend;
  eng::qt::StageWindow window;
  app::App a;
};

}  // namespace bench
