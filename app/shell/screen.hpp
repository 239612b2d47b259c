// The screen-metrics module: the one record of the visible area that every
// screen lays out against, in content points. G().totalWidth and a screen's
// m.totalWidth (and so on) are names for its fields.
#pragma once

namespace app {

struct Metrics {
  double totalWidth = 0, totalHeight = 0;                           // the visible area
  double leftSide = 0, rightSide = 0, topSide = 0, bottomSide = 0;  // its edges
  double bottomBarTopY = 0;  // the bar's top edge below topSide, fixed at start
  double centerX = 0, centerY = 0;  // the centre of the content area
};

}  // namespace app

namespace screen {

// Fills the record from the content area at start-up and listens for resizes.
void load();
// From now on (the first screen is up) a resize updates the record, its
// bottom edge from the safe area; until then resizes leave it as it was.
void followResizes();
const app::Metrics& metrics();

}  // namespace screen
