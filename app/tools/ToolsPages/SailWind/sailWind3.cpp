// Sail effect of wind, step 3: the permissible operating wind speed.
#include "tools/ToolsPages/SailWind/sailWindMath.hpp"
#include "tools/ToolsPages/SailWind/sailWindScenes.hpp"
#include "tools/ToolsPages/kit.hpp"
#include "tools/ToolsPages/liftLayout.hpp"
#include "shell/sceneNames.hpp"

namespace app::sailWind {
namespace {

// Reads a number left by an earlier step; a missing or non-numeric entry counts as 0 rather than
// throwing.
double stored(const char* key) {
  auto v = eng::rt().scenes().getVariable(key);
  return v.is_number() ? v.get<double>() : 0;
}

// Recomputes the limit from the four stored inputs whenever the page is created and only displays
// it. Nothing is written to the store, so step 4 cannot compare against it and its warning text
// leaves that comparison to the user.
class SailWind3 : public lift::ScrollStepPage {
  void create(const eng::SceneEvent&) override {
    auto* c = openScrolling(kTitle, kStep2);
    auto sv = scrollView;
    double v = permissibleSpeed(stored(kMass), stored(kSailArea), stored(kCw), stored(kMaxSpeed));

    auto heading = placeText(c, "Permissible operating wind speed, allowing for the sail effect:", centreX(), 0,
                             kCentre, kInk, {G().boldedFont, 16, 230, eng::Align::Center});
    setTop(*heading, 14);
    auto figure = placeText(c, plainNumber(v) + " m/s", centreX(), 0, kCentre, kResultBlue,
                            {G().boldedFont, 24, 230, eng::Align::Center});
    setTop(*figure, bottomOf(*heading) + 12);
    double y = bottomOf(*figure) + 12;
    for (const char* note :
         {"To safely proceed with the lifting operation, the established / actual wind speed must not exceed the "
          "above figure.",
          "Proceed to the following page if the load is being lifted more than 10 metres above the ground."}) {
      auto t = placeText(c, note, centreX(), 0, kCentre, kInk, {G().font1, 10, 230, eng::Align::Center});
      setTop(*t, y);
      // Each text hangs from the measured bottom of the one before, so a longer wording pushes the
      // later notes and the button down.
      y = bottomOf(*t) + 10;
    }
    kit::ButtonOptions b;
    b.x = centreX();
    b.y = y + 8 + 14.5;
    b.labelSize = 15;
    b.onRelease = [] { kit::goForward(kStep4); };
    b.handOverTo = sv;
    kit::newToolButton(c, b);
    endMargin();
  }
};

ENG_REGISTER_SCENE(scene::kSailWind3, SailWind3);

}  // namespace
}  // namespace app::sailWind
