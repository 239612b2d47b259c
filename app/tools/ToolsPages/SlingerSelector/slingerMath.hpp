// Arithmetic of the sling selector, free of display code.
#pragma once

namespace app::slinger {

// Baseline between lifting points from the two plan distances, to two decimals.
double baseline(double first, double second);
// Sling length for an included angle of 90 degrees, cut to two decimals.
double sling90(double c);
// Hook height for a sling length L over the baseline c (not rounded; no value when L < c).
double hookHeight(double L, double c);
// Included angle in whole degrees, halves upward (no value when L < c or both are 0).
double includedAngle(double c, double L);
// Minimum capacity per sling by the uniform load method, to two decimals.
double capacityPerSling(double W);
// Choked capacity from the capacity per sling as shown, to two decimals.
double chokedCapacity(double perSling);

}  // namespace app::slinger
