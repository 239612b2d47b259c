// Pad size calculator, page 5: minimum square and round pads for the crane and the auxiliary stabiliser.
#include <algorithm>

#include "tools/ToolsPages/PadSize/padSizeInputs.hpp"
#include "tools/ToolsPages/PadSize/padSizeMath.hpp"
#include "tools/ToolsPages/PadSize/padSizeScenes.hpp"
#include "tools/ToolsPages/kit.hpp"
#include "tools/ToolsPages/liftLayout.hpp"
#include "shell/bottomBar.hpp"
#include "shell/sceneNames.hpp"

namespace app::padSize {
namespace {

constexpr double kRowGap = 70;      // the least gap between the rows' label lines
constexpr double kValueGap = 3;     // a value above its picture, and the picture above it
constexpr double kFirstLine = 46.5;  // label line of row 1 below the block's top
constexpr double kSquare = 57, kCircle = 59;
constexpr double kPictureX = 60;     // picture centres, right of the screen's centre
constexpr double kMinScale = 0.1;    // the fit never shrinks the block further
constexpr double kRestartGap = 20, kRestartHeight = 29;

class PadSizeCalc5 : public kit::ToolPage {
  void create(const eng::SceneEvent&) override {
    auto in = readStoredInputs();
    bool aux = in.aux();
    buildFrame(kTitle, [aux] { kit::goBack(aux ? kPage6 : kPage4); });
    auto g = makeFixedContent();
    const auto& G = app::G();
    auto heading = placeText(g.get(), "Minimum Pad Measurements", centreX(), 0, kCentre, kInk,
                             {G.font1, 16, 200, eng::Align::Center});
    setTop(*heading, 8);

    double fm = kit::storedNumber("padcalc4f1");
    Pad crane = padFor(fm / in.GBP);
    Pad auxPad = padFor(auxForce(in.Ma, in.capSa, in.capOffset, in.capD) / in.GBP);

    // The block scales about the screen's centre with its top at y 0.
    auto block = newGroup(g.get());
    block->x = centreX();
    struct Row {
      std::vector<eng::ObjectPtr> parts;
      std::shared_ptr<eng::Image> picture;
    };
    // A value stands 3 points above its own picture; the rows stand far enough
    // apart that it also stays 3 points clear of the picture above.
    auto* measurer = eng::rt().services().text;
    double valueHeight = measurer ? measurer->measure("0", G.font1, 26, 0).height / 2 : 13 * 1.2;
    const double rowGap = std::max(kRowGap, kCircle / 2 + 2 * kValueGap + valueHeight + kCircle / 2);
    auto addRow = [&](int i, const char* label, bool square, double value) {
      Row row;
      double line = kFirstLine + rowGap * i;
      row.parts.push_back(
          placeText(block.get(), label, lift::kLabelX - centreX(), line, kMiddleLeft, kInk, {G.font1, 13}));
      double side = square ? kSquare : kCircle;
      row.picture = newImage(block.get(), square ? "IMG/ToolsScene/padSquareShape.png" : "IMG/ToolsScene/padCircleShape.png",
                             side, side);
      row.picture->x = kPictureX;
      row.picture->y = line;
      row.parts.push_back(row.picture);
      auto above = placeText(block.get(), plainNumber(value), kPictureX, 0, kCentre, kInk, {G.font1, 13});
      above->y = line - side / 2 - kValueGap - shownHeight(*above) / 2;
      row.parts.push_back(above);
      if (square)
        row.parts.push_back(placeText(block.get(), plainNumber(value), kPictureX - side / 2 - kValueGap, line,
                                      kMiddleRight, kInk, {G.font1, 13}));
      return row;
    };
    Row rows[4] = {addRow(0, "Crane (m)", true, crane.side), addRow(1, "Aux (m)", true, auxPad.side),
                   addRow(2, "Crane (m)", false, crane.diameter), addRow(3, "Aux (m)", false, auxPad.diameter)};

    const double top = bottomOf(*heading) + 15;
    block->y = top;
    // The fit line also keeps Restart (20 points under row 4, 29 high) clear of the bar,
    // which the line 60 points above the screen's bottom alone does not.
    const double fitLine =
        std::min(m.bottomSide - 60, bottomBarTop() - kBarClearance - kRestartGap - kRestartHeight) - headerBottom();
    auto row4Bottom = [&] { return rows[3].picture->contentBounds().yMax - headerBottom(); };
    for (int step = 0; step < 20000 && row4Bottom() > fitLine && block->xScale - 0.01 >= kMinScale; ++step) {
      block->xScale -= 0.01;
      block->yScale -= 0.01;
      block->y = top;
    }

    addRestartButton(g.get(), {.form = kit::RestartForm::FirstPageMarked,
                               .x = centreX(),
                               .y = row4Bottom() + kRestartGap + kRestartHeight / 2,
                               .firstPage = kPage1});

    if (!aux) {
      for (int i : {1, 3})
        for (auto& p : rows[i].parts) p->isVisible = false;
      for (auto& p : rows[2].parts) p->y -= rowGap;
    }
  }
};

ENG_REGISTER_SCENE(scene::kPadSize5, PadSizeCalc5);

}  // namespace
}  // namespace app::padSize
