// Pad size calculator, page 6: force through the auxiliary stabiliser and its pad area.
#include "tools/ToolsPages/PadSize/padSizeForcePage.hpp"
#include "tools/ToolsPages/PadSize/padSizeInputs.hpp"
#include "tools/ToolsPages/PadSize/padSizeMath.hpp"
#include "shell/sceneNames.hpp"

namespace app::padSize {
namespace {

class PadSizeCalc6 : public ForcePage {
  void create(const eng::SceneEvent&) override {
    auto in = readStoredInputs();
    auto f = auxForces(in.Ma, in.Sa, in.e, in.d, in.GBP);
    buildForcePage("Auxiliary Stabilisers", {plainNumber(f.kN), plainNumber(f.t), plainNumber(f.area)}, kPage4,
                   [](const Values& v) {
                     // The tonnes are not looked at.
                     if (!readNumber(v[0]->text()) || !readNumber(v[2]->text()))
                       return kit::invalidNumberAlert(kit::kAllValidNumbers);
                     kit::goForward(kPage5);
                   });
  }
};

ENG_REGISTER_SCENE(scene::kPadSize6, PadSizeCalc6);

}  // namespace
}  // namespace app::padSize
