// The least Qt widgets program that shows something: an application and one
// shown window with one picture (the home screen's background), up to its
// first paint, then the same line as the home-screen probe, for comparison.
// With --idle it then idles as the idle probe does and prints its line.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <cstdlib>
#include <cstring>

#include "bench/probes/probe.hpp"

namespace {
struct PaintWatch : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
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
  if (!probe::untilPainted([&] { return watch.paints > 0; })) return 1;
  if (argc > 1 && std::strcmp(argv[1], "--idle") == 0)
    probe::idle([&] { return watch.paints; }, 0);
  else
    probe::report(false);
  return 0;
}
