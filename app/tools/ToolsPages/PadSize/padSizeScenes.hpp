// Scene names and store keys of the pad size calculator.
#pragma once

#include "shell/sceneNames.hpp"

namespace app::padSize {

// Aliases of the shared scene constants, so the scene strings stay defined in one place and a
// change there reaches the pages through these names.
inline constexpr const char* kPage1 = scene::kPadSize1;
inline constexpr const char* kPage2 = scene::kPadSize2;
inline constexpr const char* kPage3 = scene::kPadSize3;
inline constexpr const char* kPage4 = scene::kPadSize4;
inline constexpr const char* kPage5 = scene::kPadSize5;
inline constexpr const char* kPage6 = scene::kPadSize6;
inline constexpr const char* kTitle = "Pad Size Calculator";

// A stored value is found again only under the same text, so readers and writers should both use
// these constants.
inline constexpr const char* kGroundPressure = "groundBearingPressure";
inline constexpr const char* kMoment = "loaderCraneData";
inline constexpr const char* kForces = "establishingForces";

}  // namespace app::padSize
