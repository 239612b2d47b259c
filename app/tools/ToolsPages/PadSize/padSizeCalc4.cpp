// Pad size calculator, page 4: force through the main (crane) stabiliser and its pad area.
#include "tools/ToolsPages/PadSize/padSizeForcePage.hpp"
#include "tools/ToolsPages/PadSize/padSizeInputs.hpp"
#include "tools/ToolsPages/PadSize/padSizeMath.hpp"
#include "shell/sceneNames.hpp"

namespace app::padSize {
namespace {

// Works out the main stabiliser's figures and, on Next, stores the texts shown. Page 5 takes its
// crane force from padcalc4f1, so this page has to run before it.
class PadSizeCalc4 : public ForcePage {
  void create(const eng::SceneEvent&) override {
    auto in = readStoredInputs();
    auto f = mainForces(in.Ma, in.S, in.e, in.GBP);
    std::array<std::string, 3> texts{plainNumber(f.kN), plainNumber(f.t), plainNumber(f.area)};
    auto& store = eng::rt().scenes();
    static const char* const keys[] = {"padcalc4f1", "padcalc4f2", "padcalc4f5"};
    // Coming back from page 6 shows the stored texts again; every other way in, Back from page 5
    // included, shows freshly worked-out figures.
    if (store.previousName() == kPage6)
      for (size_t i = 0; i < 3; ++i) texts[i] = kit::storedText(store.getVariable(keys[i]));
    bool aux = in.aux();
    buildForcePage("Main (Crane) Stabilisers", texts, kPage3, [aux](const Values& v) {
      // One text that is not a number stops Next before anything is stored.
      for (auto& t : v)
        if (!readNumber(t->text())) return kit::invalidNumberAlert(kit::kAllValidNumbers);
      changePage("tools");
      for (size_t i = 0; i < 3; ++i) eng::rt().scenes().setVariable(keys[i], v[i]->text());
      // Page 6 comes in between only when there is an auxiliary stabiliser, as decided when this
      // page was built.
      gotoScene(aux ? kPage6 : kPage5);
    });
  }
};

ENG_REGISTER_SCENE(scene::kPadSize4, PadSizeCalc4);

}  // namespace
}  // namespace app::padSize
