// Ready-made control: a long list on a scroll view. Row heights are known
// before the rows are built (the same for every row, or measured by the
// caller), so the range comes from the row count; a row is built only while
// it lies within a margin of the visible band and is released once it
// leaves it. Ten thousand rows cost about what a screen of rows costs.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/controls.hpp"

namespace eng {

struct ListViewOptions {
  double width = 320, height = 480;
  bool hideBackground = false;
  Color backgroundColor{1, 1, 1, 1};
  double margin = -1;  // built beyond the band, above and below; below 0: half the view's height
  std::function<void(const TouchEvent&)> listener;  // the scroll view's touches
};

class ListView : public ScrollView {
 public:
  explicit ListView(const ListViewOptions& opt);
  static std::shared_ptr<ListView> make(const ListViewOptions& opt);

  // Fills a fresh row: a group whose origin is the row's top-left corner,
  // so the row runs from (0, 0) to (viewWidth(), rowHeight(index)).
  std::function<void(Group& row, size_t index)> buildRow;
  // A tap on a row. As on menu tiles, a vertical slide of more than 10
  // points hands the touch over to the scrolling; a shorter one still taps.
  std::function<void(size_t index)> onRowTap;
  // The highlight while a finger rests on a row (down), and when it leaves.
  std::function<void(Group& row, size_t index, bool down)> onRowPress;

  // Replace every row (built rows are built again); the offset stays as far
  // as the new range allows.
  void setRows(size_t count, double rowHeight);
  void setRows(const std::vector<double>& heights);
  // More rows at the end (the next page, a "load more"): built rows stay.
  void appendRows(size_t count, double rowHeight);
  void appendRows(const std::vector<double>& heights);
  // Replaces the rows from index to the end (a trailing "more" row that the
  // next page goes before): the rows above it stay built as they are.
  void setRowsFrom(size_t index, const std::vector<double>& heights);
  // Builds the rows near the band again (their data changed).
  void reload();

  size_t rowCount() const { return tops_.size() - 1; }
  double rowTop(size_t index) const { return tops_.at(index); }
  double rowHeight(size_t index) const { return tops_.at(index + 1) - tops_.at(index); }
  // The row at a height in the content (0 at the first row's top), clamped to the rows.
  size_t rowAt(double y) const;
  // Scrolls so that the row's top stands at the top of the band (as far as the range allows).
  void scrollToRow(size_t index);

  // Built rows: the group of one (null when it is not built) and how many there are.
  GroupPtr builtRow(size_t index) const;
  size_t builtCount() const { return built_.size(); }

 protected:
  void scrolled() override;

 private:
  void release(std::map<size_t, GroupPtr>::iterator it);
  void build(size_t index);
  void rowsChanged();
  void press(size_t index, bool down);
  bool onRow(size_t index, const TouchEvent& ev);

  std::vector<double> tops_{0.0};  // row i spans tops_[i] .. tops_[i + 1]
  std::map<size_t, GroupPtr> built_;
  double margin_;
  bool updating_ = false;
  std::weak_ptr<Group> pressed_;
};

}  // namespace eng
