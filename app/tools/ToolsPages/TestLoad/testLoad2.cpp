// Test load calculator, page 2: the test weights still needed once the lifting
// accessories are taken off.
#include "tools/ToolsPages/TestLoad/testLoadMath.hpp"
#include "tools/ToolsPages/TestLoad/testLoadScenes.hpp"
#include "tools/ToolsPages/examLayout.hpp"
#include "tools/ToolsPages/kit.hpp"
#include "shell/sceneNames.hpp"

namespace app::testLoad {
namespace {

using namespace exam;
using namespace testLoadMath;

// Subtracts the typed weights of slings and shackles from the two test loads page 1 stored, and
// shows the test weights left to make up on each edit. The results stay blank until both fields
// read as numbers. Nothing typed here is stored. Back leaves the keys in place so that page 1 can
// refill itself, while Restart removes them and opens page 1 empty.
class TestLoad2 : public TestLoadPage {
  void create(const eng::SceneEvent&) override {
    buildFrame(kTitle, [] { kit::goBack(kPage1); });
    auto* g = &makeScrollingContent(kit::Scrolling::Free)->content();

    double y = kit::stepHeading(g, 2, "Enter values", kLeft, 10) + 10;
    auto rowA = labelRow(g, "Weight of chains/slings (kg)", {}, y, labelWrap(m.totalWidth));
    y = rowA.bottom + kRowGap;
    auto rowS = labelRow(g, "Weight of shackles/lifting eyes (kg)", {}, y, labelWrap(m.totalWidth));
    y = rowS.bottom + kRowGap;
    auto w110 = resultRow(g, "110% Test weight required", y);
    auto w125 = resultRow(g, "125% Test weight required", y);
    y = note(g, "The test load is the sum of all lifting accessories plus the test weight.", y, G().font1, 7) + 4;
    y = note(g,
             "Test weights and/or weighing equipment used must be accurate to within +/- 1% and calibrated "
             "within the last 12 months.",
             y, G().boldedFont, 7);

    // Made before the fields because their shared handler captures it; it is filled below.
    auto fields = newFieldList();
    auto onEdit = eng::guard(eng::owners(w110, w125), [fields](eng::Text& r110, eng::Text& r125, eng::TextField&) {
      auto numbers = kit::readFields(*fields);
      auto& store = eng::rt().scenes();
      // The stored loads are checked first because storedNumber reads a missing key as 0, which
      // would show a negative weight as if it were a result. On this early return the earlier
      // results stay.
      if (!numbers || !store.hasVariable("testLoadB") || !store.hasVariable("testLoadC")) return;
      double a = (*numbers)[0], s = (*numbers)[1];
      // With stored loads of 2200 and 2500, 50 of slings and 20 of shackles leave 2130 and 2430.
      setTexts(r110, kg(testWeight(kit::storedNumber("testLoadB"), a, s)), r125,
               kg(testWeight(kit::storedNumber("testLoadC"), a, s)));
    });
    double fx = inputCentreX(m.totalWidth);
    // Slings first, then shackles: the handler reads the numbers by this order.
    fields->push_back(kit::newDecimalField(g, fx, rowA.centreY, onEdit));
    fields->push_back(kit::newDecimalField(g, fx, rowS.centreY, onEdit));

    addRestartButton(g, restartWithoutKeys(centreX(), y, kPage1, kKeys));
  }
};

}  // namespace

ENG_REGISTER_SCENE(scene::kTestLoad2, TestLoad2);

}  // namespace app::testLoad
