// Arithmetic of the ready reckoner, free of display code.
#pragma once

namespace app::readyReckoner {

// Factor k by the band of the span s in metres.
double spanBandFactor(double s);
// Approximate stabiliser load in kN for class C (tm) and span s (m), cut to two decimals.
double stabiliserLoad(double C, double s);

}  // namespace app::readyReckoner
