// The course form on the headless backend: save and cancel with their
// replies, the wait that always ends, and the layout following the pickers.
#include <gtest/gtest.h>

#include "app_fixture.hpp"
#include "engine/core/picker.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"
#include "shell/webService.hpp"

using namespace eng;
using testing_app::Booted;
using Json = nlohmann::json;
namespace scene = app::scene;

namespace {

const Json kInstructors = Json::parse(R"([{"ins_id": "12", "ins_name": "Ingrid"}, {"ins_id": "14", "ins_name": "Owen"}])");

struct Form {
  Booted b;
  explicit Form(const Json& course, const Json& clUser = 0, DeviceInfo device = testing_app::simulatorDevice())
      : b(device) {
    pindleLib::setSaveValue("userDetails",
                            Json{{"username", "provider1"}, {"data", {{"cl_user", clUser}, {"name", "Owen"}}}});
    pindleLib::setSavedToken("tok");
    b->runtime().scenes().setVariable("insdata", kInstructors);
    b->runtime().scenes().setVariable("courseData", course);
    app::gotoScene(scene::kCourseEditAdd);
    b->frame();
  }
  std::string lastUrl() { return sent() ? b->http().sent().back().req.url : ""; }
  // Scrolls the form to its end, where Save and Cancel stand, and taps one.
  bool tapButton(const std::string& text) {
    scroll(-1e6);
    return b->tapText(text);
  }
  void scroll(double y) {
    b->walk([&](const ObjectPtr& o) {
      if (o->kind() == Kind::ScrollView) {
        auto& sv = static_cast<ScrollView&>(*o);
        sv.setContentY(std::max(y, sv.minContentY()));
      }
    }, false);
    b->frame();
  }
  ScrollView& view() {
    ScrollView* sv = nullptr;
    b->walk([&](const ObjectPtr& o) {
      if (o->kind() == Kind::ScrollView) sv = static_cast<ScrollView*>(o.get());
    }, false);
    return *sv;
  }
  // The top of the form's scroll view, in content coordinates.
  double viewTop() {
    double x, y;
    view().localToContent(0, view().localBox().yMin, x, y);
    return y;
  }
  // Scrolls so that the object stands in the middle of the form's view.
  void scrollToMiddle(const Object& o) {
    double middle = viewTop() + (b.g().bottomBarTopY + b.g().topSide - viewTop()) / 2;
    scroll(view().contentY() + middle - o.contentBounds().centerY());
  }
  size_t sent() { return b->http().sent().size(); }
  void answer(const std::string& body) {
    b->http().respondLast(headless::ScriptedHttp::ok(body));
    b->advance(450);
  }
  bool overlayUp() {
    auto t = b->findText("Saving Course");
    return t && t->visibleOnStage();
  }
  bool visible(const std::string& text) {
    auto t = b->findText(text);
    return t && t->visibleOnStage();
  }
  // Whether the final-day labels are shown (on or off the visible band).
  bool finalDayRows() {
    bool any = false;
    b->walk([&](const ObjectPtr& o) {
      if (o->kind() == Kind::Text && static_cast<Text&>(*o).text().starts_with("Final Day") && o->isVisible) any = true;
    }, false);
    return any;
  }
  std::shared_ptr<PickerWheel> wheel() {
    std::shared_ptr<PickerWheel> w;
    b->walk([&](const ObjectPtr& o) {
      if (o->kind() == Kind::Picker) w = std::static_pointer_cast<PickerWheel>(o);
    }, false);
    return w;
  }
};

ObjectPtr named(Form& f, const std::string& name) {
  ObjectPtr found;
  f.b->walk([&](const ObjectPtr& o) {
    if (o->debugName == name) found = o;
  }, false);
  return found;
}

Json booked(const char* completed) {
  return {{"id", "9001"},           {"ins_id", "14"},       {"course_name", "Lorry Loader"},
          {"completed", completed}, {"loc_town", "Leeds"},  {"start_date", "2025-03-04"},
          {"end_date", "2025-03-05"}, {"instructors", kInstructors}};
}

}  // namespace

