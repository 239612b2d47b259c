// The directory screens drawn offscreen at three screen shapes, with their
// content from the stand-in server. Each picture is written to the temporary
// folder as oskra-directory-<shape>-<name>.png.
#include <QDir>

#include "shell/app.hpp"
#include "engine/core/controls.hpp"
#include "engine/core/scene.hpp"
#include "qt_fixture.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"
#include "standin.hpp"

namespace {

using qt_testing::QtStage;
namespace scene = app::scene;

struct Shot {
  const char* name;
  const char* scene;
  const char* waitFor;  // an image that shows once the reply is built; null: none
  double scrollBy = 0;  // points the content is scrolled up
};

bool showing(eng::Runtime& rt, const std::string& path) {
  bool found = false;
  eng::forEachObject(
      rt.stagePtr(),
      [&](const eng::ObjectPtr& o) {
        found = found || (o->kind() == eng::Kind::Image && static_cast<eng::Image&>(*o).path == path);
      },
      true);
  return found;
}

}  // namespace

TEST(QtDirectoryScreens, ListsDetailsFormsAndResultsAtThreeShapes) {
  standin::Server server({.fixturesDir = STANDIN_FIXTURES, .checkConstant = app::Settings{}.checkConstant});
  ASSERT_GT(server.start(0), 0);
  const Shot shots[] = {
      {"member-list", scene::kMemberDirectoryList, "IMG/TPDirectoryScene/infoButton.png"},
      {"details", scene::kMemberDetails, "IMG/TPDirectoryScene/homeIcon.png"},
      {"details-end", scene::kMemberDetails, "IMG/TPDirectoryScene/homeIcon.png", 5000},
      {"member-search", scene::kSearchMember, nullptr},
      {"tp-search", scene::kSearchTP, nullptr},
      {"tp-results", scene::kTPSearchResult, "IMG/TPDirectoryScene/infoButton.png"},
  };
  const std::pair<int, int> shapes[] = {{320, 480}, {360, 640}, {1080, 2340}};
  for (auto [w, h] : shapes) {
    QtStage st(w, h, /*simulator=*/true);
    app::App a(st.rt());
    a.globals().settings.serverBase = server.baseUrl();
    a.start();
    st.backend->advance(300);
    auto& scenes = st.rt().scenes();
    scenes.setVariable("MemberDirectory", "mmm");
    scenes.setVariable("MemberDetails", 11);
    scenes.setVariable("searchTPData", eng::Json{{"lorryLoader", true}});
    for (const auto& s : shots) {
      app::gotoScene(s.scene);
      ASSERT_EQ(scenes.currentName(), s.scene);
      // The reply comes over loopback in real time.
      if (s.waitFor)
        EXPECT_TRUE(st.waitFor(std::string(s.waitFor) + " shown", [&] { return showing(st.rt(), s.waitFor); }))
            << s.name << " " << w << "x" << h << " " << [&] {
          std::string all;
          for (auto& l : st.rt().consoleLines()) all += l + "\n";
          return all;
        }();
      if (s.scrollBy > 0)
        eng::forEachObject(scenes.currentScene()->view, [&](const eng::ObjectPtr& o) {
          if (o->kind() == eng::Kind::ScrollView) static_cast<eng::ScrollView&>(*o).setContentY(-s.scrollBy);
        });
      st.backend->frames(2);
      QImage img = st.backend->renderStage();
      QString file = QDir::temp().filePath(QString("oskra-directory-%1x%2-%3.png").arg(w).arg(h).arg(s.name));
      ASSERT_TRUE(img.save(file)) << file.toStdString();
      // Dark ink in the content below the header: rows, labels or the details.
      EXPECT_GT(qt_testing::darkPixels(img, QRect(0, img.height() / 5, img.width(), img.height() / 3)), 50)
          << s.name << " " << w << "x" << h;
    }
  }
}
