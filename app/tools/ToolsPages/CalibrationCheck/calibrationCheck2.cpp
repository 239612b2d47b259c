// Calibration check calculator, page 2: one verdict per warning window.
#include "tools/ToolsPages/CalibrationCheck/calibrationCheckScenes.hpp"
#include "tools/ToolsPages/CalibrationCheck/calibrationMath.hpp"
#include "tools/ToolsPages/examLayout.hpp"
#include "tools/ToolsPages/kit.hpp"
#include "shell/sceneNames.hpp"

namespace app::calibrationCheck {
namespace {

using namespace exam;

// Reads the capacity, test load and three radii from scene variables, has calibrationMath judge
// them, and shows one verdict for the 90% window and one for the 100% window. Nothing is entered
// here, so page 1's Next must have stored the numbers first.
class Calibration2 : public kit::ToolPage {
  void create(const eng::SceneEvent&) override {
    // Unlike page 1's back action, this one passes no keys; page 1 refills its fields from what is
    // stored.
    buildFrame(kTitle, [] { kit::goBack(kPage1); }, 14);
    auto* g = &makeScrollingContent(kit::Scrolling::Locked)->content();

    // The values are passed by position, so their order must match the input of verdicts.
    auto v = calibrationMath::verdicts({kit::storedNumber("ratedCapacity"), kit::storedNumber("testLoadRequired"),
                                        kit::storedNumber("maximumHydraulicRadius"),
                                        kit::storedNumber("warningRadius90"), kit::storedNumber("warningRadius100")});
    double y = kit::stepHeading(g, 2, "Result", kLeft, 10, {.stepShown = false, .boldInstruction = true}) + 15;
    std::pair<const char*, bool> windows[] = {{"90% calibration window (RCI)", v.rciInCalibration},
                                              {"100% calibration window (RCL)", v.rclInCalibration}};
    for (auto& [label, inCalibration] : windows) {
      auto l = placeText(g, label, kLeft, y, kTopLeft, kInk, {G().font1, 13, 100});
      // The label may wrap within its 100 width, so the verdict is centred on the label's measured
      // height.
      placeText(g, calibrationMath::verdictText(inCalibration), centreX() - 10, (topOf(*l) + bottomOf(*l)) / 2,
                kMiddleLeft, kInk, {G().font1, 13, 200});
      y = bottomOf(*l) + 20;
    }
    addRestartButton(g, restartWithoutKeys(centreX(), y, kPage1, kKeys));
  }
};

}  // namespace

ENG_REGISTER_SCENE(scene::kCalibration2, Calibration2);

}  // namespace app::calibrationCheck