TEST(CourseFormScreen, SaveRepliesDecideAlertAndScreen) {
  struct Case {
    const char* reply;
    const char* alert;  // nullptr: none
    const char* scene;
  } cases[] = {
      {R"({"status": 1, "msg": "Course saved"})", "Success", scene::kCourseBookingList},
      {R"({"status": "0", "msg": "Bad date"})", "Error", scene::kCourseEditAdd},
      {R"({"msg": "No status"})", "Error", scene::kCourseEditAdd},
      {R"({"status": 2})", nullptr, scene::kCourseEditAdd},
  };
  for (auto& c : cases) {
    Form f(Json::object());
    ASSERT_TRUE(f.tapButton("Save")) << c.reply;
    f.b->frame();
    EXPECT_TRUE(f.overlayUp());
    EXPECT_NE(f.lastUrl().find("type=coursesave&user="), std::string::npos) << f.lastUrl();
    EXPECT_NE(f.lastUrl().find("&in=14&lc="), std::string::npos) << "the user's own id: " << f.lastUrl();
    f.answer(c.reply);
    EXPECT_FALSE(f.overlayUp()) << c.reply;
    if (c.alert) {
      ASSERT_TRUE(f.b->alerts().last()) << c.reply;
      EXPECT_EQ(f.b->alerts().last()->title, c.alert);
      EXPECT_EQ(f.b->alerts().last()->buttons, (std::vector<std::string>{"Ok"}));
    } else {
      EXPECT_TRUE(f.b->alerts().all().empty()) << c.reply;
    }
    EXPECT_EQ(f.b.scene(), c.scene) << c.reply;
  }
}

TEST(CourseFormScreen, WaitAlwaysEndsAndALateReplyShowsNothing) {
  // No usable reply: the wait ends in the app's failure alert, so the user
  // knows the course was not saved, and the form keeps what was entered.
  for (const auto& failure : {headless::ScriptedHttp::ok("not json"), headless::ScriptedHttp::networkError()}) {
    Form f(Json::object());
    std::shared_ptr<TextField> company;
    f.b->walk([&](const ObjectPtr& o) {
      if (!company && o->kind() == Kind::TextField) company = std::static_pointer_cast<TextField>(o);
    }, false);
    ASSERT_TRUE(company);
    f.b->type(company, "Acme Lifting");

    f.tapButton("Save");
    f.b->http().respondLast(failure);
    f.b->advance(450);
    EXPECT_FALSE(f.overlayUp());
    ASSERT_TRUE(f.b->alerts().last()) << failure.body;
    EXPECT_EQ(f.b->alerts().last()->title, "Error");
    EXPECT_EQ(f.b->alerts().last()->message, webService::kUnexpectedError);
    EXPECT_EQ(f.b.scene(), scene::kCourseEditAdd);
    EXPECT_EQ(company->text(), "Acme Lifting");
    bool anyShown = false;
    f.b->walk([&](const ObjectPtr& o) { anyShown = anyShown || (o->kind() == Kind::TextField && o->isVisible); }, false);
    EXPECT_TRUE(anyShown) << "the fields return";
  }

  Form f(Json::object());

  f.tapButton("Save");
  f.b->frame();
  app::gotoScene(scene::kCourseBookingList);
  f.b->advance(450);
  EXPECT_FALSE(f.overlayUp()) << "leaving takes the overlay down";
  // Even a reply that gets through after all finds no form.
  for (auto& sent : f.b->http().sent())
    if (sent.req.url.find("coursesave") != std::string::npos && !sent.answered && sent.done)
      sent.done(headless::ScriptedHttp::ok(R"({"status": 1, "msg": "late"})"));
  f.b->advance(100);
  for (auto& a : f.b->alerts().all()) EXPECT_NE(a.message, "late");
}

