/*
 * Computes a wind speed limit that falls as sail area and resistance grow relative to mass, and
 * scales an actual wind speed by the multiplier of its 10-metre height band.
 */
#include "tools/ToolsPages/SailWind/sailWindMath.hpp"

#include <cmath>

namespace app::sailWind {

double permissibleSpeed(double m, double Ap, double Cw, double vmax) {
  double v = vmax * std::sqrt(1.2 * m / (Ap * Cw));
  v = std::floor(v * 100 + 0.5) * 0.01;
  if (vmax < v) v = vmax;
  return v;
}

double heightBand(double h) { return std::ceil(h * 0.1); }

std::optional<double> revisedSpeed(double w, double h) {
  double band = heightBand(h);
  // Written as a negated range so that a NaN band is rejected too, before it is cast to an index.
  if (!(band >= 1 && band <= 6)) return std::nullopt;
  double mult = heightSpeedMultipliers[static_cast<size_t>(band) - 1];
  return std::floor(w * mult * 100) * 0.01;
}

}  // namespace app::sailWind
