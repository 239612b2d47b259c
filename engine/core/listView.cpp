/*
 * Keeps a long list cheap by building only the rows near the visible band. Row heights are summed
 * into tops_, whose last entry sets the scroll range; a change of range or offset leads to
 * scrolled, which releases rows outside the band and builds the ones lacking. Touches on a built
 * row go through onRow, which handles press and tap or hands the touch to the scrolling.
 */
#include "engine/core/listView.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.hpp"

namespace eng {

namespace {
ScrollViewOptions scrollOptions(const ListViewOptions& o) {
  ScrollViewOptions s;
  s.width = o.width;
  s.height = o.height;
  s.horizontalScrollDisabled = true;
  s.hideBackground = o.hideBackground;
  s.backgroundColor = o.backgroundColor;
  s.listener = o.listener;
  return s;
}
}  // namespace

ListView::ListView(const ListViewOptions& opt)
    : ScrollView(scrollOptions(opt)), margin_(opt.margin < 0 ? opt.height / 2 : opt.margin) {
  // Fixes the height from the start, so the range follows tops_ and is not measured from the few
  // built rows.
  setContentHeight(0.0);
}

std::shared_ptr<ListView> ListView::make(const ListViewOptions& opt) {
  auto list = std::make_shared<ListView>(opt);
  // Needs the shared pointer, so it cannot happen in the constructor.
  installTouch(list);
  return list;
}

void ListView::setRows(size_t count, double rowHeight) { setRows(std::vector<double>(count, rowHeight)); }

void ListView::setRows(const std::vector<double>& heights) {
  while (!built_.empty()) release(built_.begin());
  // The single 0 is the base that appendRows adds to: heights 40 and 60 give 0, 40, 100.
  tops_.assign(1, 0.0);
  appendRows(heights);
}

void ListView::appendRows(size_t count, double rowHeight) { appendRows(std::vector<double>(count, rowHeight)); }

void ListView::appendRows(const std::vector<double>& heights) {
  tops_.reserve(tops_.size() + heights.size());
  // Negative heights count as 0, which keeps tops_ ascending for the binary search in rowAt.
  for (double h : heights) tops_.push_back(tops_.back() + std::max(0.0, h));
  rowsChanged();
}

void ListView::setRowsFrom(size_t index, const std::vector<double>& heights) {
  index = std::min(index, rowCount());
  for (auto it = built_.lower_bound(index); it != built_.end();) {
    auto next = std::next(it);
    release(it);
    it = next;
  }
  // Keeps the tops of the rows before index plus the one where the new rows start.
  tops_.resize(index + 1);
  appendRows(heights);
}

void ListView::reload() {
  while (!built_.empty()) release(built_.begin());
  scrolled();
}

void ListView::rowsChanged() {
  // The offset is clamped to the new range, which builds the band.
  setContentHeight(tops_.back());
}

size_t ListView::rowAt(double y) const {
  if (rowCount() == 0) return 0;
  // Finds the first top beyond y; the row before it holds y. With tops 0, 40, 100, y = 40 gives
  // row 1, and y = 100 is clamped to row 1.
  auto it = std::upper_bound(tops_.begin(), tops_.end(), y);
  size_t i = it == tops_.begin() ? 0 : static_cast<size_t>(it - tops_.begin()) - 1;
  return std::min(i, rowCount() - 1);
}

void ListView::scrollToRow(size_t index) {
  if (rowCount() == 0) return;
  setContentY(-rowTop(std::min(index, rowCount() - 1)));
}

GroupPtr ListView::builtRow(size_t index) const {
  auto it = built_.find(index);
  return it == built_.end() ? nullptr : it->second;
}

void ListView::release(std::map<size_t, GroupPtr>::iterator it) {
  // Ends the highlight while the row is still in the tree and in built_.
  if (pressed_.lock() == it->second) press(it->first, false);
  it->second->removeSelf();
  built_.erase(it);
}

void ListView::scrolled() {
  // Building or releasing a row runs callbacks that may scroll; the flag keeps such a nested call
  // from changing built_ during the loops.
  if (updating_ || tops_.empty()) return;
  updating_ = true;
  size_t first = 0, last = 0;  // rows [first, last) are wanted
  if (rowCount() > 0 && buildRow) {
    // At offset -1000 with height 480 and margin 240 the band is 760 to 1720; rows of 100 then
    // give first 7 and last 18.
    double top = -contentY() - margin_, bottom = -contentY() + viewHeight() + margin_;
    first = rowAt(std::max(0.0, top));
    // A band that starts past the end wants no rows.
    last = top > tops_.back() ? first : rowAt(bottom) + 1;
  }
  for (auto it = built_.begin(); it != built_.end();) {
    auto next = std::next(it);
    if (it->first < first || it->first >= last) release(it);
    it = next;
  }
  for (size_t i = first; i < last; ++i)
    if (!built_.count(i)) build(i);
  updating_ = false;
}

void ListView::build(size_t index) {
  auto row = std::make_shared<Group>();
  row->y = rowTop(index);
  // Checked only when a row is built, so handlers set later reach rows built after that.
  if (onRowTap || onRowPress) {
    // Takes a touch anywhere in the row, also between what the row shows.
    auto area = std::make_shared<RectObj>(viewWidth(), rowHeight(index));
    area->anchorX = area->anchorY = 0;
    area->isVisible = false;
    area->isHitTestable = true;
    row->insert(area);
    // Weak, because the list owns the row and a shared pointer here would form a cycle.
    std::weak_ptr<ListView> self = std::static_pointer_cast<ListView>(shared_from_this());
    // The row never shows another index: the callback stays bound to its own.
    row->touch = [self, index](const TouchEvent& ev) {
      auto list = self.lock();
      return list && !list->removed() && list->onRow(index, ev);
    };
  }
  content().insert(row);
  built_[index] = row;
  if (buildRow) buildRow(*row, index);
}

void ListView::press(size_t index, bool down) {
  // A release acts on the remembered row, not on index, so a repeated one does nothing.
  auto row = down ? builtRow(index) : pressed_.lock();
  pressed_ = down ? row : nullptr;
  if (row && onRowPress) onRowPress(*row, index, down);
}

bool ListView::onRow(size_t index, const TouchEvent& ev) {
  auto row = builtRow(index);
  if (!row) return false;
  switch (ev.phase) {
    case TouchPhase::Began:
      rt().setFocus(row, ev.id);
      press(index, true);
      return true;
    case TouchPhase::Moved:
      // A slide from y = 100 to 111 goes to the scrolling; one to 110 still taps.
      if (std::abs(ev.y - ev.yStart) > 10) {
        press(index, false);
        takeFocus(ev);
      }
      return true;
    case TouchPhase::Ended:
      rt().clearFocus(ev.id);
      // Comes before the tap, whose handler may replace the rows.
      press(index, false);
      if (onRowTap) onRowTap(index);
      return true;
    case TouchPhase::Cancelled:
      rt().clearFocus(ev.id);
      press(index, false);
      return true;
  }
  return false;
}

}  // namespace eng
