// Scene names and store keys of the pad size calculator.
#pragma once

namespace app::padSize {

// Scenes are reached by these exact texts, so a page has to be registered under the same one.
inline constexpr const char* kPage1 = "ToolsPages.PadSize.padSizeCalc1";
inline constexpr const char* kPage2 = "ToolsPages.PadSize.padSizeCalc2";
inline constexpr const char* kPage3 = "ToolsPages.PadSize.padSizeCalc3";
inline constexpr const char* kPage4 = "ToolsPages.PadSize.padSizeCalc4";
inline constexpr const char* kPage5 = "ToolsPages.PadSize.padSizeCalc5";
inline constexpr const char* kPage6 = "ToolsPages.PadSize.padSizeCalc6";
inline constexpr const char* kTitle = "Pad Size Calculator";

inline constexpr const char* kGroundPressure = "groundBearingPressure";
inline constexpr const char* kMoment = "loaderCraneData";
// readStoredInputs expects an array of four under this key, while the two keys above hold a single
// number or numeric text.
inline constexpr const char* kForces = "establishingForces";

}  // namespace app::padSize
