// The document lists, the course booking list and its instructor filter drawn
// offscreen on three screen shapes, with the stand-in server's sample content
// over the Qt network client. Each picture is written to the temporary folder
// as oskra-lists-<name>-<width>x<height>.png.
#include <QDir>

#include "shell/app.hpp"
#include "engine/core/scene.hpp"
#include "shell/pindleLib_store.hpp"
#include "qt_fixture.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"
#include "standin.hpp"

namespace {

using Json = nlohmann::json;
namespace scene = app::scene;

// Frames until the scene shows at least rows bar rows.
::testing::AssertionResult waitForRows(qt_testing::QtStage& st, size_t rows) {
  return st.waitFor(std::to_string(rows) + " bar rows", [&] {
    size_t n = 0;
    eng::forEachObject(st.rt().stagePtr(), [&](const eng::ObjectPtr& o) {
      if (o->kind() == eng::Kind::Image && static_cast<eng::Image*>(o.get())->path == "IMG/ToolsScene/smallBar.png")
        ++n;
    });
    return n >= rows;
  });
}

}  // namespace

TEST(QtRestrictedLists, DrawnOnThreeScreenShapes) {
  standin::Server server{{.fixturesDir = STANDIN_FIXTURES, .checkConstant = app::Settings{}.checkConstant}};
  ASSERT_GT(server.start(0), 0);
  struct Shot {
    const char* name;
    const char* scene;
    size_t rows;  // bar rows the picture waits for
    const char* user;
    Json data;
  };
  const Json member = {{"access_mem", 1}, {"access_ins", 0}};
  const Json provider = {{"access_mem", 0.5}, {"cl_user", "1"}};
  const Shot shots[] = {
      {"member-area", scene::kMemberArea, 5, "member1", member},
      {"guidance", scene::kGuidanceNotes, 3, "member1", member},
      {"instructor-area", scene::kInstructorArea, 3, "instructor1", {{"access_ins", "1"}}},
      {"bookings", scene::kCourseBookingList, 5, "provider1", provider},
      {"instructors", scene::kCourseInstructorsList, 4, "provider1", provider},
  };
  for (auto [w, h] : {std::pair{320, 480}, {360, 640}, {1080, 2340}}) {
    qt_testing::QtStage st(w, h, /*simulator=*/true);
    app::App a(st.rt());
    a.globals().settings.serverBase = server.baseUrl();
    a.start();
    st.backend->advance(1000);
    for (const auto& s : shots) {
      pindleLib::setSaveValue("userDetails", Json{{"username", s.user}, {"data", s.data}});
      pindleLib::setSavedToken("sampleToken");
      if (std::string(s.scene) == scene::kCourseInstructorsList)
        st.rt().scenes().setVariable("insdata", Json::parse(R"([{"ins_id": "12", "ins_name": "Ingrid Instructor"},
          {"ins_id": "14", "ins_name": "Owen Oakes"}, {"ins_id": "15", "ins_name": "Priya Nair"}])"));
      app::gotoScene(s.scene);
      ASSERT_EQ(st.rt().scenes().currentName(), s.scene);
      EXPECT_TRUE(waitForRows(st, s.rows)) << s.name << " at " << w << "x" << h;
      st.backend->advance(500);  // the loading overlay fades out
      QImage img = st.backend->renderStage();
      QString file = QDir::temp().filePath(QString("oskra-lists-%1-%2x%3.png").arg(s.name).arg(w).arg(h));
      ASSERT_TRUE(img.save(file)) << file.toStdString();
      EXPECT_GT(qt_testing::darkPixels(img, QRect(0, img.height() / 6, img.width(), img.height() / 3)), 200) << s.name;
    }
  }
}
