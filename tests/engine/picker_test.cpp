// The picker wheel and spinner controls.
#include <gtest/gtest.h>

#include "engine/core/picker.hpp"
#include "engine/core/spinner.hpp"
#include "engine/headless/headless.hpp"

using namespace eng;
using eng::headless::Headless;

namespace {

PickerColumn column(std::vector<std::string> labels, double width, int start = 1) {
  PickerColumn c;
  c.width = width;
  c.startIndex = start;
  c.labels = std::move(labels);
  return c;
}

std::vector<std::string> numbers(int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back(std::to_string(i));
  return out;
}

}  // namespace

TEST(PickerWheel, StartRowsSelectionAndClamping) {
  Headless h;
  auto w = PickerWheel::make({column({"a", "b", "c"}, 100, 2), column(numbers(31), 60, 40), column({}, 50)}, 300, 180);
  auto v = w->values();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].value, "b");
  EXPECT_EQ(v[0].index, 2);
  EXPECT_EQ(v[1].index, 31);  // a start row past the end is clamped
  EXPECT_EQ(v[2].value, "");  // an empty column reads as nothing
  EXPECT_EQ(v[2].index, 0);

  w->selectRow(3, 1);
  EXPECT_EQ(w->value(1).value, "c");
  EXPECT_FALSE(w->isMoving());  // no animation
  w->selectRow(0, 2);
  EXPECT_EQ(w->value(2).index, 1);
  w->selectRow(1, 9);  // no such column: nothing happens
  EXPECT_EQ(w->value(9).index, 0);
  // Columns stand side by side, centred in the wheel.
  EXPECT_DOUBLE_EQ(w->columnLeft(1), 45);
  EXPECT_DOUBLE_EQ(w->columnLeft(2), 145);
}

TEST(PickerWheel, DragAndTapTurnOnlyTheColumnUnderTheFingerAndAreNotPassedOn) {
  Headless h;
  auto& st = h.runtime().stage();
  auto under = std::make_shared<RectObj>(1000, 1000);
  int underTouches = 0;
  under->touch = [&](const TouchEvent&) { ++underTouches; return true; };
  st.insert(under);
  auto w = PickerWheel::make({column(numbers(20), 100), column(numbers(20), 100)}, 200, 180);
  w->x = 20;
  w->y = 100;
  st.insert(w);
  double midY = 100 + 90;

  // A slow upward drag of three rows in column 1.
  h.drag(70, midY, 70, midY - 3 * PickerWheel::kRowHeight, 30);
  h.advance(500);
  EXPECT_EQ(w->value(1).index, 4);
  EXPECT_EQ(w->value(2).index, 1);
  EXPECT_FALSE(w->isMoving());
  // A quick flick coasts on past where the finger stopped.
  h.drag(70, midY, 70, midY - 2 * PickerWheel::kRowHeight, 2);
  h.advance(500);
  EXPECT_GT(w->value(1).index, 6);

  // A tap one row below the band turns column 2 to that row.
  h.tap(170, midY + PickerWheel::kRowHeight);
  h.advance(500);
  EXPECT_EQ(w->value(2).index, 2);
  // Dragging past the top end settles back on row 1.
  h.drag(170, midY, 170, midY + 6 * PickerWheel::kRowHeight, 30);
  h.advance(500);
  EXPECT_EQ(w->value(2).index, 1);
  EXPECT_EQ(underTouches, 0);
}

TEST(Spinner, TurnsTenDegreesEvery20msUntilRemoved) {
  Headless h;
  auto s = Spinner::make();
  h.runtime().stage().insert(s);
  EXPECT_EQ(s->kind(), Kind::Spinner);
  EXPECT_EQ(s->width(), 20);
  h.advance(200);
  EXPECT_DOUBLE_EQ(s->rotation, 100);
  h.advance(400);
  EXPECT_DOUBLE_EQ(s->rotation, 300);
  s->removeSelf();
  h.advance(200);
  EXPECT_DOUBLE_EQ(s->rotation, 300);
}
