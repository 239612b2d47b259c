// The picker overlay and the Yes/No selector field.
#include <gtest/gtest.h>

#include "app_fixture.hpp"
#include "shell/bottomBar.hpp"
#include "picker_columns.hpp"
#include "shell/pickerWheel.hpp"
#include "shell/skeleton.hpp"

using namespace eng;
using testing_app::Booted;
using testing_app::dateColumns;
using testing_app::timeColumns;

namespace {

// Drives the picker overlay through a booted headless app. A small registered page supplies a
// selector field, a native text field and a button that counts its releases, and the fixture opens
// that page before each test. A wheel is opened by tapping the field or by calling
// createPickerWheel with a separate label. Rows are then turned with selectRow and a frame is run
// before the label is read, because the label takes its value in the per-frame step. Tapping Next
// doubles as the outside touch that closes a wheel.
struct PickerPage : app::Screen {
  std::shared_ptr<app::SelectorField> field;
  std::shared_ptr<TextField> decimal;
  int nextPresses = 0;
  void create(const SceneEvent&) override {
    buildFrame({.title = "Picker",
                .background = app::Background::ClearsFocusPassThrough,
                .left = app::LeftButton::Back,
                .back = [] { app::gotoScene("homeScene"); },
                .content = app::Content::None});
    auto g = app::newGroup(container.get());
    field = app::SelectorField::make(g.get(), 200, 150);
    decimal = TextField::make(g.get(), 200, 100, 70, 30);
    pindleLib::LabelButtonOptions next;
    next.text = "Next";
    next.x = 136;
    next.y = 200;
    next.onRelease = [this] { ++nextPresses; };
    pindleLib::newLabelButton(g.get(), next);
  }
};
ENG_REGISTER_SCENE("test.pickerPage", PickerPage);

struct PickerFixture : ::testing::Test {
  Booted b;
  PickerPage* page = nullptr;
  // The cast relies on gotoScene having made the test page current before it returns. The pointer
  // is borrowed, so a test that leaves the page must first take shared pointers to what it still
  // needs.
  void SetUp() override {
    app::gotoScene("test.pickerPage");
    page = static_cast<PickerPage*>(b->runtime().scenes().currentScene());
    b->frame();
  }
  void tapField() { b->tapObject(page->field->box); }
  int wheelsOnStage() {
    int n = 0;
    b->walk([&](const ObjectPtr& o) { n += o->kind() == Kind::Picker; });
    return n;
  }
  // This label belongs to no field, so baseX and active are set by hand. Its empty text matches no
  // row, which makes a wheel opened on it start at row 1.
  app::PickerLabelPtr labelAt(double baseX) {
    auto t = app::placeText<app::PickerLabel>(page->view.get(), "", baseX, 50, app::kCentre, app::kWhite,
                                              {b.g().font1, 13, 0, eng::Align::Center});
    t->baseX = baseX;
    t->active = true;
    return t;
  }
};

// The anchor is a fraction of the drawn width: x 100, width 40, scale 1 and anchor 0.5 give a left
// edge of 80.
double leftEdge(const Text& t) { return t.x - t.width() * t.xScale * t.anchorX; }

}  // namespace

TEST_F(PickerFixture, OpensOnTheLabelsRowAtTheFootAndTheLabelFollowsEveryFrame) {
  auto& label = *page->field->label;
  double baseX = *label.baseX;
  double w = label.width() * label.xScale;
  // baseX depends on the width of the first text: a drawn width of 20 gives -24. It is the left
  // edge that has to stay there when "No" becomes "Yes", not the centre.
  EXPECT_DOUBLE_EQ(baseX, -35 + 1 + w / 2);
  EXPECT_DOUBLE_EQ(leftEdge(label), baseX);
  EXPECT_EQ(page->field->answer(), "No");

  tapField();
  auto wheel = app::openedWheel();
  ASSERT_TRUE(wheel);
  EXPECT_EQ(page->field->picker, wheel);
  EXPECT_EQ(wheel->value(1).index, 2);  // "No" is row 2 of Yes/No
  const auto& m = b->runtime().metrics();
  EXPECT_DOUBLE_EQ(wheel->y, m.contentHeight - 180 - m.originY);
  EXPECT_DOUBLE_EQ(wheel->x, m.originX);
  EXPECT_DOUBLE_EQ(wheel->columns()[0].width, 0.875 * m.contentWidth);
  auto& view = *page->view;
  // The backdrop is the last child of the page's view, so it covers the page's controls, while the
  // wheel itself sits on the stage.
  EXPECT_EQ(view.child(view.numChildren() - 1), wheel->bg.lock());

  wheel->selectRow(1);
  b->frame();
  EXPECT_EQ(label.text(), "Yes");
  EXPECT_DOUBLE_EQ(leftEdge(label), baseX);
  EXPECT_EQ(wheel->text, "Yes");
  auto& stage = b->runtime().stage();
  EXPECT_EQ(stage.child(stage.numChildren() - 1), wheel);  // above the bottom bar

  b->tapText("Next");
  EXPECT_EQ(page->field->answer(), "Yes");  // readable after closing
  tapField();
  EXPECT_EQ(app::openedWheel()->value(1).index, 1);
}

