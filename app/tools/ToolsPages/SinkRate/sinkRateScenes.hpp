// Scene names, title and store keys of the sink rate calculator.
#pragma once

#include <string>
#include <vector>

#include "shell/sceneNames.hpp"

namespace app::sinkRate {

inline constexpr const char* kPage1 = scene::kSinkRate1;
inline constexpr const char* kPage2 = scene::kSinkRate2;
inline constexpr const char* kTitle = "Sink Rate Calculator";
inline const std::vector<std::string> kKeys{"hydraulicRadius", "ratedCapacity", "timberHandling"};

}  // namespace app::sinkRate
