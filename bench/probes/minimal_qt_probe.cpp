// The least Qt widgets program that shows something: an application and one
// shown window with a line of text, then the same line as the home-screen
// probe, for comparison.
#include <QApplication>
#include <QLabel>
#include <cstdlib>

#include "bench/probes/probe.hpp"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qapp(argc, argv);
  QLabel w("OSKRA");
  w.resize(360, 640);
  w.show();
  w.repaint();
  QCoreApplication::processEvents();
  probe::report(false);
  return 0;
}
