/*
 * Estimates the load as a moment term divided by the span plus a share of ten times the class, the
 * share depending on the span's band.
 */
#include "tools/ToolsPages/ReadyReckoner/readyReckonerMath.hpp"

#include <cmath>

namespace app::readyReckoner {

double spanBandFactor(double s) {
  if (s < 5 || s > 7) return 0.23;
  // The inner band is tested after the outer limits, so 0.2475 is left for spans from 5 up to 5.5
  // and from above 6.5 to 7.
  if (s >= 5.5 && s <= 6.5) return 0.265;
  return 0.2475;
}

// Class 10 and span 6 give M = 100 and F = 27.083 + 26.5, cut to 53.58. The span must not be zero.
double stabiliserLoad(double C, double s) {
  double M = 10 * C;
  double F = 2.6 * (0.125 * M * (8 - s / 2)) / s + spanBandFactor(s) * M;
  return std::floor(F * 100) / 100;
}

}  // namespace app::readyReckoner
