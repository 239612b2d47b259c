// The lift-planning tools' screens drawn offscreen, filled in. Each picture is
// written to the temporary folder as oskra-lift-<name>.png.
#include <QDir>

#include <functional>

#include "shell/app.hpp"
#include "engine/core/controls.hpp"
#include "engine/core/scene.hpp"
#include "qt_fixture.hpp"
#include "shell/skeleton.hpp"

namespace {

using qt_testing::QtStage;

// Opens each page directly instead of clicking through to it: the variables a page reads are set
// first, then the scene is opened and a short wait lets delayed fields fill. After that come
// typing, an optional tap on a labelled button, an optional scroll, the picture and a count of
// dark pixels. All shots share one app and one set of scene variables, so a row that depends on
// certain values sets them itself.
constexpr int kW = 544, kH = 816;  // content 272 x 408 at two pixels per point

// Rows are filled by position, so one that only needs the last member still writes out those
// before it, as in nullptr, 0, "Yes".
struct Shot {
  const char* name;
  const char* scene;
  std::vector<const char*> typed;             // into the page's fields, in order
  std::function<void(eng::Runtime&)> before;  // store values the page reads
  double scrollBy = 0;                        // points the content is scrolled up
  // Must equal the label's whole text, capitals included; null means no tap.
  const char* tap = nullptr;                  // then the button with this label is tapped
};

// Taking Json values lets one call mix numbers, strings and arrays. Setting a key again replaces
// its value, which callers use to change a single input after a common set.
void set(eng::Runtime& rt, std::initializer_list<std::pair<const char*, eng::Json>> values) {
  for (auto& [k, v] : values) rt.scenes().setVariable(k, v);
}

// Gives the later pad pages a full set of inputs. The padcalc3 values are text, the same "6", "4",
// "2.5" and "0.5" that the pad-3 row types when auxSpan is "4"; passing "0" gives the case without
// an auxiliary span.
void padInputs(eng::Runtime& rt, const char* auxSpan) {
  set(rt, {{"groundBearingPressure", 200.0}, {"loaderCraneData", 164.808}, {"padcalc3f1", "6"},
           {"padcalc3f2", auxSpan}, {"padcalc3f3", "2.5"}, {"padcalc3f4", "0.5"},
           {"establishingForces", eng::Json::array({6, 4, 1.99, 0.5})}, {"padcalc4f1", "329.62"}});
}

}  // namespace

