/*
 * Gathers what pages 1 to 3 stored into one struct for the result pages. The offset arrives twice:
 * once from page 3's text and once, capped, from the array stored beside it.
 */
#include "tools/ToolsPages/PadSize/padSizeInputs.hpp"

#include "tools/ToolsPages/PadSize/padSizeMath.hpp"
#include "tools/ToolsPages/PadSize/padSizeScenes.hpp"
#include "tools/ToolsPages/kit.hpp"
#include "engine/core/runtime.hpp"
#include "shell/numberText.hpp"

namespace app::padSize {

// Decided from the text and not from Sa, so the caller of auxPresent sees exactly what was stored,
// or an empty text if that was not a string.
bool StoredInputs::aux() const { return auxPresent(auxSpanText); }

StoredInputs readStoredInputs() {
  auto& store = eng::rt().scenes();
  StoredInputs in;
  in.GBP = kit::storedNumber(kGroundPressure);
  in.Ma = kit::storedNumber(kMoment);
  in.S = kit::storedNumber("padcalc3f1");
  in.Sa = kit::storedNumber("padcalc3f2");
  in.e = kit::storedNumber("padcalc3f3");
  in.d = kit::storedNumber("padcalc3f4");
  auto aux = store.getVariable("padcalc3f2");
  in.auxSpanText = aux.is_string() ? aux.get<std::string>() : "";
  auto forces = store.getVariable(kForces);
  // Without a four-entry array the three capped values keep their default of 0. Entry 0, the crane
  // span, is passed over because S already comes from its own key.
  if (forces.is_array() && forces.size() == 4) {
    in.capSa = kit::asNumber(forces[1]);
    in.capOffset = kit::asNumber(forces[2]);
    in.capD = kit::asNumber(forces[3]);
  }
  return in;
}

}  // namespace app::padSize