TEST(CourseFormScreen, CancelOnlyForAnOpenCourseAndOnlyOnYes) {
  {
    Form done(booked("1"));
    EXPECT_FALSE(done.visible("Cancel"));
    EXPECT_TRUE(done.visible("Save"));
  }
  Form f(booked("0"));
  ASSERT_TRUE(f.visible("Cancel"));
  size_t before = f.sent();
  f.tapButton("Cancel");
  ASSERT_TRUE(f.b->alerts().last());
  EXPECT_EQ(f.b->alerts().last()->title, "Cancel Course");
  EXPECT_EQ(f.b->alerts().last()->message, "Are you sure you wish to cancel this course?");
  EXPECT_EQ(f.b->alerts().last()->buttons[f.b->alerts().last()->safeButton - 1], "No") << "Enter keeps the course";
  f.b->alerts().press(2);
  f.b->frame();
  EXPECT_EQ(f.sent(), before);
  f.tapButton("Cancel");
  f.b->alerts().press(1);
  f.b->frame();
  ASSERT_EQ(f.sent(), before + 1);
  EXPECT_NE(f.lastUrl().find("type=coursecancel&id=9001&"), std::string::npos) << f.lastUrl();
  f.answer(R"({"status": 1, "msg": "Cancelled"})");
  EXPECT_EQ(f.b.scene(), scene::kCourseBookingList);
  EXPECT_FALSE(f.overlayUp());
}

TEST(CourseFormScreen, LayoutFollowsCourseTypeAndOneDayDates) {
  Form f(booked("0"));
  EXPECT_TRUE(f.visible("Loader Type"));
  EXPECT_TRUE(f.visible("OSKRA Category"));
  EXPECT_TRUE(f.finalDayRows());

  // The Course picker: Slinger / Signaller relabels the type row and drops the category.
  ASSERT_TRUE(f.b->tapText("Lorry Loader"));
  f.b->frame();
  auto w = f.wheel();
  ASSERT_TRUE(w);
  w->selectRow(2);
  f.b->frame();
  f.b->frame();
  EXPECT_TRUE(f.visible("Crane Type"));
  EXPECT_FALSE(f.visible("OSKRA Category"));
  EXPECT_TRUE(f.visible("Lifting\nAccessories"));

  // The end date picked equal to the start: a one-day course without final-day rows.
  f.b->tap(5, 120);  // the backdrop takes this touch and closes the wheel
  f.b->frame();
  EXPECT_FALSE(f.wheel());
  f.scroll(-300);
  ASSERT_TRUE(f.b->tapText("2025-03-05"));
  f.b->advance(100);
  w = f.wheel();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->value(2).value, "5") << "the wheel opens at the box's date";
  w->selectRow(4, 2);
  f.b->frame();
  f.b->frame();
  // The start date's box lies under the header now; both texts count, shown or not.
  for (const char* box : {"courseBox4Text", "courseBox7Text"})
    EXPECT_EQ(std::static_pointer_cast<Text>(named(f, box))->text(), "2025-03-04") << box;
  EXPECT_FALSE(f.finalDayRows());
}

namespace {

// Every native field of the form, shown or not, in the order they were made.
std::vector<std::shared_ptr<TextField>> allFields(Form& f) {
  std::vector<std::shared_ptr<TextField>> out;
  f.b->walk([&](const ObjectPtr& o) {
    if (o->kind() == Kind::TextField) out.push_back(std::static_pointer_cast<TextField>(o));
  }, false);
  return out;
}

bool anyFieldShown(Form& f) {
  for (auto& fld : allFields(f))
    if (fld->isVisible) return true;
  return false;
}

bool popupUp(Form& f) { return named(f, "categoryInfoPopup") != nullptr; }

void closePopup(Form& f) {
  auto cross = named(f, "categoryInfoClose");
  ASSERT_TRUE(cross);
  f.b->tapObject(cross);
  f.b->frame();
}

}  // namespace

