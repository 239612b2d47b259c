// Stability test load: the larger of 1.25 P and 1.2 P + 0.2 G, in kilograms,
// P the rated capacity at maximum hydraulic radius, G the boom tip weight.
#pragma once

namespace app::stabilityTestMath {

inline double stabilityTestLoad(double ratedCapacity, double boomTipWeight) {
  double byCapacity = ratedCapacity * 1.25;
  double withBoom = 1.2 * ratedCapacity + 0.2 * boomTipWeight;
  return byCapacity > withBoom ? byCapacity : withBoom;
}

}  // namespace app::stabilityTestMath
