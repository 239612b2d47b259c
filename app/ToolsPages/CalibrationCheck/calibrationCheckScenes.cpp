// Calibration check calculator: the capacity and radii (page 1), then one
// verdict per warning window (page 2).
#include "ToolsPages/CalibrationCheck/calibrationMath.hpp"
#include "ToolsPages/examLayout.hpp"
#include "ToolsPages/kit.hpp"
#include "sceneNames.hpp"

namespace app {

namespace {

using namespace exam;

const char* kPage1 = scene::kCalibration1;
const char* kPage2 = scene::kCalibration2;
const char* kTitle = "Calibration Check Calculator";
// testLoadRequired is derived from ratedCapacity; the other four are typed in. Leaving for the
// tools and restarting both pass this one list, so a key added to the page belongs here too.
const std::vector<std::string> kKeys{"ratedCapacity", "testLoadRequired", "maximumHydraulicRadius",
                                     "warningRadius90", "warningRadius100"};

// Stores the four entries and the derived test load on next, so page 2 can work from the store
// alone.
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
    // The capacity has to stay the first entry: alsoStore below reads it as v[0].
    std::vector<kit::StepValue> values;
    values.push_back({kit::newDecimalField(g, fx, rowC.centreY,
                                           eng::guard(testLoad,
                                                      [](eng::Text& t, eng::TextField& f) {
                                                        // A capacity of 1000 shows 1100 kg. Text that does
                                                        // not read as a number leaves the last result
                                                        // standing.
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
    // Each row starts where the one before ended, because a long label wraps and makes its row
    // taller than the input.
    for (auto& r : radii) {
      auto row = labelRow(g, r.label, {}, y, wrap);
      values.push_back({kit::newDecimalField(g, fx, row.centreY), r.key});
      y = row.bottom + kRowGap;
    }

    // Both keys must be present before anything is refilled; the result line then shows the stored
    // test load and is not worked out again here.
    if (allStored({"ratedCapacity", "maximumHydraulicRadius"})) {
      kit::restoreStored(values);
      testLoad->setText("Test load required = " +
                        kit::storedText(eng::rt().scenes().getVariable("testLoadRequired")) + " kg");
    }

    // The loop leaves one row gap after the last row. Taking it off puts the button's top exactly
    // 12 points below that row.
    addNextButton(g, centreX(), buttonBelow(y - kRowGap), [values] {
      kit::NextOptions opt;
      // v holds the numbers in the order of values. The factor must match the one in the edit
      // handler, or page 2 would judge a different load from the one shown here.
      opt.alsoStore = [](const std::vector<double>& v) {
        eng::rt().scenes().setVariable("testLoadRequired", v[0] * 1.1);
      };
      kit::nextStep(values, kPage2, opt);
    });
  }
};

// Takes no input: both verdicts are worked out once from the store while the page is built.
class Calibration2 : public kit::ToolPage {
  void create(const eng::SceneEvent&) override {
    buildFrame(kTitle, [] { kit::goBack(kPage1); }, 14);
    auto* g = &makeScrollingContent(kit::Scrolling::Locked)->content();

    // The values are passed by position, so their order has to follow the fields of the parameter
    // type of verdicts.
    auto v = calibrationMath::verdicts({kit::storedNumber("ratedCapacity"), kit::storedNumber("testLoadRequired"),
                                        kit::storedNumber("maximumHydraulicRadius"),
                                        kit::storedNumber("warningRadius90"), kit::storedNumber("warningRadius100")});
    double y = kit::stepHeading(g, 2, "Result", kLeft, 10, {.stepShown = false, .boldInstruction = true}) + 15;
    std::pair<const char*, bool> windows[] = {{"90% calibration window (RCI)", v.rciInCalibration},
                                              {"100% calibration window (RCL)", v.rclInCalibration}};
    for (auto& [label, inCalibration] : windows) {
      auto l = placeText(g, label, kLeft, y, kTopLeft, kInk, {G().font1, 13, 100});
      // The label wraps at 100 points and may take several lines, so the verdict is centred on the
      // label's middle and not on its first line.
      placeText(g, calibrationMath::verdictText(inCalibration), centreX() - 10, (topOf(*l) + bottomOf(*l)) / 2,
                kMiddleLeft, kInk, {G().font1, 13, 200});
      y = bottomOf(*l) + 20;
    }
    // y still includes the 20-point gap after the last label, so the button's top lies 32 points
    // below that label.
    addRestartButton(g, {.form = kit::RestartForm::FirstPageWithoutKeys,
                         .x = centreX(),
                         .y = buttonBelow(y),
                         .firstPage = kPage1,
                         .keys = kKeys});
  }
};

}  // namespace

ENG_REGISTER_SCENE(scene::kCalibration1, Calibration1);
ENG_REGISTER_SCENE(scene::kCalibration2, Calibration2);

}  // namespace app