TEST(CourseFormScreen, ClippingHidesABoxWithItsTextAndArrow) {
  Form f(Json::object(), 1);
  ASSERT_TRUE(named(f, "courseBox0Arrow")->isVisible) << "cl_user 1 picks the instructor";
  // An open wheel lowers the limit: the Start Date box far down goes, text and all.
  f.b->tapObject(named(f, "courseBox2"));
  f.b->frames(2);
  ASSERT_TRUE(f.wheel());
  EXPECT_FALSE(named(f, "courseBox4")->isVisible);
  for (int i = 0; i < 5; ++i) {
    std::string box = "courseBox" + std::to_string(i);
    bool shown = named(f, box)->isVisible;
    EXPECT_EQ(named(f, box + "Text")->isVisible, shown) << box;
    if (auto arrow = named(f, box + "Arrow")) EXPECT_EQ(arrow->isVisible, shown) << box;
  }
  // The instructor's arrow stays hidden for a user who cannot pick, whatever the band.
  Form own(Json::object(), 0);
  own.scroll(0);
  EXPECT_TRUE(named(own, "courseBox0")->isVisible);
  EXPECT_FALSE(named(own, "courseBox0Arrow")->isVisible);
}

TEST(CourseFormScreen, CategoryPopupOpensOnFirstTypingAndByItsButton) {
  Form f(booked("0"));
  auto category = allFields(f).at(6);
  ASSERT_EQ(category->y, named(f, "categoryInfoButton")->y) << "the category row";
  f.scrollToMiddle(*category);
  ASSERT_TRUE(category->isVisible);
  ASSERT_FALSE(popupUp(f));

  f.b->type(category, "B");
  f.b->frame();
  ASSERT_TRUE(popupUp(f));
  EXPECT_FALSE(anyFieldShown(f)) << "native fields would stand above the popup";
  EXPECT_FALSE(f.b->runtime().keyboardFocus());
  EXPECT_FALSE(named(f, "courseBox1Text")->isVisible);
  EXPECT_FALSE(named(f, "courseBox1Arrow")->isVisible);

  // Its two buttons open the documents on the web site; the dim takes every other touch.
  const std::string site = f.b.g().settings.siteBase;
  ASSERT_TRUE(f.b->tapText("Course Approval"));
  ASSERT_TRUE(f.b->tapText("Operator Course Numbers"));
  EXPECT_EQ(f.b->system().openedUrls,
            (std::vector<std::string>{site + "/component/weblinks/?task=weblink.go&id=523",
                                      site + "/images/downloads/ins/paperwork/appendix-2011a.pdf"}));
  f.b->tap(f.b.g().totalWidth / 2, f.b.g().topSide + f.b.g().totalHeight - 60);
  f.b->advance(100);
  EXPECT_FALSE(f.wheel());
  EXPECT_TRUE(popupUp(f));

  closePopup(f);
  EXPECT_FALSE(popupUp(f));
  EXPECT_TRUE(category->isVisible);
  EXPECT_EQ(category->text(), "B");

  // Typing again opens nothing in this run of the app, not even on a new visit.
  f.b->type(category, "B2");
  f.b->frame();
  EXPECT_FALSE(popupUp(f));
  app::gotoScene(scene::kCourseBookingList);
  f.b->frame();
  app::gotoScene(scene::kCourseEditAdd);
  f.b->advance(450);  // the list's overlay fades out
  f.scrollToMiddle(*allFields(f).at(6));
  f.b->type(allFields(f).at(6), "C");
  f.b->frame();
  EXPECT_FALSE(popupUp(f));

  // The info button opens it every time its touch ends, a slide off it included,
  // but not once a vertical slide has handed the touch to the scroll view.
  auto info = named(f, "categoryInfoButton");
  Bounds at = info->contentBounds();
  struct Press {
    const char* name;
    double dx, dy;
    bool opens;
  } presses[] = {{"tap", 0, 0, true}, {"slid off sideways", 60, 0, true}, {"scrolled", 0, -40, false}};
  for (auto& p : presses) {
    f.b->drag(at.centerX(), at.centerY(), at.centerX() + p.dx, at.centerY() + p.dy);
    f.b->frame();
    EXPECT_EQ(popupUp(f), p.opens) << p.name;
    if (popupUp(f)) closePopup(f);
    f.scrollToMiddle(*info);
    at = info->contentBounds();
  }
}

