/*
 * Turns touches into movement of the wheel's columns and brings each one to rest on a whole row.
 * onTouch shifts a column's pos with the finger, then hands settle a clamped target, and step
 * closes the gap frame by frame as a listener of the runtime. pos counts rows from 0 and can be
 * fractional, while row and column arguments count from 1. state_ runs parallel to columns_, but
 * the drag fields belong to the whole wheel, so it tracks one drag at a time.
 */
#include "engine/core/picker.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/guard.hpp"
#include "engine/core/runtime.hpp"

namespace eng {

namespace {
// A drag shorter than this is a tap on a row.
constexpr double kTapSlop = 4;
// A wheel let go faster than this (rows per ms) coasts on for a while.
constexpr double kFlickSpeed = 0.01;
// Coasting adds the release speed times this: 0.02 rows per ms carries the column 3 rows further.
constexpr double kCoastMs = 150;
// Per frame, a settling column closes this share of the distance left.
constexpr double kSettleShare = 0.3;
}  // namespace

// The touch handler is not set here, since installTouch needs a shared_ptr and none owns the wheel
// during construction.
PickerWheel::PickerWheel(std::vector<PickerColumn> columns, double width, double height)
    : Object(Kind::Picker), columns_(std::move(columns)) {
  setSize(width, height);
  anchorX = 0;
  anchorY = 0;
  state_.resize(columns_.size());
  for (size_t i = 0; i < columns_.size(); ++i) selectRow(columns_[i].startIndex, static_cast<int>(i) + 1);
}

std::shared_ptr<PickerWheel> PickerWheel::make(std::vector<PickerColumn> columns, double width, double height) {
  auto w = std::make_shared<PickerWheel>(std::move(columns), width, height);
  installTouch(w);
  return w;
}

void PickerWheel::installTouch(const std::shared_ptr<PickerWheel>& wheel) {
  wheel->touch = guard(wheel, [](PickerWheel& self, const TouchEvent& ev) { return self.onTouch(ev); });
}

PickerValue PickerWheel::value(int column) const {
  if (column < 1 || column > static_cast<int>(columns_.size())) return {};
  const auto& labels = columns_[column - 1].labels;
  if (labels.empty()) return {};
  // A drag can stand at -0.5, which lround makes -1, so the clamp is needed to stay within labels.
  long row = std::lround(state_[column - 1].pos);
  row = std::clamp<long>(row, 0, static_cast<long>(labels.size()) - 1);
  return {labels[static_cast<size_t>(row)], static_cast<int>(row) + 1};
}

std::vector<PickerValue> PickerWheel::values() const {
  std::vector<PickerValue> out;
  out.reserve(columns_.size());
  for (size_t i = 0; i < columns_.size(); ++i) out.push_back(value(static_cast<int>(i) + 1));
  return out;
}

void PickerWheel::selectRow(int row, int column) {
  if (column < 1 || column > static_cast<int>(columns_.size())) return;
  auto& s = state_[column - 1];
  s.pos = clampPos(column, row - 1);
  s.target = s.pos;
  s.settling = false;
}

// An empty column gives last = 0, not -1, which keeps the bounds of std::clamp in order.
double PickerWheel::clampPos(int column, double p) const {
  double last = std::max<double>(0, static_cast<double>(columns_[column - 1].labels.size()) - 1);
  return std::clamp(p, 0.0, last);
}

double PickerWheel::columnLeft(int column) const {
  double total = 0;
  for (auto& c : columns_) total += c.width;
  double x = (width() - total) / 2;
  for (int i = 1; i < column && i <= static_cast<int>(columns_.size()); ++i) x += columns_[i - 1].width;
  return x;
}

double PickerWheel::position(int column) const {
  if (column < 1 || column > static_cast<int>(columns_.size())) return 0;
  return state_[column - 1].pos;
}

bool PickerWheel::isMoving() const {
  return dragColumn_ != 0 || std::any_of(state_.begin(), state_.end(), [](const State& s) { return s.settling; });
}

int PickerWheel::columnAt(double localX) const {
  for (size_t i = 0; i < columns_.size(); ++i) {
    double l = columnLeft(static_cast<int>(i) + 1);
    if (localX >= l && localX < l + columns_[i].width) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool PickerWheel::onTouch(const TouchEvent& ev) {
  auto self = shared_from_this();
  double lx, ly;
  contentToLocal(ev.x, ev.y, lx, ly);
  double sx, sy;
  contentToLocal(ev.xStart, ev.yStart, sx, sy);
  double now = Runtime::hasCurrent() ? rt().now() : 0;
  switch (ev.phase) {
    case TouchPhase::Began:
      // With the focus, later events of this touch reach the wheel even when the finger leaves it.
      rt().setFocus(self, ev.id);
      dragColumn_ = columnAt(lx);
      moved_ = false;
      velocity_ = 0;
      lastY_ = ly;
      lastT_ = now;
      if (dragColumn_) {
        auto& s = state_[dragColumn_ - 1];
        s.settling = false;
        dragStartPos_ = s.pos;
      }
      break;
    case TouchPhase::Moved:
      if (dragColumn_) {
        double dy = ly - sy;
        if (std::abs(dy) > kTapSlop) moved_ = true;
        // Half a row of give at either end, as a real wheel has.
        double last = static_cast<double>(columns_[dragColumn_ - 1].labels.size()) - 1;
        state_[dragColumn_ - 1].pos = std::clamp(dragStartPos_ - dy / kRowHeight, -0.5, std::max(0.0, last) + 0.5);
        // Two moves within one frame share a time, and the test prevents a division by zero.
        // Moving up counts as positive: 9 points in 10 ms is 0.025 rows per ms.
        if (now > lastT_) velocity_ = -(ly - lastY_) / kRowHeight / (now - lastT_);
        lastY_ = ly;
        lastT_ = now;
      }
      break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      rt().clearFocus(ev.id);
      if (dragColumn_) {
        int col = dragColumn_;
        dragColumn_ = 0;
        double pos = state_[col - 1].pos;
        double target;
        // Tap example: with pos 3 in a wheel 180 high, a tap at ly 130 lies round(40 / 36) = 1 row
        // below the band, so the target is 4.
        if (ev.phase == TouchPhase::Cancelled)
          target = std::round(pos);
        else if (!moved_)
          target = std::round(pos) + std::round((ly - height() / 2) / kRowHeight);  // a tap turns to that row
        else
          target = std::round(pos + (std::abs(velocity_) > kFlickSpeed ? velocity_ * kCoastMs : 0));
        settle(col, clampPos(col, target));
      }
      break;
  }
  return true;
}

void PickerWheel::settle(int column, double target) {
  auto& s = state_[column - 1];
  s.target = target;
  s.settling = true;
  // One listener serves all columns. stepId_ can outlast it, as the runtime drops the listener of
  // a removed wheel without resetting the id, hence the second test.
  if (stepId_ && rt().hasEnterFrame(stepId_)) return;
  // The settle ends with the wheel, so the step may hold the wheel itself.
  stepId_ = rt().animate(shared_from_this(), Runtime::kUntilDone, Easing::Linear, [this](double) { return step(); });
}

bool PickerWheel::step() {
  bool any = false;
  for (auto& s : state_) {
    if (!s.settling) continue;
    s.pos += (s.target - s.pos) * kSettleShare;
    // The gap shrinks to 0.7 of itself per frame and only approaches zero, so it snaps below 0.01:
    // a one-row turn takes 13 frames.
    if (std::abs(s.target - s.pos) < 0.01) {
      s.pos = s.target;
      s.settling = false;
    } else {
      any = true;
    }
  }
  if (!any) stepId_ = 0;
  return any;
}

}  // namespace eng
