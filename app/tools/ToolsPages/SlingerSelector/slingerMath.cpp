/*
 * Solves right triangles in which the sling is the hypotenuse and the baseline c one leg, and
 * derives sling capacities from a load.
 */
#include "tools/ToolsPages/SlingerSelector/slingerMath.hpp"

#include <cmath>
#include <numbers>

#include "shell/numberText.hpp"

namespace app::slinger {


double baseline(double first, double second) { return round2(std::sqrt(first * first + second * second)); }

double sling90(double c) { return cut2(std::sqrt(c * c + c * c)); }

double hookHeight(double L, double c) { return std::sqrt(L * L - c * c); }

double includedAngle(double c, double L) {
  // This is the angle between sling and vertical; doubling it assumes equal legs. With c 3 and L
  // 5, 2 x 36.87 = 73.74 becomes 74.
  double deg = std::asin(c / L) / (std::numbers::pi / 180.0);
  return std::floor(2 * deg + 0.5);
}

double capacityPerSling(double W) { return round2(W / 2.1); }

// Works on the already rounded capacity, so the two displayed figures agree with each other.
double chokedCapacity(double perSling) { return round2(perSling * 1.25); }

}  // namespace app::slinger