TEST(CourseFormScreen, EveryNewRunOfTheAppShowsThePopupOnceMore) {
  for (int run = 0; run < 2; ++run) {
    Form f(booked("0"));
    f.scroll(-350);
    f.b->type(allFields(f).at(6), "x");
    f.b->frame();
    EXPECT_TRUE(popupUp(f)) << run;
  }
}


TEST(CourseFormScreen, AOneDayCourseThenANewOneLaysTheNewOneOutApart) {
  Json oneDay = booked("0");
  oneDay["end_date"] = oneDay["start_date"];
  Form f(oneDay);
  f.b->frames(2);
  auto yOf = [&](const std::string& name) { return named(f, name)->y; };
  auto textY = [&](const std::string& text) {
    double y = -1;
    f.b->walk([&](const ObjectPtr& o) {
      if (o->kind() == Kind::Text && static_cast<Text&>(*o).text() == text) y = o->y;
    });
    return y;
  };
  EXPECT_FALSE(f.finalDayRows());
  EXPECT_LT(textY("EQUIPMENT"), yOf("courseBox9")) << "moved up under End Date";

  f.b->runtime().scenes().setVariable("courseData", Json::object());
  app::gotoScene(scene::kCourseBookingList);
  f.b->frame();
  app::gotoScene(scene::kCourseEditAdd);
  f.b->frames(3);
  EXPECT_TRUE(f.finalDayRows());
  EXPECT_GT(textY("Other"), yOf("courseBox9")) << "below Final Day End Time";
}

TEST(CourseFormScreen, PickedDatesAndTimesStandFromTheBoxLeft) {
  Form f(Json::object());
  struct Case {
    const char* box;
    std::vector<int> rows;  // per column
    const char* text;
    double shift;  // of the text's left edge from one point inside the box
  } cases[] = {
      {"courseBox4", {6, 16, 8}, "2024-06-16", 0},
      {"courseBox4", {11, 31, 8}, "enter valid date", 8},
      {"courseBox4", {11, 30, 8}, "2024-11-30", 0},  // back from the warning
      {"courseBox5", {9, 31}, "08:30", 0},
  };
  for (auto& c : cases) {
    auto box = named(f, c.box);
    f.scroll(-250);
    f.b->tapObject(box);
    f.b->advance(100);
    auto w = f.wheel();
    ASSERT_TRUE(w) << c.text;
    for (size_t col = 0; col < c.rows.size(); ++col) w->selectRow(c.rows[col], static_cast<int>(col) + 1);
    f.b->frames(2);
    auto text = std::static_pointer_cast<Text>(named(f, std::string(c.box) + "Text"));
    EXPECT_EQ(text->text(), c.text);
    Bounds tb = text->contentBounds(), bb = box->contentBounds();
    EXPECT_NEAR(tb.xMin, bb.xMin + 1 + c.shift, 0.5) << c.text;
    EXPECT_LE(tb.xMax, bb.xMax) << c.text;
    f.b->tap(5, 120);  // the backdrop closes the wheel; the text stays where it is
    f.b->frames(2);
    EXPECT_NEAR(text->contentBounds().xMin, bb.xMin + 1 + c.shift, 0.5) << c.text;
  }
}

