// Scene names and what the pages of the safety systems check share.
#pragma once

#include "tools/ToolsPages/kit.hpp"
#include "shell/sceneNames.hpp"

namespace app::safetySystemsCheck {

inline constexpr const char* kForm = scene::kSafetyForm;
inline constexpr const char* kComments = scene::kSafetyComments;
inline constexpr const char* kResult = scene::kSafetyResult;
inline constexpr const char* kNoRecommendation = "No recommendation is available for the years entered.";
inline constexpr double kColumn = 240;

inline void backToInfo() { kit::goBack(scene::kToolsInfo); }

}  // namespace app::safetySystemsCheck
