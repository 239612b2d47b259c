// The least Qt widgets program that shows something: an application and one
// shown window with one picture (the home screen's background), up to its
// first paint, then the same line as the home-screen probe, for comparison.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <cstdlib>

#include "bench/probes/probe.hpp"

namespace {
struct PaintWatch : QObject {
  bool painted = false;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted = true;
    return false;
  }
};
}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qapp(argc, argv);
  QLabel w;
  w.setPixmap(QPixmap(QStringLiteral(OSKRA_PROBE_PICTURE)).scaled(360, 640));
  w.resize(360, 640);
  PaintWatch watch;
  w.installEventFilter(&watch);
  w.show();
  if (!probe::untilPainted([&] { return watch.painted; })) return 1;
  probe::report(false);
  return 0;
}