TEST(CourseFormScreen, OnlyPleaseSpecifyLeavesAnOpenPickerOpen) {
  Form f(Json::object(), 1);
  for (size_t i : {5u, 8u}) {  // "Loader Type", then "Please Specify"
    f.scroll(0);  // the Places box back from under the header
    f.b->tapObject(named(f, "courseBox2"));
    f.b->frames(2);
    ASSERT_TRUE(f.wheel());
    allFields(f).at(i)->userBegin();
    f.b->frames(2);
    EXPECT_EQ(f.wheel() != nullptr, i == 8) << i;
    allFields(f).at(i)->userEnd();
  }
}

TEST(CourseFormScreen, LabelsKeepAGapAndNoFieldReachesIntoAnOpenWheel) {
  Json course = booked("0");
  course["equipment_attachment"] = "Other";  // "Please Specify" below "Capacity Range"
  Form f(course);
  std::vector<Bounds> labels;
  f.b->walk([&](const ObjectPtr& o) {
    if (o->kind() == Kind::Text && o->isVisible && std::abs(o->contentBounds().xMin - 10) < 0.5)
      labels.push_back(o->contentBounds());
  }, false);
  std::sort(labels.begin(), labels.end(), [](const Bounds& a, const Bounds& b) { return a.yMin < b.yMin; });
  ASSERT_GT(labels.size(), 20u);
  for (size_t i = 1; i < labels.size(); ++i)
    EXPECT_GE(labels[i].yMin - labels[i - 1].yMax, 2) << "labels " << i - 1 << " and " << i << " at y "
                                                        << labels[i - 1].yMin << " and " << labels[i].yMin;

  // The End Date's wheel open, the form moved under it a little at a time.
  f.scroll(-300);
  f.b->tapObject(named(f, "courseBox7"));
  f.b->advance(100);
  auto w = f.wheel();
  ASSERT_TRUE(w);
  double top = w->contentBounds().yMin, at = -1e9;
  f.b->walk([&](const ObjectPtr& o) {
    if (o->kind() == Kind::ScrollView) at = static_cast<ScrollView&>(*o).contentY();
  }, false);
  for (int dy = 0; dy <= 40; dy += 4) {
    f.scroll(at - dy);
    for (auto& fld : allFields(f))
      if (fld->isVisible) EXPECT_LE(fld->contentBounds().yMax, top + 0.01) << "moved " << dy;
  }
}

namespace {

DeviceInfo shape(double w, double h) {
  DeviceInfo d = testing_app::simulatorDevice();
  d.pixelWidth = w;
  d.pixelHeight = h;
  return d;
}

}  // namespace

TEST(CourseFormScreen, TouchScrollsOver400MsToAQuarterOfTheContentHeight) {
  enum class End { Quarter, Top, Bottom };
  struct Case {
    const char* name;
    DeviceInfo device;
    const char* box;  // or, with none, the field that starts editing
    size_t field;
    double from;  // offset before the touch; NaN: the object in the middle of the view
    End end;
  } cases[] = {
      {"Capacity Range box", testing_app::simulatorDevice(), "courseBox11", 0, NAN, End::Quarter},
      {"End Date box", testing_app::simulatorDevice(), "courseBox7", 0, NAN, End::Quarter},
      // A tall screen: a quarter of the content height, not of the taller view.
      {"End Date box, tall screen", shape(1080, 2340), "courseBox7", 0, NAN, End::Quarter},
      {"Company field", testing_app::simulatorDevice(), nullptr, 0, NAN, End::Quarter},
      {"Places box near the top", testing_app::simulatorDevice(), "courseBox2", 0, -40, End::Top},
      {"Notes field, tall screen", shape(1080, 2340), nullptr, 9, -450, End::Bottom},
  };
  for (auto& c : cases) {
    Form f(booked("0"), 0, c.device);
    ObjectPtr target = c.box ? named(f, c.box) : allFields(f).at(c.field);
    ASSERT_TRUE(target) << c.name;
    if (std::isnan(c.from))
      f.scrollToMiddle(*target);
    else
      f.scroll(c.from);
    const double start = f.view().contentY();
    if (c.box) {
      Bounds b = target->contentBounds();
      f.b->touch(TouchPhase::Began, b.centerX(), b.centerY());
    } else {
      std::static_pointer_cast<TextField>(target)->userBegin();
    }
    f.b->advance(200);
    const double half = f.view().contentY();
    f.b->advance(200);
    const double end = f.view().contentY();
    switch (c.end) {
      case End::Quarter:
        EXPECT_DOUBLE_EQ(target->contentBounds().centerY() - f.viewTop(), f.b->runtime().metrics().contentHeight / 4)
            << c.name;
        break;
      case End::Top: EXPECT_EQ(end, 0) << c.name; break;
      case End::Bottom: EXPECT_EQ(end, f.view().minContentY()) << c.name; break;
    }
    EXPECT_NE(start, end) << c.name << ": the case scrolls";
    EXPECT_GT(half, std::min(start, end)) << c.name;
    EXPECT_LT(half, std::max(start, end)) << c.name;
    f.b->advance(200);
    EXPECT_EQ(f.view().contentY(), end) << c.name << ": it ends at 400 ms";
    if (c.box) f.b->touch(TouchPhase::Ended, 0, 0);
  }
}

