// Sink rate calculator, page 2: the permissible sink in one sentence.
#include "tools/ToolsPages/SinkRate/sinkRateMath.hpp"
#include "tools/ToolsPages/SinkRate/sinkRateScenes.hpp"
#include "tools/ToolsPages/examLayout.hpp"
#include "tools/ToolsPages/kit.hpp"
#include "shell/sceneNames.hpp"

namespace app::sinkRate {
namespace {

using namespace exam;

// Computes the sink afresh from the stored answers and sets it into one sentence with the rated
// capacity. Going back leads to page 1, which refills its fields from the same keys.
class SinkRate2 : public kit::ToolPage {
  void create(const eng::SceneEvent&) override {
    buildFrame(kTitle, [] { kit::goBack(kPage1); });
    auto* g = &makeScrollingContent(kit::Scrolling::Locked)->content();

    // A radius of 10 m without timber handling gives 10 / 200 x 1000 x 10 = 500 mm. From 12 m the
    // divisor becomes 500, so 12 m gives 240 mm; timber handling uses 2% at every radius, so 10 m
    // gives 2000 mm.
    double sink =
        sinkRateMath::permissibleSink(kit::storedNumber("hydraulicRadius"), kit::storedNumber("timberHandling") == 1);
    double y = kit::stepHeading(g, 2, "Result", kLeft, 10, {.stepShown = false, .boldInstruction = true}) + 10;
    auto sentence = placeText(g,
                              plainNumber(sink) + "mm permissible sink between the boom tip and the ground after a " +
                                  plainNumber(kit::storedNumber("ratedCapacity")) +
                                  "kg load has been suspended at maximum hydraulic radius for 10 minutes.",
                              kLeft, y, kTopLeft, kInk, {G().font1, 13, 230});
    addRestartButton(g, restartWithoutKeys(centreX(), bottomOf(*sentence), kPage1, kKeys));
  }
};

}  // namespace

ENG_REGISTER_SCENE(scene::kSinkRate2, SinkRate2);

}  // namespace app::sinkRate
