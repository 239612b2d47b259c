// The examination tools' screens drawn offscreen, filled in. Each picture is
// written to the temporary folder as oskra-exam-<name>.png.
#include <QDir>

#include <functional>

#include "shell/app.hpp"
#include "engine/core/controls.hpp"
#include "engine/core/scene.hpp"
#include "qt_fixture.hpp"
#include "shell/skeleton.hpp"

namespace {

using qt_testing::QtStage;

// Runs a table of shots through one running app. Each row sets its scene variables, opens a scene,
// types into the fields, scrolls or taps where the row asks, and ends in a saved picture whose
// dark pixels are counted. The variables go in before the scene opens, and the tap comes last so
// that the open wheel is in the picture. The scale is 544 / 272 = 816 / 408 = 2, and the factors
// of 2 in the pixel check depend on it.
constexpr int kW = 544, kH = 816;  // content 272 x 408 at two pixels per point

// Rows are filled by position, so a new member belongs at the end with a default; one put in the
// middle would shift the values of the existing rows.
struct Shot {
  // Becomes part of the file name: two rows with the same name would overwrite each other's
  // picture.
  const char* name;
  const char* scene;
  std::vector<const char*> typed;  // into the page's fields, in order
  std::function<void(eng::Runtime&)> before;  // store values the page reads
  bool tapSelector = false;                    // open the Yes/No wheel
  double scrollBy = 0;                         // points the content is scrolled up
};

// Typed values are matched to this list by index, so the order of the list decides which field
// gets which value.
std::vector<std::shared_ptr<eng::TextField>> fieldsOf(const eng::ObjectPtr& root) {
  return eng::objectsOfKind<eng::TextField>(root, eng::Kind::TextField);
}

// Keeps the first match while the walk runs on to its end; null when no object has the name.
eng::ObjectPtr findNamed(const eng::ObjectPtr& root, const std::string& name) {
  eng::ObjectPtr found;
  eng::forEachObject(root, [&](const eng::ObjectPtr& o) {
    if (!found && o->debugName == name) found = o;
  });
  return found;
}

// The distance changes sign: 2000 sets a content position of -2000, in every scroll view under the
// root.
void scrollAll(const eng::ObjectPtr& root, double by) {
  for (auto& sv : eng::objectsOfKind<eng::ScrollView>(root, eng::Kind::ScrollView)) sv->setContentY(-by);
}

// All three go in as text, the years included, so a row can also give an empty year or "-1".
void answers(eng::Runtime& rt, const char* manufacture, const char* installation, const char* reinstallation) {
  rt.scenes().setVariable("yearOfManufacture", manufacture);
  rt.scenes().setVariable("yearOfInstallation", installation);
  rt.scenes().setVariable("isReinstallation", reinstallation);
}

}  // namespace

TEST(QtExamScreens, EveryScreenDrawsFilledIn) {
  const Shot shots[] = {
      {"testload-1", "ToolsPages.TestLoad.testLoad1", {"1234.5"}},
      {"testload-2", "ToolsPages.TestLoad.testLoad2", {"30", "12.5"},
       [](eng::Runtime& rt) {
         rt.scenes().setVariable("testLoadB", 1100.0);
         rt.scenes().setVariable("testLoadC", 1250.0);
       }},
      {"stability", "ToolsPages.StabilityTest.stabilityTest1", {"1000", "500"}},
      {"calibration-1", "ToolsPages.CalibrationCheck.calibrationCheck1", {"1000", "10", "8.5", "9"}},
      {"calibration-2", "ToolsPages.CalibrationCheck.calibrationCheck2", {},
       [](eng::Runtime& rt) {
         // The first pair names its type because the list's element type is deduced from it; the
         // bare braces after it convert to that type.
         for (auto [k, v] : {std::pair{"ratedCapacity", 1000.0}, {"testLoadRequired", 1100.0},
                             {"maximumHydraulicRadius", 10.0}, {"warningRadius90", 8.5}, {"warningRadius100", 9.0}})
           rt.scenes().setVariable(k, v);
       }},
      {"sinkrate-1", "ToolsPages.SinkRate.sinkRate1", {"10", "1500"}, nullptr, true},
      {"sinkrate-2", "ToolsPages.SinkRate.sinkRate2", {},
       [](eng::Runtime& rt) {
         rt.scenes().setVariable("hydraulicRadius", 11.99);
         rt.scenes().setVariable("ratedCapacity", 1500.0);
         rt.scenes().setVariable("timberHandling", 0);
       }},
      {"safety-form", "ToolsPages.SafetySystemsCheck.safetySystemsCheck", {"1994", "2020"}, nullptr, true},
      {"safety-comments", "ToolsPages.SafetySystemsCheck.safetySystemsCheckReinstallation", {},
       [](eng::Runtime& rt) { answers(rt, "1994", "2020", "Yes"); }},
      {"safety-comments-end", "ToolsPages.SafetySystemsCheck.safetySystemsCheckReinstallation", {},
       [](eng::Runtime& rt) { answers(rt, "1994", "2020", "Yes"); }, false, 2000},
      {"safety-result-reinstallation", "ToolsPages.SafetySystemsCheck.safetySystemsCheckResult", {},
       [](eng::Runtime& rt) { answers(rt, "1994", "2020", "Yes"); }},
      {"safety-result-2010", "ToolsPages.SafetySystemsCheck.safetySystemsCheckResult", {},
       [](eng::Runtime& rt) { answers(rt, "", "2010", "No"); }},
      {"safety-result-none", "ToolsPages.SafetySystemsCheck.safetySystemsCheckResult", {},
       [](eng::Runtime& rt) { answers(rt, "", "-1", "No"); }},
      {"preop", "ToolsPages.PreopCheck.preopCheck1", {"A. Driver", "AB12 CDE", "Type 16"}},
  };
  QtStage st(kW, kH, /*simulator=*/true);
  app::App a(st.rt());
  a.start();
  // Longer than the 400 ms the bottom bar takes to slide in, so the first shot does not catch it
  // moving.
  st.backend->advance(1000);
  auto& scenes = st.rt().scenes();
  for (const auto& s : shots) {
    if (s.before) s.before(st.rt());
    app::gotoScene(s.scene);
    ASSERT_EQ(scenes.currentName(), s.scene);
    auto view = scenes.currentScene()->view;
    auto fields = fieldsOf(view);
    // Pages may have more fields than the row fills, but not fewer: the loop below indexes by the
    // typed values and would run past the end.
    ASSERT_GE(fields.size(), s.typed.size()) << s.name;
    for (size_t i = 0; i < s.typed.size(); ++i) fields[i]->userInput(s.typed[i]);
    if (s.scrollBy > 0) scrollAll(view, s.scrollBy);
    if (s.tapSelector) {
      auto selector = findNamed(view, "selectorField");
      ASSERT_TRUE(selector) << s.name;
      qt_testing::tapCentre(st.rt(), *selector);
    }
    st.backend->frames(2);
    QImage img = st.backend->renderStage();
    QString file = QDir::temp().filePath(QString("oskra-exam-%1.png").arg(s.name));
    ASSERT_TRUE(img.save(file)) << file.toStdString();
    // Covers content points 60 to 300 of 408, which leaves out the top 60 and the bottom 108. A
    // page that came up blank there fails, and the remaining shots are still drawn.
    EXPECT_GT(qt_testing::darkPixels(img, QRect(0, 2 * 60, kW, 2 * 240)), 200) << s.name;
  }
}
