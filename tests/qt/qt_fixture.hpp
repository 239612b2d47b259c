// A Qt backend with a fresh documents folder, and pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <memory>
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

  QTemporaryDir docs;
  std::unique_ptr<eng::qt::QtBackend> backend;
};

}  // namespace qt_testing
