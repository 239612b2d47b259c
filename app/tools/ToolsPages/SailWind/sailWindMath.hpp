// Arithmetic of the sail effect of wind calculator, free of display code.
#pragma once

#include <array>
#include <optional>

namespace app::sailWind {

// Coefficient of resistance Cw by tap row (1 to 7, from the top) of the sail-shape picture.
inline constexpr std::array<double, 7> sailShapeCoefficients{2, 0.4, 1, 1.2, 0.3, 0.1, 1.6};
// Height speed multiplier by band of 10 metres (1 to 6).
inline constexpr std::array<double, 6> heightSpeedMultipliers{1, 1.1, 1.17, 1.22, 1.26, 1.29};

// Permissible operating wind speed in m/s, never above vmax.
double permissibleSpeed(double m, double Ap, double Cw, double vmax);
// Band of a height in metres: the ceiling of h x 0.1.
double heightBand(double h);
// Revised wind speed for height, cut to two decimals; nothing outside the bands.
std::optional<double> revisedSpeed(double w, double h);

}  // namespace app::sailWind
