// The picker wheel and the loading overlay drawn by the Qt renderer.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "shell/app.hpp"
#include "engine/core/scene.hpp"
#include "engine/qt/backend.hpp"
#include "shell/globalHelpers.hpp"
#include "shell/globals.hpp"
#include "shell/pickerWheel.hpp"
#include "shell/pindleLib_images.hpp"

namespace {

int inkIn(const QImage& img, const QRect& r, int below = 100) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (img.valid(x, y) && qGray(img.pixel(x, y)) < below) ++n;
  return n;
}

// The app on the Qt backend at two pixels a point: content 272 x 408.
struct QtApp {
  QtApp() {
    eng::qt::QtOptions o;
    o.documentsDir = docs.path().toStdString();
    o.echoConsole = false;
    o.device.simulator = true;
    o.device.pixelWidth = 544;
    o.device.pixelHeight = 816;
    backend = std::make_unique<eng::qt::QtBackend>(o);
    a = std::make_unique<app::App>(backend->runtime());
    a->start();
    backend->advance(500);
  }
  ~QtApp() {
    a.reset();
    backend.reset();
  }
  QTemporaryDir docs;
  std::unique_ptr<eng::qt::QtBackend> backend;
  std::unique_ptr<app::App> a;
};

}  // namespace

TEST(QtPicker, WheelDrawsItsRowsAboveTheBarWithTheChosenRowInTheBand) {
  QtApp q;
  auto& backend = *q.backend;

  auto field = app::SelectorField::make(backend.runtime().scenes().currentScene()->view.get(), 200, 150);
  auto wheel = app::createPickerWheel(std::vector<std::string>{"Yes", "No"}, field->label);
  auto spinner = pindleLib::getSpinner();
  spinner->x = 136;
  spinner->y = 120;
  backend.advance(100);
  QImage img = backend.renderStage();
  img.save(QDir::temp().filePath("oskra-picker-qt.png"));

  // The wheel covers the foot of the screen, the bar included: light grey.
  QColor top = img.pixelColor(20, (408 - 170) * 2);
  EXPECT_GT(top.red(), 200);
  EXPECT_GT(qGray(img.pixel(20, 400 * 2)), 200);
  // "No" (row 2) sits in the band across the wheel's middle, "Yes" above it.
  int bandY = (408 - 90) * 2;
  int rowH = static_cast<int>(eng::PickerWheel::kRowHeight * 2);
  EXPECT_GT(inkIn(img, QRect(200, bandY - rowH / 2 + 4, 144, rowH - 8)), 30);
  EXPECT_GT(inkIn(img, QRect(200, bandY - rowH * 3 / 2 + 4, 144, rowH - 8), 160), 30);
  EXPECT_EQ(inkIn(img, QRect(200, bandY + rowH / 2 + 4, 144, rowH - 8), 160), 0);  // nothing below the last row
  // The spinner's spokes around its centre.
  EXPECT_GT(inkIn(img, QRect(136 * 2 - 20, 120 * 2 - 20, 40, 40), 200), 10);
}

TEST(QtLoadingOverlay, DimsTheScreenUnderTheBarWithItsTextInTheMiddle) {
  QtApp q;
  auto& backend = *q.backend;
  QImage before = backend.renderStage();
  app::showMessage("Loading News");
  backend.advance(500);
  QImage img = backend.renderStage();
  img.save(QDir::temp().filePath("oskra-overlay-qt.png"));

  QPoint tile(470, 260), bar(20, 800);
  EXPECT_LT(qGray(img.pixel(tile)), qGray(before.pixel(tile)) * 0.6);  // dimmed by half
  EXPECT_EQ(img.pixel(bar), before.pixel(bar));                         // the bar is drawn above it
  int white = 0;
  for (int x = 180; x < 364; ++x) white += qGray(img.pixel(x, 408)) > 230;
  EXPECT_GT(white, 5);
}

TEST(QtPicker, ALabelWiderThanItsColumnIsNarrowedNotCut) {
  QtApp q;
  auto& backend = *q.backend;
  auto wheel = eng::PickerWheel::make({{eng::Align::Right, 60, 1, {"September"}}}, 272, 180);
  wheel->y = 228;
  backend.runtime().stage().insert(wheel);
  backend.frames(1);
  QImage img = backend.renderStage();
  int left = static_cast<int>(wheel->columnLeft(1) * 2), right = left + 120;
  QRect band(0, (228 + 90) * 2 - 20, 544, 40);
  int first = -1, last = -1;
  for (int x = band.left(); x <= band.right(); ++x)
    if (inkIn(img, QRect(x, band.top(), 1, band.height())) > 0) {
      if (first < 0) first = x;
      last = x;
    }
  ASSERT_GE(first, 0) << "no label drawn";
  EXPECT_GE(first, left + 8) << "the label's start is cut at the column's edge";
  EXPECT_LE(last, right);
  EXPECT_GT(last - first, 60) << "still readable across the column";
}