TEST(QtLiftScreens, EveryScreenDrawsFilledIn) {
  const Shot shots[] = {
      {"pad-1", "ToolsPages.PadSize.padSizeCalc1", {"200", "10"}},
      {"pad-2", "ToolsPages.PadSize.padSizeCalc2", {"10", "1000", "1", "2000"}},
      {"pad-3", "ToolsPages.PadSize.padSizeCalc3", {"6", "4", "2.5", "0.5"}},
      {"pad-4", "ToolsPages.PadSize.padSizeCalc4", {}, [](eng::Runtime& rt) { padInputs(rt, "4"); }},
      {"pad-6", "ToolsPages.PadSize.padSizeCalc6", {}, [](eng::Runtime& rt) { padInputs(rt, "4"); }},
      {"pad-5", "ToolsPages.PadSize.padSizeCalc5", {}, [](eng::Runtime& rt) { padInputs(rt, "4"); }},
      {"pad-5-noaux", "ToolsPages.PadSize.padSizeCalc5", {}, [](eng::Runtime& rt) { padInputs(rt, "0"); }},
      {"pad-4-zero-ground", "ToolsPages.PadSize.padSizeCalc4", {},
       [](eng::Runtime& rt) {
         // The common inputs go in first, because they set the ground pressure to 200; the zero
         // that follows has to come second to survive. The page must still draw with it.
         padInputs(rt, "4");
         set(rt, {{"groundBearingPressure", 0.0}});
       }},
      {"lift-start", "ToolsPages.LiftPlan.liftFirstChoice", {}},
      {"lift-contract-q1", "ToolsPages.LiftPlan.liftContractLiftQuestions", {}},
      {"lift-site-q1", "ToolsPages.LiftPlan.liftSiteVisitQuestions", {}},
      {"lift-site-q2", "ToolsPages.LiftPlan.liftSiteVisitQuestions", {}, nullptr, 0, "Yes"},
      {"lift-contract-result-1", "ToolsPages.LiftPlan.liftContractLiftResult", {},
       [](eng::Runtime& rt) { set(rt, {{"contractLiftResult", 1}}); }},
      {"lift-contract-result-2", "ToolsPages.LiftPlan.liftContractLiftResult", {},
       [](eng::Runtime& rt) { set(rt, {{"contractLiftResult", 2}}); }},
      {"lift-site-result-1", "ToolsPages.LiftPlan.liftSiteVisitResult", {},
       [](eng::Runtime& rt) { set(rt, {{"siteVisitResult", 1}}); }},
      {"lift-site-result-2", "ToolsPages.LiftPlan.liftSiteVisitResult", {},
       [](eng::Runtime& rt) { set(rt, {{"siteVisitResult", 2}}); }},
      {"sail-1", "ToolsPages.SailWind.sailWind1", {}},
      {"sail-1-end", "ToolsPages.SailWind.sailWind1", {}, nullptr, 200},
      {"sail-2", "ToolsPages.SailWind.sailWind2", {"2", "4", "12.5"}},
      {"sail-3", "ToolsPages.SailWind.sailWind3", {},
       [](eng::Runtime& rt) {
         set(rt, {{"sailWind1", 2.0}, {"sailWind2", 2.0}, {"sailWind3", 4.0}, {"sailWind4", 12.5}});
       }},
      {"sail-4", "ToolsPages.SailWind.sailWind4", {"10", "25"}},
      {"sail-4-end", "ToolsPages.SailWind.sailWind4", {"10", "25"}, nullptr, 300},
      {"reckoner", "ToolsPages.ReadyReckoner.readyReckonerCalc", {"10", "6"}, nullptr, 0, "Submit"},
      {"sling-1", "ToolsPages.SlingerSelector.slingerSelector1", {"3", "4"}},
      {"sling-2", "ToolsPages.SlingerSelector.slingerSelector2", {},
       [](eng::Runtime& rt) { set(rt, {{"slingerValue1", 5.0}}); }},
      {"sling-3", "ToolsPages.SlingerSelector.slingerSelector3", {"10"},
       [](eng::Runtime& rt) { set(rt, {{"slingerValue1", 5.0}, {"slingerValue5", 7.07}}); }},
      {"sling-4", "ToolsPages.SlingerSelector.slingerSelector4", {"10"}},
      {"sling-4-end", "ToolsPages.SlingerSelector.slingerSelector4", {"10"}, nullptr, 300},
  };
  QtStage st(kW, kH, /*simulator=*/true);
  app::App a(st.rt());
  a.start();
  // Lets the start-up animation finish: the bottom bar alone slides for 400 ms.
  st.backend->advance(1000);
  auto& scenes = st.rt().scenes();
  for (const auto& s : shots) {
    // Has to run before the scene opens, since the page reads these values as it is set up. Rows
    // without a function skip it.
    if (s.before) s.before(st.rt());
    app::gotoScene(s.scene);
    ASSERT_EQ(scenes.currentName(), s.scene);
    // The wait comes before any typing, so the delayed fill cannot land on top of the row's own
    // input.
    st.backend->advance(100);  // the sling length fills after 50 ms
    std::vector<std::shared_ptr<eng::TextField>> fields;
    std::shared_ptr<eng::ScrollView> sv;
    // One walk gathers the fields in tree order, which is the order the typed values follow, and
    // keeps only the first scroll view.
    eng::forEachObject(scenes.currentScene()->view, [&](const eng::ObjectPtr& o) {
      if (o->kind() == eng::Kind::TextField) fields.push_back(std::static_pointer_cast<eng::TextField>(o));
      if (o->kind() == eng::Kind::ScrollView && !sv) sv = std::static_pointer_cast<eng::ScrollView>(o);
    });
    // Guards the indexing in the next loop; a page may have more fields than the row fills.
    ASSERT_GE(fields.size(), s.typed.size()) << s.name;
    for (size_t i = 0; i < s.typed.size(); ++i) fields[i]->userInput(s.typed[i]);
    if (s.tap) {
      eng::ObjectPtr label;
      eng::forEachObject(scenes.currentScene()->view, [&](const eng::ObjectPtr& o) {
        // The kind is tested before the cast, which is only valid for a Text object. The first
        // label that matches wins, so a later one with the same words is ignored.
        if (!label && o->kind() == eng::Kind::Text && static_cast<eng::Text*>(o.get())->text() == s.tap) label = o;
      });
      ASSERT_TRUE(label) << s.name;
      // The label's centre lies on its button, so the tap goes through the app's normal touch
      // handling rather than calling the button's action.
      qt_testing::tapCentre(st.rt(), *label);
    }
    // The scroll view was found before the tap, so a row that both taps and scrolls would move the
    // old one if the tap rebuilt the page. No row does both.
    if (s.scrollBy > 0 && sv) sv->setContentY(-s.scrollBy);
    st.backend->frames(2);
    QImage img = st.backend->renderStage();
    QString file = QDir::temp().filePath(QString("oskra-lift-%1.png").arg(s.name));
    ASSERT_TRUE(img.save(file)) << file.toStdString();
    // At two pixels per point this is the band from y 120 to 600, the full width of the page. It
    // asks only for more than 200 dark pixels, so it catches a blank page, not a wrong figure; the
    // saved pictures are there for that.
    EXPECT_GT(qt_testing::darkPixels(img, QRect(0, 2 * 60, kW, 2 * 240)), 200) << s.name;
  }
}
