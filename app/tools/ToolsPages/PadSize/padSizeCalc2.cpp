// Pad size calculator, page 2: loader crane data and the live gross lifting moment.
#include "tools/ToolsPages/PadSize/padSizeMath.hpp"
#include "tools/ToolsPages/PadSize/padSizeScenes.hpp"
#include "tools/ToolsPages/kit.hpp"
#include "tools/ToolsPages/liftLayout.hpp"
#include "shell/sceneNames.hpp"

namespace app::padSize {
namespace {

// The four inputs are kept under padcalc2f1 to padcalc2f4, and Next also stores the moment worked
// out from them under kMoment, which readStoredInputs later reads as Ma.
class PadSizeCalc2 : public kit::ToolPage {
  void create(const eng::SceneEvent&) override {
    buildFrame(kTitle, [] { kit::goBack(kPage1); });
    auto g = makeFixedContent();
    const double fx = lift::fieldX(m.totalWidth);
    const auto& G = app::G();

    placeText(g.get(), "Loader Crane Data", centreX(), 16, kCentre, kInk, {G.font1, 16});
    placeText(g.get(), "Ma - Gross Lifting Moment:", centreX(), 212, kCentre, kInk, {G.font1, 14});
    auto moment = placeText(g.get(), "None", centreX(), 231, kCentre, kInk, {G.font1, 14});

    static const char* const labels[] = {"Max. Hyd. Radius (m)", "Rated Capacity @\nMax. Hyd. Radius (kg)",
                                         "Radius of the CoG for\nDead Weight of the Loader (m)",
                                         "Dead Weight of the\nLoader Crane (kg)"};
    // The handlers are made before the fields they read, so they share this vector, which the loop
    // fills. Its pointers are weak because each field's handler reaches the vector through live,
    // and strong ones would keep the fields alive in a cycle.
    auto fields = std::make_shared<std::vector<std::weak_ptr<eng::TextField>>>();
    auto live = eng::guard(moment, [fields](eng::Text& t) {
      std::string s[4];
      // A field may report before all four exist.
      for (size_t i = 0; i < 4 && i < fields->size(); ++i)
        if (auto f = (*fields)[i].lock()) s[i] = f->text();
      // A field that is not there yet leaves its string empty, so momentText has to cope with
      // empty input.
      t.setText(momentText(s[0], s[1], s[2], s[3]));
    });
    std::vector<kit::StepValue> values;
    for (int i = 0; i < 4; ++i) {
      // Rows stand at 50, 91, 132 and 173, which leaves room above the moment's heading at 212.
      double y = 50 + 41.0 * i;
      placeText(g.get(), labels[i], lift::kLabelX, y, kMiddleLeft, kInk, {G.font1, 13});
      auto f = kit::newDecimalField(g.get(), fx, y, [live](eng::TextField&) { live(); });
      fields->push_back(f);
      values.push_back({f, "padcalc2f" + std::to_string(i + 1), kit::Keep::Text});
    }
    // Texts set by the page raise no edit, so after a restore the moment line must be refreshed by
    // hand or it would still read "None".
    if (kit::restoreFromNext(values, kPage3)) live();

    kit::NextOptions next;
    next.alsoStore = [](const std::vector<double>& v) {
      // The numbers come in the order of the values list, so labels, fields and the arguments of
      // momentText and grossMoment must all keep the same order.
      eng::rt().scenes().setVariable(kMoment, grossMoment(v[0], v[1], v[2], v[3]));
    };
    addNextButton(g.get(), centreX(), 270, [values, next] { kit::nextStep(values, kPage3, next); });
  }
};

ENG_REGISTER_SCENE(scene::kPadSize2, PadSizeCalc2);

}  // namespace
}  // namespace app::padSize
