// Scene names and store keys of the sail effect of wind calculator.
#pragma once

#include "engine/core/display.hpp"
#include "shell/sceneNames.hpp"

namespace app::sailWind {

inline constexpr const char* kStep1 = scene::kSailWind1;
inline constexpr const char* kStep2 = scene::kSailWind2;
inline constexpr const char* kStep3 = scene::kSailWind3;
inline constexpr const char* kStep4 = scene::kSailWind4;
inline constexpr const char* kTitle = "Sail Effect of Wind";

inline constexpr const char* kCw = "sailWind1";
inline constexpr const char* kMass = "sailWind2";
inline constexpr const char* kSailArea = "sailWind3";
inline constexpr const char* kMaxSpeed = "sailWind4";

// Dark blue of the result figures.
inline constexpr eng::Color kResultBlue{4 / 255.0, 4 / 255.0, 79 / 255.0, 1};

}  // namespace app::sailWind
