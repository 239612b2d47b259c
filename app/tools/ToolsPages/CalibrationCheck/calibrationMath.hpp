// Whether the RCI (90 % warning) and RCL (100 % warning or lock-out) are in
// calibration. The order of operations is part of the result: the bounds are
// inclusive and the test load lands exactly on them in common cases.
#pragma once

namespace app::calibrationMath {

struct Inputs {
  double ratedCapacity = 0;         // C, kg, at maximum hydraulic radius
  double testLoadRequired = 0;      // T, kg, as stored (not worked out again)
  double maximumRadius = 0;         // Rmax, m
  double warningRadius90 = 0;       // R90, m
  double warningRadius100 = 0;      // R100, m
};

struct Verdicts {
  bool rciInCalibration = false;
  bool rclInCalibration = false;
};

// A zero warning radius makes its load infinite (or NaN); every comparison
// with it is false, so that window requires calibration.
inline Verdicts verdicts(const Inputs& in) {
  double moment = in.maximumRadius * (in.ratedCapacity / 1000);
  double t = in.testLoadRequired;
  double load90 = moment / in.warningRadius90 * 1000;
  double load100 = moment / in.warningRadius100 * 1000;
  Verdicts v;
  v.rciInCalibration = load90 * 0.9 <= t && t <= load90 * 0.975;
  v.rclInCalibration = load100 * 1.025 <= t && t <= load100 * 1.1;
  return v;
}

inline const char* verdictText(bool inCalibration) {
  return inCalibration ? "= In calibration" : "= Requires calibration";
}

}  // namespace app::calibrationMath
