#include <gtest/gtest.h>

#include "engine/core/listView.hpp"
#include "engine/core/runtime.hpp"
#include "engine/headless/headless.hpp"

using namespace eng;
using eng::headless::Headless;

namespace {

// A list 400 points high at y 40 on the stage (margin 100), rows of 40 points
// that say their index.
struct ListFixture {
  Headless h;
  std::shared_ptr<ListView> list = ListView::make({.width = 300, .height = 400, .margin = 100});
  std::vector<size_t> taps;

  ListFixture() {
    list->setAnchor(0, 0);
    list->y = 40;
    h.runtime().stage().insert(list);
    list->buildRow = [this](Group& row, size_t i) {
      auto t = std::make_shared<Text>();
      t->setText("row " + std::to_string(i));
      row.insert(t);
    };
    list->onRowTap = [this](size_t i) { taps.push_back(i); };
    list->setRows(10000, 40);
  }
  // Rows built, first and last.
  std::pair<size_t, size_t> built() const {
    size_t first = SIZE_MAX, last = 0;
    for (size_t i = 0; i < list->rowCount(); ++i)
      if (list->builtRow(i)) {
        first = std::min(first, i);
        last = i;
      }
    return {first, last};
  }
};

}  // namespace

TEST(ListView, BuildsOnlyTheRowsNearTheBandAndJumpsToARow) {
  ListFixture f;
  // Band 0..400 and 100 beyond: rows 0..12.
  EXPECT_EQ(f.built(), (std::pair<size_t, size_t>{0, 12}));
  EXPECT_EQ(f.list->builtCount(), 13u);
  EXPECT_DOUBLE_EQ(f.list->minContentY(), -(400000.0 - 400));

  f.list->scrollToRow(5000);
  EXPECT_DOUBLE_EQ(f.list->contentY(), -200000);
  EXPECT_EQ(f.built(), (std::pair<size_t, size_t>{4997, 5012}));
  EXPECT_TRUE(f.h.findText("row 5000"));
  EXPECT_FALSE(f.h.findText("row 0"));

  f.list->scrollToRow(9999);  // as far as the range goes
  EXPECT_DOUBLE_EQ(f.list->contentY(), f.list->minContentY());
  EXPECT_EQ(f.built().second, 9999u);
  EXPECT_LE(f.list->builtCount(), 16u);
  f.h.frames(2);  // released rows go at the end of the frame
  EXPECT_EQ(f.list->content().numChildren(), f.list->builtCount());
}

TEST(ListView, TapsReachTheirOwnRowAfterScrollingAndRebuildsAndSlidesHandOver) {
  ListFixture f;
  f.h.tap(150, 40 + 45);  // row 1
  f.h.drag(150, 400, 150, 400 - 11, 2);  // a slide of 11 scrolls
  EXPECT_DOUBLE_EQ(f.list->contentY(), -11);
  f.h.drag(150, 400, 150, 400 - 10, 2);  // 10 still taps row 9 (400 - 40 + 11 = 371)
  EXPECT_DOUBLE_EQ(f.list->contentY(), -11);

  f.list->scrollToRow(700);
  f.h.tap(150, 40 + 5);  // row 700's top
  f.h.tap(150, 40 + 85);  // row 702
  f.list->scrollToRow(0);
  f.list->scrollToRow(700);  // rows built again
  f.h.tap(150, 40 + 45);
  EXPECT_EQ(f.taps, (std::vector<size_t>{1, 9, 700, 702, 701}));
}

TEST(ListView, RangeFollowsTheRowCount) {
  ListFixture f;
  f.list->scrollToRow(9000);
  f.list->setRows(3, 40);  // fewer rows than fill the view
  EXPECT_DOUBLE_EQ(f.list->minContentY(), 0);
  EXPECT_DOUBLE_EQ(f.list->contentY(), 0);
  EXPECT_EQ(f.list->builtCount(), 3u);

  f.list->appendRows(std::vector<double>{100, 200, 300});  // the next page, heights measured
  EXPECT_DOUBLE_EQ(f.list->minContentY(), -(120.0 + 600 - 400));
  EXPECT_EQ(f.list->rowAt(219), 3u);
  EXPECT_EQ(f.list->rowAt(220), 4u);
  f.list->scrollToRow(5);
  EXPECT_DOUBLE_EQ(f.list->contentY(), -320);  // clamped: row 5 starts at 420
  EXPECT_TRUE(f.list->builtRow(5));
  EXPECT_FALSE(f.list->builtRow(0));

  f.list->setRows({});
  EXPECT_EQ(f.list->builtCount(), 0u);
  EXPECT_DOUBLE_EQ(f.list->contentY(), 0);
}

TEST(ListView, RowsFromAnIndexOnAreReplacedAndThoseAboveStayBuilt) {
  ListFixture f;
  f.list->setRows(5, 40);  // four rows and a trailing "more" row
  auto kept = f.list->builtRow(3), more = f.list->builtRow(4);
  f.list->setRowsFrom(4, {40, 40, 60});  // the next page before a new "more" row
  EXPECT_EQ(f.list->builtRow(3), kept);
  EXPECT_TRUE(more->removed());
  ASSERT_TRUE(f.list->builtRow(4));
  EXPECT_DOUBLE_EQ(f.list->builtRow(4)->y, 160);
  EXPECT_EQ(f.list->rowCount(), 7u);
  EXPECT_DOUBLE_EQ(f.list->rowTop(6), 240);
  f.h.tap(10, 40 + 250);
  EXPECT_EQ(f.taps, std::vector<size_t>{6});

  f.list->setRowsFrom(6, {});  // the "more" row goes
  EXPECT_EQ(f.list->rowCount(), 6u);
  EXPECT_FALSE(f.list->builtRow(6));
  f.list->setRowsFrom(99, {40});  // beyond the end: appended
  EXPECT_EQ(f.list->rowCount(), 7u);
  EXPECT_EQ(f.list->builtRow(3), kept);
}
