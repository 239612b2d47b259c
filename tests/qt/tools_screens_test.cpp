// The tools menu, lists, information and instructions pages drawn offscreen.
// Each picture is written to the temporary folder as oskra-tools-<name>.png.
#include <QDir>

#include "shell/app.hpp"
#include "engine/core/controls.hpp"
#include "engine/core/scene.hpp"
#include "qt_fixture.hpp"
#include "shell/skeleton.hpp"

namespace {

using qt_testing::QtStage;

// Content 272 x 408 at two pixels per point, no spare height.
constexpr int kW = 544, kH = 816;

// One picture to take: the two scene variables to set, the scene to open and how far to scroll
// before drawing. A null category clears its variable, as a tool of 0 does.
struct Shot {
  const char* name;
  const char* scene;
  eng::Json category;  // "toolsSelectedScene"
  int tool;            // "toolsInfoScene"; 0: unset
  double scrollBy;     // points the content is scrolled up
};

// One app goes through all the shots in order, so scene variables outlive the shot that set them,
// and each round has to write both again.
TEST(QtToolsScreens, EveryScreenDrawsHeaderContentAndBar) {
  const eng::Json lift = {{"category", "lift"}, {"title", "Lift Planning"}};
  const eng::Json exam = {{"category", "exam"}, {"title", "Thorough Examination"}};
  const Shot shots[] = {
      {"menu", "toolsScene", nullptr, 0, 0},
      {"list-lift", "toolsSelectedScene", lift, 0, 0},
      {"list-exam", "toolsSelectedScene", exam, 0, 0},
      {"info-1", "toolsInfoScene", nullptr, 1, 0},
      {"info-2-end", "toolsInfoScene", nullptr, 2, 400},
      {"info-4", "toolsInfoScene", nullptr, 4, 0},
      {"info-8", "toolsInfoScene", nullptr, 8, 0},
      {"info-10", "toolsInfoScene", nullptr, 10, 0},
      {"info-10-end", "toolsInfoScene", nullptr, 10, 400},
      {"instructions-1", "toolsInstructionsScene", nullptr, 1, 0},
      {"instructions-3", "toolsInstructionsScene", nullptr, 3, 0},
      {"instructions-3-notes", "toolsInstructionsScene", nullptr, 3, 300},
      {"instructions-3-quicktm", "toolsInstructionsScene", nullptr, 3, 0},
      {"instructions-3-end", "toolsInstructionsScene", nullptr, 3, 2000},
      {"instructions-5", "toolsInstructionsScene", nullptr, 5, 0},
      {"instructions-5-end", "toolsInstructionsScene", nullptr, 5, 2000},
      {"instructions-10", "toolsInstructionsScene", nullptr, 10, 0},
  };
  QtStage st(kW, kH, /*simulator=*/true);
  app::App a(st.rt());
  a.start();
  st.backend->advance(1000);
  auto& scenes = st.rt().scenes();
  for (const auto& s : shots) {
    // Set before the scene change, and also when null: otherwise "menu" would be fine but "info-1"
    // would still carry the category of "list-exam".
    scenes.setVariable("toolsSelectedScene", s.category);
    scenes.setVariable("toolsInfoScene", s.tool ? eng::Json(s.tool) : eng::Json());
    app::gotoScene(s.scene);
    ASSERT_EQ(scenes.currentName(), s.scene);
    std::vector<std::shared_ptr<eng::TextField>> fields;
    std::shared_ptr<eng::ScrollView> sv;
    // Keeps the first scroll view visited and the text fields in visiting order, which the indexes
    // below rely on.
    eng::forEachObject(scenes.currentScene()->view, [&](const eng::ObjectPtr& o) {
      if (o->kind() == eng::Kind::ScrollView && !sv) sv = std::static_pointer_cast<eng::ScrollView>(o);
      if (o->kind() == eng::Kind::TextField) fields.push_back(std::static_pointer_cast<eng::TextField>(o));
    });
    ASSERT_TRUE(sv) << s.name;
    // Content moves up as its y falls, so a scrollBy of 400 becomes a content y of -400.
    sv->setContentY(-s.scrollBy);
    // The name is compared because scene, tool and scroll are the same as for "instructions-3".
    if (fields.size() == 2 && std::string(s.name) == "instructions-3-quicktm") {  // being filled in
      fields[0]->userBegin();
      fields[0]->userInput("2.5");
      fields[1]->userInput("4");
      st.backend->advance(300);
    }
    st.backend->frames(2);
    QImage img = st.backend->renderStage();
    QString file = QDir::temp().filePath(QString("oskra-tools-%1.png").arg(s.name));
    // Saved ahead of the pixel checks, so a shot that fails them still leaves its picture to look
    // at.
    ASSERT_TRUE(img.save(file)) << file.toStdString();

    // Title ink in the header (white on blue), dark ink in the content, the bar at the foot.
    int titleInk = 0;
    // Samples one pixel row, y = 72 (36 points down), over the middle half of the width, x from
    // 136 to 407. The value is the largest of the three colour channels, so white letters count
    // and a blue below 201 does not.
    for (int x = kW / 4; x < 3 * kW / 4; ++x) titleInk += img.pixelColor(x, 2 * 36).value() > 200;
    EXPECT_GT(titleInk, 4) << s.name;
    // Pixel rows 120 to 719, which keeps the header row sampled above and the foot out of the
    // count.
    EXPECT_GT(qt_testing::darkPixels(img, QRect(0, 2 * 60, kW, 2 * 300)), 200) << s.name;
    // A pixel 6 in from the left and bottom edges; a value under 90 means all three channels are
    // dark there.
    EXPECT_LT(img.pixelColor(6, kH - 6).value(), 90) << s.name;
  }
}

}  // namespace
