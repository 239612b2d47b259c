// Scene names, title and store keys of the calibration check calculator.
#pragma once

#include <string>
#include <vector>

#include "shell/sceneNames.hpp"

namespace app::calibrationCheck {

inline constexpr const char* kPage1 = scene::kCalibration1;
inline constexpr const char* kPage2 = scene::kCalibration2;
inline constexpr const char* kTitle = "Calibration Check Calculator";
inline const std::vector<std::string> kKeys{"ratedCapacity", "testLoadRequired", "maximumHydraulicRadius",
                                            "warningRadius90", "warningRadius100"};

}  // namespace app::calibrationCheck
