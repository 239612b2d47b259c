// Ready-made control: the picker wheel, columns of rows turned by a drag.
// Rows and columns are numbered from 1.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/display.hpp"

namespace eng {

struct PickerColumn {
  Align align = Align::Center;
  double width = 0;              // points
  int startIndex = 1;            // row shown when the wheel opens
  std::vector<std::string> labels;
};

struct PickerValue {
  std::string value;  // the label of the row under the selection band ("" when the column is empty)
  int index = 0;      // its row, 0 when the column is empty
};

// Columns stand side by side, centred in the wheel; the selection band runs
// across the middle. The top-left corner is the object's position.
class PickerWheel : public Object {
 public:
  static constexpr double kRowHeight = 36;

  PickerWheel(std::vector<PickerColumn> columns, double width, double height);
  // Makes a wheel that takes the touches that begin on it and turns the
  // column under the finger.
  static std::shared_ptr<PickerWheel> make(std::vector<PickerColumn> columns, double width, double height);
  // The same touch handling for a wheel made otherwise (a derived class).
  static void installTouch(const std::shared_ptr<PickerWheel>& wheel);

  const std::vector<PickerColumn>& columns() const { return columns_; }
  size_t numColumns() const { return columns_.size(); }

  // What each column shows now; read on every frame.
  std::vector<PickerValue> values() const;
  PickerValue value(int column) const;

  // Selects a row at once, without animation (out-of-range rows are clamped).
  void selectRow(int row, int column = 1);

  // Drawing and hit-testing: a column's left edge (local x) and its turned
  // position in rows (0 is the first row under the band; fractional while moving).
  double columnLeft(int column) const;
  double position(int column) const;
  bool isMoving() const;

 private:
  struct State {
    double pos = 0;       // rows, 0-based
    double target = 0;    // where a settle heads
    bool settling = false;
  };
  bool onTouch(const TouchEvent& ev);
  int columnAt(double localX) const;
  double clampPos(int column, double p) const;
  void settle(int column, double target);
  bool step();  // false once every column has settled

  std::vector<PickerColumn> columns_;
  std::vector<State> state_;
  int dragColumn_ = 0;
  double dragStartPos_ = 0, lastY_ = 0, lastT_ = 0, velocity_ = 0;
  bool moved_ = false;
  int stepId_ = 0;
};

}  // namespace eng
