// The lists of 39-point bar rows (documents, courses, instructors): a long
// list between the header and the bottom bar whose rows are built near the
// visible band, each on a full-width "smallBar" tile that turns 0.7 grey
// while a finger rests on it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/listView.hpp"

namespace app {

inline constexpr double kBarRowHeight = 39;

// The list, filling the given band of the parent at the full width.
std::shared_ptr<eng::ListView> newBarList(eng::Group& parent, double x, double top, double width, double height);
// The row's tile, the full width of the row and 39 points high.
void addBarTile(eng::Group& row, double width);
// Tints the row's tile while pressed (for onRowPress).
void pressBarRow(eng::Group& row, bool down);
// The arrow at the right end of a row of the given width, its middle at y.
void addRowArrow(eng::Group& row, double width, double y = kBarRowHeight / 2);

// A back action: shows the scene, then marks the bar's page.
std::function<void()> showAndMark(const char* scene, const char* page);

// A word in a list's area (no results, no reply): centred on x, a line
// under the top, wrapped inside the screen.
std::shared_ptr<eng::Text> placeListMessage(eng::Group* parent, const std::string& text, double x, double top);
// A list that got no usable reply says so in its area; what does not depend
// on the reply stays.
std::shared_ptr<eng::Text> showNoReply(eng::Group* parent, double x, double top);
// A save (or other action) that got no usable reply says so in an alert.
void alertNoReply();

}  // namespace app
