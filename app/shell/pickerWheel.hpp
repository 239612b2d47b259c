// The picker overlay: a wheel at the foot of the screen whose value is copied
// into a label on every frame, closed by the next touch elsewhere on the
// page; and the Yes/No selector field that opens it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/display.hpp"
#include "engine/core/picker.hpp"

namespace app {

using PickerColumn = eng::PickerColumn;

// Columns for the date mode (id "dates": month names, days 1 to 31, years)
// or the time mode (id "time": hours "00".."23", minutes "00".."59"). The
// time mode writes the chosen rows back into startIndex, so the next wheel
// opened with the same set starts on the time chosen last.
struct PickerColumnSet {
  std::string id;
  std::vector<PickerColumn> columns;
};

// The open wheel. Its text is the label's text as copied on the last frame
// and stays readable after the wheel has closed.
class OverlayWheel : public eng::PickerWheel {
 public:
  using eng::PickerWheel::PickerWheel;
  std::weak_ptr<eng::RectObj> bg;  // the backdrop over the page
  std::string text;
};
using OverlayWheelPtr = std::shared_ptr<OverlayWheel>;

// The wheel opened last (it may have closed since); at most one is open.
// Opening another closes it first.
OverlayWheelPtr& openedWheel();

// The bare overlay for a page that copies the rows itself: the wheel, 180
// points above the bottom of the screen, over its backdrop, in place of any
// wheel still open. Nothing is copied and nothing is brought to the front.
OverlayWheelPtr openOverlayWheel(std::vector<PickerColumn> columns);

// The label a wheel fills: a text that also keeps what the wheel chose.
class PickerLabel : public eng::Text {
 public:
  std::optional<double> baseX;  // where the page placed the label's centre (its x when unset)
  bool active = false;          // cleared once the wheel has gone
  int month = 0, day = 0;       // date mode: the rows of the first two columns
  std::string year;             // date mode: the third column's value
  std::string hours, minutes;   // time mode: the two columns' values
};
using PickerLabelPtr = std::shared_ptr<PickerLabel>;
// Made with placeText<PickerLabel>.

// Opens a one-column wheel of the labels on the row that matches the label's
// text (row 1 when none does). onChange runs on every frame while the wheel
// is open, right after the first column has been copied.
OverlayWheelPtr createPickerWheel(const std::vector<std::string>& labels, const PickerLabelPtr& label,
                                  std::function<void()> onChange = {});
// Opens a wheel of a column set on the columns' own start rows. Ids other
// than "dates" and "time" copy the columns' values joined by blanks.
OverlayWheelPtr createPickerWheel(const std::shared_ptr<PickerColumnSet>& columns,
                                  const PickerLabelPtr& label, std::function<void()> onChange = {});

// The Yes/No box of the tool pages: a white 70 x 30 box centred on the
// group's position, with a black label that first reads "No". A touch that
// begins on it opens the Yes/No wheel and clears the keyboard focus.
class SelectorField : public eng::Group {
 public:
  static std::shared_ptr<SelectorField> make(eng::Group* parent, double x, double y);
  std::shared_ptr<eng::RectObj> box;
  PickerLabelPtr label;
  OverlayWheelPtr picker;  // the wheel it opened last
  // The last wheel's text, or "No" when the field has never been opened.
  std::string answer() const { return picker ? picker->text : "No"; }
};

// A form's box (or native field) shows, with everything drawn on it, only
// while it lies wholly inside the band from top to bottom, and allowed.
// Returns whether it shows.
bool clipToBand(const eng::Object& decides, std::initializer_list<eng::Object*> parts, double top, double bottom,
                bool allowed = true);

}  // namespace app
