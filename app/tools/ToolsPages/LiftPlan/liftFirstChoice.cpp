// Lift plan preparation: the start page that offers the two questionnaires.
#include "tools/ToolsPages/LiftPlan/liftPlanScenes.hpp"
#include "tools/ToolsPages/liftLayout.hpp"
#include "shell/sceneNames.hpp"

namespace app::liftPlan {
namespace {

// Each y is worked out from the bottom of the item above, so a change to the intro's wording or
// font moves both buttons with it.
class LiftFirstChoice : public kit::ToolPage {
  void create(const eng::SceneEvent&) override {
    buildFrame(
        kTitle, [] { kit::goBack(scene::kToolsInfo); }, 15, Background::Plain);
    auto g = makeFixedContent();
    auto intro = placeText(g.get(), "Please tap on either of the\n buttons below and answer\n each question in turn.",
                           centreX(), 0, kCentre, kInk, {G().font1, 14, 0, eng::Align::Center});
    setTop(*intro, 20);
    // Buttons are placed by their centres: 25 points of gap, then 14.5 for half of a 29-point
    // button. With the intro ending at 70 the first centre is 109.5 and the second 153.5, which
    // leaves 15 points between the two.
    double y = bottomOf(*intro) + 25 + 14.5;
    kit::ButtonOptions b;
    b.width = 252;
    b.labelSize = 15;
    b.x = centreX();
    b.y = y;
    b.label = "Is it a Contract Lift?";
    b.onRelease = [] { kit::goForward(kContractQuestions); };
    kit::newToolButton(g.get(), b);
    b.y = y + 29 + 15;
    b.label = "Contract Lift - Site Visit Required?";
    b.onRelease = [] { kit::goForward(kSiteVisitQuestions); };
    kit::newToolButton(g.get(), b);
  }
};

ENG_REGISTER_SCENE(scene::kLiftFirstChoice, LiftFirstChoice);

}  // namespace
}  // namespace app::liftPlan
