// The app's home screen on the Qt backend, drawn offscreen and read back.
#include <QDir>

#include "shell/app.hpp"
#include "engine/core/scene.hpp"
#include "qt_fixture.hpp"

namespace {

using qt_testing::QtStage;

// A tall phone at two pixels per point: content 272 x 408, visible
// 272 x 484, so the screen runs from y -38 to 446 in content points.
constexpr int kW = 544, kH = 968;
int px(double contentX) { return static_cast<int>(contentX * 2); }
int py(double contentY) { return static_cast<int>((contentY + 38) * 2); }

bool bluish(QColor c) { return c.blue() > c.red() + 40 && c.red() < 80; }
bool darkGrey(QColor c) { return c.value() < 70 && std::abs(c.red() - c.blue()) < 30; }
bool white(QColor c) { return c.red() > 240 && c.green() > 240 && c.blue() > 240; }

TEST(QtHomeScreen, SimulatorDrawsHeaderTilesAndBar) {
  QtStage st(kW, kH, /*simulator=*/true);
  app::App a(st.rt());
  a.start();
  st.backend->advance(1000);  // the bar slides in over 400 ms
  ASSERT_EQ(st.rt().scenes().currentName(), "homeScene");
  ASSERT_DOUBLE_EQ(st.rt().metrics().originY, -38);

  QImage img = st.backend->renderStage();
  QString file = QDir::temp().filePath("oskra-home-qt.png");
  ASSERT_TRUE(img.save(file)) << file.toStdString();

  // Header: dark blue across the top, white logo in the middle.
  EXPECT_TRUE(bluish(img.pixelColor(px(20), py(-20))));
  EXPECT_TRUE(bluish(img.pixelColor(px(250), py(10))));
  int logoInk = 0;
  for (int x = px(100); x < px(172); ++x) logoInk += white(img.pixelColor(x, py(-1)));
  EXPECT_GT(logoInk, 10);

  // First tile (Tools): white block from y 17 to 95, the icon at its left.
  EXPECT_TRUE(white(img.pixelColor(px(235), py(30))));
  QColor icon = img.pixelColor(px(12), py(40));
  EXPECT_GT(icon.red(), icon.blue() + 60) << "the tools icon is orange";
  int titleInk = 0;
  for (int x = px(90); x < px(130); ++x) titleInk += img.pixelColor(x, py(49)).value() < 100;
  EXPECT_GT(titleInk, 4) << "the title \"Tools\" beside the icon";

  // Bottom bar from y 402 to 446: dark, with light icons.
  EXPECT_TRUE(darkGrey(img.pixelColor(px(3), py(440))));
  int light = 0;
  for (int x = 0; x < kW; ++x) light += img.pixelColor(x, py(420)).value() > 140;
  EXPECT_GT(light, 20);
}

TEST(QtHomeScreen, DeviceShowsTheSplashFirst) {
  QtStage st(kW, kH, /*simulator=*/false);
  app::App a(st.rt());
  a.start();
  st.backend->advance(1300);  // half way through the fade-in
  QImage splash = st.backend->renderStage();
  QColor centre = splash.pixelColor(kW / 2, kH / 2);
  EXPECT_TRUE(white(centre) || bluish(centre)) << centre.name().toStdString();
  EXPECT_TRUE(bluish(splash.pixelColor(10, kH - 10)));
  EXPECT_EQ(st.rt().scenes().currentName(), "");
  // Its picture of 2048 pixels square is held at the 1434 it shows at.
  const std::string picture = st.backend->files().resourceDir() + "/splash.png";
  EXPECT_EQ(st.backend->renderer().decodedSize(picture), QSize(1434, 1434));

  st.backend->advance(1000);
  EXPECT_EQ(st.rt().scenes().currentName(), "homeScene");
  st.backend->renderStage();
  EXPECT_TRUE(st.backend->renderer().decodedSize(picture).isEmpty()) << "the splash's picture is still held at home";
}

}  // namespace
