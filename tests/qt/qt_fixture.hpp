// A Qt backend with a fresh documents folder, and pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/qt/backend.hpp"

namespace qt_testing {

inline ::testing::AssertionResult near(const QImage& img, int x, int y, QColor want, int tolerance = 12) {
  if (!img.valid(x, y)) return ::testing::AssertionFailure() << "(" << x << "," << y << ") is outside the picture";
  QColor got = img.pixelColor(x, y);
  int d = std::max({std::abs(got.red() - want.red()), std::abs(got.green() - want.green()),
                    std::abs(got.blue() - want.blue())});
  if (d <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << got.name().toStdString()
                                       << ", expected " << want.name().toStdString();
}

// Pixels darker than half grey inside a rectangle of the picture.
inline int darkPixels(const QImage& img, const QRect& r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (img.valid(x, y) && qGray(img.pixel(x, y)) < 128) ++n;
  return n;
}

// A finger down and up at the centre of the object.
inline void tapCentre(eng::Runtime& rt, const eng::Object& o) {
  auto b = o.contentBounds();
  eng::TouchEvent ev;
  ev.x = b.centerX();
  ev.y = b.centerY();
  rt.dispatchTouch(ev);
  ev.phase = eng::TouchPhase::Ended;
  rt.dispatchTouch(ev);
}

// A real mouse press and release on the window at the centre of a stage
// object, placed as the window fits the stage.
inline void tapInWindow(QWidget& window, eng::qt::QtBackend& backend, const eng::Object& o) {
  auto b = o.contentBounds();
  const auto& m = backend.runtime().metrics();
  auto vp = eng::qt::Viewport::fit(m.contentWidth, m.contentHeight, window.width(), window.height());
  QPoint at(static_cast<int>(b.centerX() * vp.scale + vp.offsetX), static_cast<int>(b.centerY() * vp.scale + vp.offsetY));
  QTest::mousePress(&window, Qt::LeftButton, {}, at);
  backend.frames(1);
  QTest::mouseRelease(&window, Qt::LeftButton, {}, at);
  backend.frames(2);
}

// A real mouse click in the page at "x,y,innerWidth", as a script in the page
// reports it: CSS pixels, scaled to the view's pixels by the page's zoom.
inline ::testing::AssertionResult clickInPage(eng::qt::NativeWebView& view, const std::string& xyw) {
  double x = 0, y = 0, w = 0;
  if (std::sscanf(xyw.c_str(), "%lf,%lf,%lf", &x, &y, &w) != 3 || w <= 0)
    return ::testing::AssertionFailure() << "no point: " << xyw;
  QWidget* target = view.widget()->focusProxy();
  if (!target) return ::testing::AssertionFailure() << "the page has no widget to click";
  double zoom = view.widget()->width() / w;
  QPoint at(std::lround(x * zoom), std::lround(y * zoom));
  QTest::mouseClick(target, Qt::LeftButton, {}, at);
  return ::testing::AssertionSuccess();
}

// How long a wait for an event may last: a browser that starts on a machine
// whose every core is busy takes seconds. A wait ends as soon as its event has come.
inline constexpr int kPatienceMs = 60000;

// Counts and closes every modal box that opens while it lives, so a dialog
// fails the test that raised it instead of holding it in the box's own loop.
class ModalWatch {
 public:
  ModalWatch() {
    timer_.setInterval(50);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        ++seen;
        w->close();
      }
    });
    timer_.start();
  }
  int seen = 0;

 private:
  QTimer timer_;
};

struct QtStage {
  explicit QtStage(double pixelW = 272, double pixelH = 408, bool simulator = true,
                   std::shared_ptr<eng::qt::Keyring> keyring = nullptr, std::vector<std::string> secrets = {}) {
    eng::qt::QtOptions o;
    o.keyring = std::move(keyring);
    o.secrets = std::move(secrets);
    o.documentsDir = docs.path().toStdString();
    o.echoConsole = false;
    o.device.simulator = simulator;
    o.device.pixelWidth = pixelW;
    o.device.pixelHeight = pixelH;
    backend = std::make_unique<eng::qt::QtBackend>(o);
    backend->system().openForReal = false;
  }
  eng::Runtime& rt() { return backend->runtime(); }
  eng::Group& stage() { return backend->runtime().stage(); }
  std::string docPath(const std::string& name) const { return docs.path().toStdString() + "/" + name; }

  // Runs frames in real time (replies come over loopback, a browser loads its
  // page) until done holds; false once ms have passed without.
  bool until(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
      if (t.elapsed() > ms) return false;
      backend->frames(1);
      QThread::msleep(5);
    }
    return true;
  }
  // The same, as a test's condition: when the time runs out, the failure
  // names what was awaited.
  ::testing::AssertionResult waitFor(const std::string& what, const std::function<bool()>& done,
                                     int ms = kPatienceMs) {
    if (until(done, ms)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited " << ms << " ms for " << what;
  }
  // What a script run in the page gives back; empty when no answer came in ms.
  std::string evaluate(eng::qt::NativeWebView& view, const std::string& js, int ms = kPatienceMs) {
    // Shared, so that an answer after the wait writes nowhere harmful.
    auto answer = std::make_shared<std::optional<std::string>>();
    view.evaluate(js, [answer](const std::string& r) { *answer = r; });
    until([&] { return answer->has_value(); }, ms);
    return answer->value_or("");
  }
  // A round trip through the page, then the frames that hand on what it
  // posted: whatever the page reported before is in by then.
  ::testing::AssertionResult drain(eng::qt::NativeWebView& view) {
    if (evaluate(view, "'drained'") != "drained") return ::testing::AssertionFailure() << "the page never answered";
    backend->frames(2);
    return ::testing::AssertionSuccess();
  }

  QTemporaryDir docs;
  std::unique_ptr<eng::qt::QtBackend> backend;
};

}  // namespace qt_testing
