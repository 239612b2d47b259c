// Test loads and test weights of a thorough examination, in kilograms.
#pragma once

namespace app::testLoadMath {

inline double testLoad110(double ratedCapacity) { return ratedCapacity * 1.1; }
inline double testLoad125(double ratedCapacity) { return ratedCapacity * 1.25; }

// What is left to make up with test weights once the accessories are on the hook.
// A negative result is shown as it is.
inline double testWeight(double testLoad, double chainsOrSlings, double shacklesOrEyes) {
  return testLoad - chainsOrSlings - shacklesOrEyes;
}

}  // namespace app::testLoadMath