TEST_F(PickerFixture, FirstTouchOutsideOnlyClosesItAndReachesNothingBeneath) {
  tapField();
  auto wheel = app::openedWheel();
  // Set by hand so that the later check can show that closing the wheel clears it.
  page->field->label->active = true;
  // Turning the wheel itself leaves it open.
  b->tapObject(wheel);
  EXPECT_FALSE(wheel->removed());

  b->tapText("Next");
  EXPECT_EQ(page->nextPresses, 0);
  EXPECT_TRUE(wheel->removed());
  // The wheel holds its backdrop weakly, so a destroyed backdrop and one merely taken off the
  // display both count as gone.
  EXPECT_TRUE(wheel->bg.expired() || wheel->bg.lock()->removed());
  EXPECT_EQ(app::openedWheel(), nullptr);
  b->frame();
  EXPECT_FALSE(page->field->label->active);
  EXPECT_EQ(wheelsOnStage(), 0);
  b->tapText("Next");
  EXPECT_EQ(page->nextPresses, 1);
}

TEST_F(PickerFixture, KeyboardFocusGoesWhenItOpensAndNativeFieldsStayReachable) {
  b->runtime().setKeyboardFocus(page->decimal);
  tapField();
  EXPECT_EQ(b->runtime().keyboardFocus(), nullptr);
  auto wheel = app::openedWheel();
  // Unlike Next, the native field gets this touch despite the backdrop, and the touch does not
  // close the wheel.
  b->tapObject(page->decimal);
  EXPECT_EQ(b->runtime().keyboardFocus(), page->decimal);
  EXPECT_FALSE(wheel->removed());
}

TEST_F(PickerFixture, ChangeFunctionRunsEveryFrameWhileOpen) {
  int calls = 0;
  auto label = labelAt(100);
  app::createPickerWheel(std::vector<std::string>{"1", "2", "3"}, label, [&] { ++calls; });
  b->frames(5);
  // No row is turned here, so the callback runs once per frame and not once per change.
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(label->text(), "1");  // no row matched the empty text: row 1
  b->tapText("Next");
  b->frames(3);
  EXPECT_EQ(calls, 5);
}

TEST_F(PickerFixture, DatesShowYearMonthDayOrEnterValidDate) {
  // An impossible date shows the message and moves the centre by 8, from 100 to 108. 30 February
  // fails even in the leap year 2020, while 29 February 2024 passes.
  struct Case {
    int month, day, year;
    const char* shown;
    double centre;
  } cases[] = {{4, 31, 2024, "enter valid date", 108}, {2, 30, 2020, "enter valid date", 108},
               {3, 5, 2018, "2018-03-05", 100},        {2, 29, 2024, "2024-02-29", 100},
               {12, 31, 2026, "2026-12-31", 100}};
  auto set = dateColumns();
  auto label = labelAt(100);
  auto wheel = app::createPickerWheel(set, label);
  for (auto c : cases) {
    wheel->selectRow(c.month, 1);
    wheel->selectRow(c.day, 2);
    // Year rows start at 2017, so 2018 is row 2.
    wheel->selectRow(c.year - 2016, 3);
    b->frame();
    EXPECT_EQ(label->text(), c.shown);
    EXPECT_DOUBLE_EQ(label->x, c.centre) << c.shown;
    EXPECT_EQ(wheel->text, c.shown);
    // The parts are stored even when the date they form is not valid.
    EXPECT_EQ(label->month, c.month);
    EXPECT_EQ(label->day, c.day);
    EXPECT_EQ(label->year, std::to_string(c.year));
  }
}

TEST_F(PickerFixture, TimesShowHoursAndMinutesAndKeepThemForTheNextWheel) {
  auto set = timeColumns();
  auto label = labelAt(120);
  auto wheel = app::createPickerWheel(set, label);
  b->frame();
  EXPECT_EQ(label->text(), "00:00");
  // Rows count from 1 but hours and minutes from 00, so row 10 is "09" and row 6 is "05".
  wheel->selectRow(10, 1);
  wheel->selectRow(6, 2);
  b->frame();
  EXPECT_EQ(label->text(), "09:05");
  EXPECT_DOUBLE_EQ(label->x, 120);
  EXPECT_EQ(label->hours, "09");
  EXPECT_EQ(label->minutes, "05");
  b->tapText("Next");
  // The new label is empty, so the starting rows cannot come from it; the time outlives the first
  // label.
  auto again = app::createPickerWheel(set, labelAt(120));
  EXPECT_EQ(again->value(1).value, "09");
  EXPECT_EQ(again->value(2).value, "05");
}

TEST_F(PickerFixture, OneWheelAtATimeAndNoneLeftAfterASceneChange) {
  auto first = app::createPickerWheel(std::vector<std::string>{"a", "b"}, labelAt(50));
  // Opening a second wheel closes the first without any touch.
  page->field->picker = app::createPickerWheel(std::vector<std::string>{"Yes", "No"}, page->field->label);
  EXPECT_TRUE(first->removed());
  EXPECT_TRUE(first->bg.expired() || first->bg.lock()->removed());
  EXPECT_EQ(wheelsOnStage(), 1);

  // Holding the label here keeps it readable after the page is left.
  auto label = page->field->label;
  label->active = true;
  // What a bar button does: the page's view goes with its backdrop.
  app::changePage("tools");
  app::gotoScene("toolsScene");
  EXPECT_EQ(wheelsOnStage(), 0);
  b->frame();
  EXPECT_FALSE(label->active);
}