TEST(CourseFormScreen, FinalDayRowsLabelsAt13AndTheirTimesAt12) {
  Form f(Json::object());
  const std::string body = f.b.g().font1;
  for (const char* label : {"Final Day\nStart Time", "Final Day\nEnd Time", "Start Time"}) {
    auto t = f.b->findText(label);
    ASSERT_TRUE(t) << label;
    EXPECT_EQ(t->font, body) << label;
    EXPECT_EQ(t->fontSize * t->yScale, 13) << label;
  }
  struct Box {
    const char* name;
    double size;
  } boxes[] = {{"courseBox8Text", 12}, {"courseBox9Text", 12}, {"courseBox5Text", 13}, {"courseBox6Text", 13}};
  for (auto& b : boxes) {
    auto t = std::static_pointer_cast<Text>(named(f, b.name));
    EXPECT_EQ(t->text(), "hh:mm") << b.name;
    EXPECT_EQ(t->font, body) << b.name;
    EXPECT_EQ(t->fontSize * t->yScale, b.size) << b.name;
  }
}

TEST(CourseFormScreen, WheelsAreSevenEighthsOfTheContentWidth) {
  // Screens wider than the content area's shape, where the visible width is more.
  for (DeviceInfo device : {shape(1536, 2048), shape(1000, 1380)}) {
    Form f(Json::object(), 0, device);
    const auto& m = f.b->runtime().metrics();
    ASSERT_GT(f.b.g().totalWidth, m.contentWidth + 10);
    const double w = 0.875 * m.contentWidth;
    struct Case {
      const char* box;
      std::vector<double> widths;
    } cases[] = {
        {"courseBox4", {w / 2.3, w / 3.5, w / 3.5}},  // Start Date
        {"courseBox5", {w / 2, w / 2}},               // Start Time
        {"courseBox2", {w}},                          // Places
    };
    for (auto& c : cases) {
      f.scroll(0);
      f.scrollToMiddle(*named(f, c.box));
      f.b->tapObject(named(f, c.box));
      f.b->advance(100);
      auto wheel = f.wheel();
      ASSERT_TRUE(wheel) << c.box;
      std::vector<double> widths;
      for (auto& col : wheel->columns()) widths.push_back(col.width);
      EXPECT_EQ(widths, c.widths) << c.box << " at " << device.pixelWidth << "x" << device.pixelHeight;
      f.b->tap(5, f.viewTop() + 5);  // the backdrop closes it
      f.b->frames(2);
    }
  }
}

