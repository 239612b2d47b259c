// Test load calculator, page 1: the 110 % and 125 % test loads from the rated capacity.
#include "tools/ToolsPages/TestLoad/testLoadMath.hpp"
#include "tools/ToolsPages/TestLoad/testLoadScenes.hpp"
#include "tools/ToolsPages/examLayout.hpp"
#include "tools/ToolsPages/kit.hpp"
#include "shell/sceneNames.hpp"

namespace app::testLoad {
namespace {

using namespace exam;
using namespace testLoadMath;

// Shows the two test loads while the rated capacity is typed, and on Next hands them to page 2
// through the scene store. The edit handler writes the visible texts, while the Next callback
// works the loads out again from the number nextStep has checked. On opening, the page refills the
// field and both results from the store, so coming back from page 2 shows the earlier figures.
// Leaving by the back button removes the keys.
class TestLoad1 : public TestLoadPage {
  void create(const eng::SceneEvent&) override {
    buildFrame(kTitle, [] { kit::goBack(scene::kToolsInfo, kKeys); });
    auto* g = &makeScrollingContent(kit::Scrolling::Locked)->content();

    double y = kit::stepHeading(g, 1, "Enter values", kLeft, 10) + 10;
    auto row = labelRow(g, "Rated Capacity (kg)", {"at radius at which the test load is to be applied"}, y,
                        labelWrap(m.totalWidth));
    y = row.bottom + kRowGap;
    // resultRow takes y by reference and moves it below the row it adds, so the second row and the
    // note follow on.
    auto t110 = resultRow(g, "110% Test Load", y);
    auto t125 = resultRow(g, "125% Test Load", y);
    y = note(g,
             "Note: remember to account for the weight of any lifting accessories when making up the test load "
             "(see next step).",
             y, G().font1, 10);

    auto field = kit::newDecimalField(
        g, inputCentreX(m.totalWidth), row.centreY,
        eng::guard(eng::owners(t110, t125), [](eng::Text& a, eng::Text& b, eng::TextField& f) {
          // An empty field clears both results, but text such as "." that is not yet a number
          // leaves the last ones in place. 2000 gives 2200 and 2500.
          if (f.text().empty()) return setTexts(a, "", b, "");
          if (auto c = kit::readField(f)) setTexts(a, kg(testLoad110(*c)), b, kg(testLoad125(*c)));
        }));

    auto& store = eng::rt().scenes();
    kit::restoreStored({{field, "ratedCapacity"}});
    // Restoring the field's text runs no edit handler, so the results are filled from their own
    // keys.
    if (store.hasVariable("testLoadB") && store.hasVariable("testLoadC")) {
      t110->setText(kit::storedText(store.getVariable("testLoadB")) + " kg");
      t125->setText(kit::storedText(store.getVariable("testLoadC")) + " kg");
    }

    addNextButton(g, centreX(), buttonBelow(y), [field] {
      kit::NextOptions opt;
      // Runs after the field has passed as a number and before page 2 shows, so page 2 finds both
      // loads in the store.
      opt.alsoStore = [](const std::vector<double>& v) {
        eng::rt().scenes().setVariable("testLoadB", testLoad110(v[0]));
        eng::rt().scenes().setVariable("testLoadC", testLoad125(v[0]));
      };
      kit::nextStep({{field, "ratedCapacity"}}, kPage2, opt);
    });
  }
};

}  // namespace

ENG_REGISTER_SCENE(scene::kTestLoad1, TestLoad1);

}  // namespace app::testLoad
