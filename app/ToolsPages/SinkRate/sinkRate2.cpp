// Sink rate calculator, page 2: the permissible sink in one sentence.
#include "ToolsPages/SinkRate/sinkRateMath.hpp"
#include "ToolsPages/SinkRate/sinkRateScenes.hpp"
#include "ToolsPages/examLayout.hpp"
#include "ToolsPages/kit.hpp"
#include "sceneNames.hpp"

namespace app::sinkRate {
namespace {

using namespace exam;

// Works from what is in the store and takes no input, so the sentence is written once while the
// page is built.
class SinkRate2 : public kit::ToolPage {
  void create(const eng::SceneEvent&) override {
    buildFrame(kTitle, [] { kit::goBack(kPage1); });
    auto* g = &makeScrollingContent(kit::Scrolling::Locked)->content();

    // The timber answer is stored as a number: exactly 1 means yes, and anything else counts as
    // no.
    double sink =
        sinkRateMath::permissibleSink(kit::storedNumber("hydraulicRadius"), kit::storedNumber("timberHandling") == 1);
    double y = kit::stepHeading(g, 2, "Result", kLeft, 10, {.stepShown = false, .boldInstruction = true}) + 10;
    // The rated capacity appears only in the wording; the sink itself comes from the radius and
    // the timber answer.
    auto sentence = placeText(g,
                              plainNumber(sink) + "mm permissible sink between the boom tip and the ground after a " +
                                  plainNumber(kit::storedNumber("ratedCapacity")) +
                                  "kg load has been suspended at maximum hydraulic radius for 10 minutes.",
                              kLeft, y, kTopLeft, kInk, {G().font1, 13, 230});
    // The sentence wraps at 230 points and its height depends on the numbers in it, so the button
    // hangs from its measured bottom edge.
    addRestartButton(g, {.form = kit::RestartForm::FirstPageWithoutKeys,
                         .x = centreX(),
                         .y = buttonBelow(bottomOf(*sentence)),
                         .firstPage = kPage1,
                         .keys = kKeys});
  }
};

}  // namespace

ENG_REGISTER_SCENE(scene::kSinkRate2, SinkRate2);

}  // namespace app::sinkRate
