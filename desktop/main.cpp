// Desktop program: the app on the Qt backend.
//
//   oskra [--simulator] [--width W] [--height H] [--documents DIR] [--settings FILE] [--snapshot FILE]
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "app/shell/app.hpp"
#include "app/shell/globals.hpp"
#include "app/shell/pindleLib_store.hpp"
#include "app/shell/settings.hpp"
#include "engine/qt/backend.hpp"
#include "engine/qt/window.hpp"

namespace {

// Long enough for the splash, the home screen and the bar's slide-in.
constexpr int kSnapshotDelayMs = 2500;

// A picture and the help need no screen.
bool needsNoScreen(int argc, char** argv) {
  // Reads the raw arguments because the answer is needed before the QApplication exists, while the
  // parser runs only after it. Index 0 is the program's name.
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // Takes both spellings: "--snapshot FILE" matches as a whole word, "--snapshot=FILE" by its
    // first 11 characters, the equals sign included.
    if (std::strcmp(a, "--snapshot") == 0 || std::strncmp(a, "--snapshot=", 11) == 0) return true;
    for (const char* o : {"-h", "--help", "-?", "--help-all"})
      if (std::strcmp(a, o) == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Without a display, what needs no screen runs offscreen.
  bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
  // Has to come before the QApplication, which picks its platform when it is constructed. A
  // platform named by the user is left as it is.
  if (needsNoScreen(argc, argv) && noDisplay && !std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

  QApplication qapp(argc, argv);
  QApplication::setApplicationName("oskra");
  QApplication::setOrganizationName("OSKRA");

  QCommandLineParser cli;
  cli.setApplicationDescription("The OSKRA app on the desktop.");
  cli.addHelpOption();
  QCommandLineOption simulator("simulator", "Run as the simulator (no splash, debug output).");
  QCommandLineOption width("width", "Window width in pixels.", "W", "360");
  QCommandLineOption height("height", "Window height in pixels.", "H", "640");
  QCommandLineOption documents("documents", "Documents folder.", "DIR");
  QCommandLineOption snapshot("snapshot", "Write a picture of the home screen to FILE and exit.", "FILE");
  QCommandLineOption settingsFile("settings", "Settings file (JSON); $OSKRA_SETTINGS when not given.", "FILE");
  cli.addOptions({simulator, width, height, documents, snapshot, settingsFile});
  // Ends the program itself after --help or an unknown option, so nothing below runs then.
  cli.process(qapp);

  // toInt() gives 0 for text that is no number, so "--width abc" ends up as 120, the same as any
  // width that is too small.
  int w = std::max(120, cli.value(width).toInt());
  int h = std::max(180, cli.value(height).toInt());

  eng::qt::QtOptions opt;
  opt.device.platform = eng::Platform::Desktop;
  opt.device.simulator = cli.isSet(simulator);
  // The window is sized in logical pixels but the device in physical ones: a width of 360 at a
  // ratio of 2 makes a device 720 pixels wide.
  double dpr = qapp.devicePixelRatio();
  opt.device.pixelWidth = w * dpr;
  opt.device.pixelHeight = h * dpr;
  if (cli.isSet(documents)) opt.documentsDir = cli.value(documents).toStdString();
  opt.secrets = pindleLib::secretEntries();

  eng::qt::QtBackend backend(opt);
  eng::qt::StageWindow window(backend);
  window.resize(w, h);

  // Declared after the backend, whose runtime it uses, and so destroyed before it.
  app::App a(backend.runtime());
  // Server addresses and the check constant: the file, then the environment.
  const char* envSettings = std::getenv("OSKRA_SETTINGS");
  // Set before start(), so the app starts with these values. A file given by option wins over the
  // one named in the environment.
  a.globals().settings = app::Settings::load(cli.isSet(settingsFile) ? cli.value(settingsFile).toStdString()
                                             : envSettings ? envSettings : "");
  a.start();
  window.show();
  window.start();

  if (cli.isSet(snapshot)) {
    std::string file = cli.value(snapshot).toStdString();
    // Fires from the event loop that exec() runs below. The file name is copied because the local
    // string is gone by then; the backend outlives the loop, so a reference is enough.
    QTimer::singleShot(kSnapshotDelayMs, Qt::PreciseTimer, &qapp, [&backend, file] {
      if (!backend.saveStagePicture(file)) {
        std::cerr << "Could not write a picture of the screen to " << file << "\n";
        // exit() only asks the loop to stop, so the return is needed to skip the success message.
        // The code passed here becomes the result of exec() and of the program.
        QCoreApplication::exit(1);
        return;
      }
      std::cout << "Wrote a picture of the screen to " << file << std::endl;
      QCoreApplication::exit(0);
    });
  }
  return qapp.exec();
}
