// The shared bottom navigation bar: made once, above every screen.
#pragma once

#include <string>

#include "engine/core/display.hpp"
#include "shell/pindleLib.hpp"

namespace app {

// Builds the bar on the first call; later calls return the same group.
eng::GroupPtr createBottomBar();
// Makes id the current page; flips to the page of the button with that id.
void changePage(const std::string& id);
// The id changePage set last ("home" at start), whose button is lit.
std::string& currentPageId();
// The bar's buttons, in table order (empty before the first build).
std::vector<pindleLib::TouchAreaButtonPtr> bottomBarButtons();
// The bar's group (null before the first build).
eng::GroupPtr bottomBarGroup();
// The bar image (element 1 of the bar group).
std::shared_ptr<eng::Image> bottomBarImage();
// The top edge of the bar where it rests (also while it slides in), in content coordinates.
double bottomBarTop();
// The least room between a button a user must reach and the bar's top.
inline constexpr double kBarClearance = 10;

}  // namespace app
