/*
 * Gathers the pad size calculator's stored values into one StoredInputs, with 0 for whatever
 * cannot be read as a number. The entry padcalc3f2 is kept twice, as a number and as raw text,
 * because aux() judges from the text.
 */
#include "ToolsPages/PadSize/padSizeInputs.hpp"

#include "ToolsPages/PadSize/padSizeMath.hpp"
#include "ToolsPages/PadSize/padSizeScenes.hpp"
#include "engine/core/runtime.hpp"
#include "numberText.hpp"

namespace app::padSize {

double storedNumber(const eng::Json& v) {
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return readNumber(v.get<std::string>()).value_or(0);
  return 0;
}

bool StoredInputs::aux() const { return auxPresent(auxSpanText); }

StoredInputs readStoredInputs() {
  auto& store = eng::rt().scenes();
  StoredInputs in;
  in.GBP = storedNumber(store.getVariable(kGroundPressure));
  in.Ma = storedNumber(store.getVariable(kMoment));
  in.S = storedNumber(store.getVariable("padcalc3f1"));
  in.Sa = storedNumber(store.getVariable("padcalc3f2"));
  in.e = storedNumber(store.getVariable("padcalc3f3"));
  in.d = storedNumber(store.getVariable("padcalc3f4"));
  auto aux = store.getVariable("padcalc3f2");
  in.auxSpanText = aux.is_string() ? aux.get<std::string>() : "";
  auto forces = store.getVariable(kForces);
  // An array of any other size leaves the three cap fields at their defaults. Element 0 is not
  // read here.
  if (forces.is_array() && forces.size() == 4) {
    in.capSa = storedNumber(forces[1]);
    in.capOffset = storedNumber(forces[2]);
    in.capD = storedNumber(forces[3]);
  }
  return in;
}

}  // namespace app::padSize
