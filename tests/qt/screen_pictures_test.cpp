// Pictures of every stop of the screen tour at three shapes, web pages drawn
// by real browser views, for looking at: written when OSKRA_PICTURES names a
// folder (scripts/pictures.sh does).
#include <QDir>
#include <cstdlib>

#include "shell/app.hpp"
#include "engine/core/controls.hpp"
#include "qt_fixture.hpp"
#include "screen_tour.hpp"

TEST(ScreenPictures, EveryStopAtThreeShapes) {
  const char* out = std::getenv("OSKRA_PICTURES");
  if (!out || !*out) GTEST_SKIP() << "set OSKRA_PICTURES to a folder to write the pictures";
  const tour::Shape shapes[] = {{"320x480", 320, 480}, {"360x640", 360, 640}, {"1080x2340", 1080, 2340}};
  for (const auto& shape : shapes) {
    QDir dir(QString::fromUtf8(out) + "/" + shape.name);
    ASSERT_TRUE(dir.mkpath(".")) << dir.path().toStdString();
    tour::walk(shape, [&](const tour::Stop& stop, qt_testing::QtStage& st, tour::Visit& v) {
      EXPECT_TRUE(stop.overlay || !tour::covered(st.rt())) << shape.name << " " << stop.name << " is covered";
      auto save = [&](const std::string& name) {
        QString file = dir.filePath(QString::fromStdString(name) + ".png");
        EXPECT_TRUE(st.backend->renderStage().save(file)) << file.toStdString();
      };
      save(stop.name);
      // A page that scrolls also at the end of its range, where its last buttons stand.
      bool scrolls = false;
      for (auto& sv : eng::objectsOfKind<eng::ScrollView>(v.view(), eng::Kind::ScrollView))
        if (sv->minContentY() < sv->contentY() && !sv->isLocked()) {
          sv->setContentY(sv->minContentY());
          scrolls = true;
        }
      if (scrolls) {
        v.frames();
        save(stop.name + "-end");
      }
    }, /*pages=*/true);
  }
}