TEST(CourseFormScreen, RowSpacingFollowsTheCourseType) {
  // Where each row stands (its centre in the form's content), the gap from
  // the Notes box down to Save and the plain gap between two text fields.
  struct Rows {
    std::map<std::string, double> y;
    double categoryLabelHeight, capacityLabelHeight;
    double buttonsGap, fieldGap;
  };
  auto rowsOf = [](const char* type, bool oneDay) {
    Json course = booked("0");
    course["course_name"] = type;
    if (oneDay) course["end_date"] = course["start_date"];
    Form f(course);
    f.b->frames(2);
    Rows r;
    for (const char* box : {"courseBox6", "courseBox7", "courseBox10", "courseBox11"}) r.y[box] = named(f, box)->y;
    f.b->walk([&](const ObjectPtr& o) {
      if (o->kind() != Kind::Text || !o->isVisible) return;
      auto& t = static_cast<Text&>(*o);
      if (t.text() == "EQUIPMENT" || t.text() == "Other") r.y[t.text()] = t.y;
      if (t.text() == "OSKRA Category") r.categoryLabelHeight = t.contentBounds().height();
      if (t.text() == "Capacity Range") r.capacityLabelHeight = t.contentBounds().height();
    }, false);
    auto fields = allFields(f);
    r.y["type"] = fields.at(5)->y;
    r.y["category"] = fields.at(6)->y;
    r.y["lifting"] = fields.at(7)->y;
    r.fieldGap = fields.at(1)->contentBounds().yMin - fields.at(0)->contentBounds().yMax;
    ObjectPtr button;  // Save's
    f.b->walk([&](const ObjectPtr& o) {
      if (!button && o->kind() == Kind::Image &&
          static_cast<Image&>(*o).path == "IMG/ToolsScene/emptyButtonSmall.png")
        button = o;
    }, false);
    r.buttonsGap = button->contentBounds().yMin - fields.at(9)->contentBounds().yMax;
    return r;
  };
  Rows lorry = rowsOf("Lorry Loader", false), lorryOneDay = rowsOf("Lorry Loader", true),
       slinger = rowsOf("Slinger / Signaller", false), other = rowsOf("Appointed Person", false),
       otherOneDay = rowsOf("Appointed Person", true);
  const double pitch = lorry.y["courseBox7"] - lorry.y["courseBox6"];  // End Time to End Date

  // "EQUIPMENT" 10 below the last date row for both equipment types; for the
  // other types "Other" takes its place with no extra gap, but for a one-day
  // course 10 below End Date, as "EQUIPMENT" does.
  EXPECT_EQ(slinger.y["EQUIPMENT"], lorry.y["EQUIPMENT"]);
  EXPECT_EQ(slinger.y["type"], lorry.y["type"]);
  EXPECT_EQ(other.y["Other"], lorry.y["EQUIPMENT"] - 10);
  EXPECT_EQ(lorryOneDay.y["EQUIPMENT"] - lorryOneDay.y["courseBox7"], pitch + 10);
  EXPECT_EQ(otherOneDay.y["Other"] - otherOneDay.y["courseBox7"], pitch + 10);

  // Capacity Range 5 further below Attachment than Category stands below the
  // type row, rows alike (one-line labels above two-line ones).
  ASSERT_EQ(lorry.capacityLabelHeight, lorry.categoryLabelHeight);
  EXPECT_EQ(lorry.y["courseBox11"] - lorry.y["courseBox10"], lorry.y["category"] - lorry.y["type"] + 5);
  // Then "Other" as plainly below it as Attachment below Category.
  EXPECT_EQ(lorry.y["Other"] - lorry.y["courseBox11"], lorry.y["courseBox10"] - lorry.y["category"]);
  // The Lifting Accessories row directly below the type row, "Other" plainly below it.
  EXPECT_EQ(slinger.y["lifting"], lorry.y["category"]);
  EXPECT_EQ(slinger.y["Other"] - slinger.y["lifting"], lorry.y["courseBox10"] - lorry.y["category"]);

  for (Rows* r : {&lorry, &lorryOneDay, &slinger, &other, &otherOneDay})
    EXPECT_EQ(r->buttonsGap, r->fieldGap + 10) << "Save and Cancel 10 below the Notes box";
}
