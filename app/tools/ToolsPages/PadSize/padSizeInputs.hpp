// What the pad size result pages read from the store.
#pragma once

#include <string>

#include "engine/core/scene.hpp"

namespace app::padSize {

struct StoredInputs {
  double GBP = 0, Ma = 0;
  double S = 0, Sa = 0, e = 0, d = 0;  // as page 3's texts read
  std::string auxSpanText;
  double capSa = 0, capOffset = 0, capD = 0;  // the last three of "establishingForces"
  bool aux() const;
};

StoredInputs readStoredInputs();

}  // namespace app::padSize
