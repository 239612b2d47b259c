// Pad size calculator, page 1: ground bearing pressure and a quick t/kN converter.
#include "tools/ToolsPages/PadSize/padSizeMath.hpp"
#include "tools/ToolsPages/PadSize/padSizeScenes.hpp"
#include "tools/ToolsPages/kit.hpp"
#include "tools/ToolsPages/liftLayout.hpp"
#include "shell/sceneNames.hpp"

namespace app::padSize {
namespace {

// Only the ground pressure goes on to the later pages. The converter's two fields are left out of
// the values list, so they play no part in Next or in the restore.
class PadSizeCalc1 : public kit::ToolPage {
  void create(const eng::SceneEvent&) override {
    buildFrame(kTitle, [] { kit::goBack(scene::kToolsInfo); });
    auto g = makeFixedContent();
    const double fx = lift::fieldX(m.totalWidth);
    const auto& G = app::G();

    placeText(g.get(), "Ground Bearing\nPressure (kN/m\u00b2)", lift::kLabelX, 32, kMiddleLeft, kInk, {G.font1, 13});
    auto gbp = kit::newDecimalField(g.get(), fx, 32);
    // One list serves both directions: restoreFromNext takes it when the page is built, and
    // nextStep takes it when Next is released. The handler captures its own copy, since the local
    // one ends with create.
    std::vector<kit::StepValue> values{{gbp, kGroundPressure}};
    kit::restoreFromNext(values, kPage2);
    addNextButton(g.get(), centreX(), 82, [values] { kit::nextStep(values, kPage2); });

    placeText(g.get(), "Quick Converter", centreX(), 135, kCentre, kInk, {G.font1, 16});
    placeText(g.get(), "Enter t/m\u00b2 Value", lift::kLabelX, 180, kMiddleLeft, kInk, {G.font1, 13});
    placeText(g.get(), "Same Value in kN/m\u00b2", lift::kLabelX, 225, kMiddleLeft, kInk, {G.font1, 13});
    // Each converter field writes the other; a text written by the page raises no edit.
    auto pair = std::make_shared<std::pair<std::weak_ptr<eng::TextField>, std::weak_ptr<eng::TextField>>>();
    // Each handler needs the other field, which may not exist yet, so both share a pair that is
    // filled once the two are made; until then lock gives null and nothing is written. The
    // pointers are weak because each field's handler holds the pair, and strong ones would form a
    // cycle that keeps the fields alive.
    auto tonnes = kit::newDecimalField(g.get(), fx, 180, [pair](eng::TextField& f) {
      if (auto k = pair->second.lock()) k->setText(tonnesToKnText(f.text()));
    });
    auto kn = kit::newDecimalField(g.get(), fx, 225, [pair](eng::TextField& f) {
      if (auto t = pair->first.lock()) t->setText(knToTonnesText(f.text()));
    });
    *pair = {tonnes, kn};
  }
};

ENG_REGISTER_SCENE(scene::kPadSize1, PadSizeCalc1);

}  // namespace
}  // namespace app::padSize
