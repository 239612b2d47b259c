// Sail effect of wind, step 1: the sail shape picture, tapped by row.
#include <cmath>

#include "tools/ToolsPages/SailWind/sailWindMath.hpp"
#include "tools/ToolsPages/SailWind/sailWindScenes.hpp"
#include "tools/ToolsPages/kit.hpp"
#include "tools/ToolsPages/liftLayout.hpp"
#include "shell/sceneNames.hpp"

namespace app::sailWind {
namespace {

// Row geometry in points, measured within the picture: the first row starts kRowTop below its top
// edge and rows follow every kRowH. Resizing the picture means rescaling both, or taps land on the
// wrong shape.
constexpr double kPicW = 204.4, kPicH = 223.3;
constexpr double kRowTop = 14.94, kRowH = 30.1;

// Lays one rectangle per entry of sailShapeCoefficients over the picture, so the table's order
// must match the picture's rows from the top. A tap stores that row's coefficient under kCw and
// moves to step 2; step 3 reads it back as the divisor Cw.
class SailWind1 : public lift::ScrollStepPage {
  void create(const eng::SceneEvent&) override {
    auto* c = openScrolling(kTitle, scene::kToolsInfo);
    auto sv = scrollView;
    const double left = leftColumn();
    double y = kit::stepHeading(c, 1, "Tap on your sail shape to determine the coefficient of resistance.", left, 12);

    const double picTop = y + 12;
    auto pic = newImage(c, "IMG/ToolsScene/windpic1.jpg", kPicW, kPicH);
    pic->x = centreX();
    pic->y = picTop + kPicH / 2;

    std::weak_ptr<eng::ScrollView> wsv = sv;
    for (size_t i = 0; i < sailShapeCoefficients.size(); ++i) {
      // Rectangles are placed by their centre, hence the extra half row: index 2 is centred 14.94
      // + 60.2 + 15.05 = 90.19 below the picture's top.
      auto row = newRect(c, centreX(), picTop + kRowTop + kRowH * static_cast<double>(i) + kRowH / 2, kPicW, kRowH);
      row->setFillColor(0, 0, 0, 0.5);
      row->isVisible = false;
      // A row is hidden until pressed, so it has to accept touches while invisible.
      row->isHitTestable = true;
      double cw = sailShapeCoefficients[i];
      row->touch = eng::guard(row, [wsv, cw](eng::RectObj& self, const eng::TouchEvent& ev) {
        switch (ev.phase) {
          case eng::TouchPhase::Began:
            self.isVisible = true;
            // The focus ties the rest of this touch to the row, so that the highlight is cleared
            // even if the finger lifts elsewhere.
            eng::rt().setFocus(self.shared_from_this(), ev.id);
            break;
          case eng::TouchPhase::Moved:
            // A vertical slide scrolls the page and chooses nothing.
            if (std::abs(ev.y - ev.yStart) > 10) {
              self.isVisible = false;
              if (auto s = wsv.lock()) s->takeFocus(ev);
            }
            break;
          case eng::TouchPhase::Ended:
            self.isVisible = false;
            eng::rt().scenes().setVariable(kCw, cw);
            kit::goForward(kStep2, kit::Mark::None);
            break;
          case eng::TouchPhase::Cancelled:
            self.isVisible = false;
            break;
        }
        return true;
      });
    }

    auto note = placeText(c,
                          "N.B. This tool uses the upper limit of the above data ranges (e.g. for a range of 0.05 "
                          "to 0.1, a figure of 0.1 will be used).",
                          left, 0, kMiddleLeft, kInk, {G().boldedFont, 11, 230});
    // The 7 repeats the length of sailShapeCoefficients; a longer table needs it raised to keep
    // the note below the last row.
    setTop(*note, picTop + kRowTop + kRowH * 7 + 8);
    endMargin();
  }
};

ENG_REGISTER_SCENE(scene::kSailWind1, SailWind1);

}  // namespace
}  // namespace app::sailWind
