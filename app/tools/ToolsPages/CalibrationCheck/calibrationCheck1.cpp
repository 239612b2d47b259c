// Calibration check calculator, page 1: the capacity and radii.
#include "tools/ToolsPages/CalibrationCheck/calibrationCheckScenes.hpp"
#include "tools/ToolsPages/examLayout.hpp"
#include "tools/ToolsPages/kit.hpp"
#include "shell/sceneNames.hpp"

namespace app::calibrationCheck {
namespace {

using namespace exam;

// Builds a form of four decimal fields, the capacity and three radii, and works out the test load
// as 1.1 times the capacity. Typing a capacity only refreshes the text on screen; the Next button
// stores the load for page 2. Each field is paired with the scene variable key it is restored
// from, so a later visit can refill the form.
class Calibration1 : public kit::ToolPage {
  void create(const eng::SceneEvent&) override {
    buildFrame(kTitle, [] { kit::goBack(scene::kToolsInfo, kKeys); }, 14);
    auto* g = &makeScrollingContent(kit::Scrolling::Locked)->content();
    double wrap = labelWrap(m.totalWidth);
    double fx = inputCentreX(m.totalWidth);

    double y = kit::stepHeading(g, 1, "Enter values", kLeft, 10, {.stepShown = false, .boldInstruction = true}) + 10;
    auto rowC = labelRow(g, "Rated Capacity (kg)", {"at maximum hydraulic radius"}, y, wrap);
    auto testLoad =
        placeText(g, "Test load required = 0", kLeft, rowC.bottom + kRowGap, kTopLeft, kInk, {G().font1, 13, 250});
    y = bottomOf(*placeText(g,
                            "Remember that the test load is the combination of the test weight and any lifting "
                            "accessories used.",
                            kLeft, bottomOf(*testLoad) + 4, kTopLeft, kInk, {G().font1, 7, 220})) +
        kRowGap;
    // The capacity must stay the first entry, because the Next handler reads it as v[0].
    std::vector<kit::StepValue> values;
    values.push_back({kit::newDecimalField(g, fx, rowC.centreY,
                                           eng::guard(testLoad,
                                                      [](eng::Text& t, eng::TextField& f) {
                                                        // When the field yields no number the text keeps its
                                                        // last value. A capacity of 2000 shows a load of
                                                        // 2200 kg.
                                                        if (auto c = kit::readField(f))
                                                          t.setText("Test load required = " +
                                                                    plainNumber(*c * 1.1) + " kg");
                                                      })),
                      "ratedCapacity"});
    struct Radius {
      const char *label, *key;
    } radii[] = {{"Maximum hydraulic radius (m)", "maximumHydraulicRadius"},
                 {"Radius at which the 90% warning occurred (m)", "warningRadius90"},
                 {"Radius at which the 100% warning/lock out occurred (m)", "warningRadius100"}};
    for (auto& r : radii) {
      auto row = labelRow(g, r.label, {}, y, wrap);
      values.push_back({kit::newDecimalField(g, fx, row.centreY), r.key});
      y = row.bottom + kRowGap;
    }

    // Only two of the four keys are tested before all fields are restored. The load text is then
    // set from its own stored variable, not recalculated from the capacity.
    if (allStored({"ratedCapacity", "maximumHydraulicRadius"})) {
      kit::restoreStored(values);
      testLoad->setText("Test load required = " +
                        kit::storedText(eng::rt().scenes().getVariable("testLoadRequired")) + " kg");
    }

    // After the loop y already includes the gap for another row, so it is taken off to place the
    // button from the last row's bottom.
    addNextButton(g, centreX(), buttonBelow(y - kRowGap), [values] {
      kit::NextOptions opt;
      // The load is stored under its own key since it has no input field and so no entry in
      // values.
      opt.alsoStore = [](const std::vector<double>& v) {
        eng::rt().scenes().setVariable("testLoadRequired", v[0] * 1.1);
      };
      kit::nextStep(values, kPage2, opt);
    });
  }
};

}  // namespace

ENG_REGISTER_SCENE(scene::kCalibration1, Calibration1);

}  // namespace app::calibrationCheck
