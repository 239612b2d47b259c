// The course form's values: loading a booked course, the wheels' copies, the
// equipment rows per course type, dates and times kept in order, and the
// save request on the wire.
#include <gtest/gtest.h>

#include "app_fixture.hpp"
#include "bookings/courseForm.hpp"
#include "shell/pindleLib_store.hpp"

using Json = nlohmann::json;
namespace cf = app::courseForm;

namespace {

// Stands in for the clock, so the date a new course starts with is fixed; it comes out as
// d1=2027%2D01%2D05 in the save address.
const app::Ymd kTomorrow{2027, 1, 5};

// Two entries share the name "Ingrid" under ids 12 and 15, so a name alone cannot settle which id
// is sent. The save test picks row 2 and expects 15.
Json insdata() {
  return Json::parse(R"([{"ins_id": "12", "ins_name": "Ingrid"}, {"ins_id": "14", "ins_name": "Owen"},
                         {"ins_id": "15", "ins_name": "Ingrid"}])");
}

// Mixes the ways a value can be absent: a zero end date, a zero final start time and an empty
// final end time. The tests expect a different result for each, so changing one of them moves
// several expectations.
Json booked() {
  return Json::parse(R"({
    "id": "9001", "ins_id": "14", "course_name": "Lorry Loader", "places": "3", "completed": "0",
    "loc_company": "Acme", "loc_address1": "1 Road", "loc_address2": "", "loc_town": "Leeds",
    "loc_postcode": "LS1 1AA", "start_date": "2027-03-04", "end_date": "0000-00-00",
    "day1_start_time": "08:00:00", "day1_end_time": "16:30:00", "day2_start_time": "00:00:00",
    "day2_end_time": "", "equipment_type": "HIAB", "equipment_category": "A", "equipment_attachment": "Hook",
    "equipment_range": "Up to 4TM", "notes": "Bring boots", "driver_cpc": "1",
    "instructors": [{"ins_id": "12", "ins_name": "Ingrid"}, {"ins_id": "14", "ins_name": "Owen"}]
  })");
}

// Frames of the per-frame step.
cf::SyncResult settle(cf::Values& v, cf::WheelStarts& s, bool& oneDay, bool& adjusted, int frames = 3) {
  // Only the last frame's result is returned. A signal raised for a single frame, such as
  // relayoutOneDay, would be lost here, so the tests that check it call the step directly.
  cf::SyncResult r;
  auto years = cf::yearLabels(2027);
  for (int i = 0; i < frames; ++i) r = cf::syncDatesAndTimes(v, s, years, oneDay, adjusted);
  return r;
}

}  // namespace

TEST(CourseForm, LoadsABookedCourseIntoTheBoxes) {
  auto v = cf::load(booked(), Json{{"cl_user", 1}}, kTomorrow);
  EXPECT_EQ(v.instructor, "Owen");
  EXPECT_EQ(v.course, "Lorry Loader");
  EXPECT_EQ(v.places, "3");
  EXPECT_EQ(v.town, "Leeds");
  EXPECT_EQ(v.startDate.text, "2027-03-04");
  // Loaded parts keep the server's leading zero, while a part picked on the wheel has none ("4"
  // for April further down). Compare parts as numbers, not as text.
  EXPECT_EQ(v.startDate.month, "03");
  // "0000-00-00" shows an empty box and keeps its parts.
  EXPECT_EQ(v.endDate.text, "");
  EXPECT_EQ(v.endDate.year, "0000");
  EXPECT_EQ(v.endDate.day, "00");
  EXPECT_EQ(v.startTime.text, "08:00");
  EXPECT_EQ(v.startTime.minutes, "00");
  EXPECT_FALSE(v.startTime.edited);
  EXPECT_EQ(v.finalStart.text, "00:00");
  // A final-day time that came with the course counts as edited, even midnight, so the per-frame
  // step does not overwrite it with the first day's time. The empty end time below stays unedited
  // and can still follow.
  EXPECT_TRUE(v.finalStart.edited);
  EXPECT_EQ(v.finalEnd.text, cf::kTimePlaceholder);
  EXPECT_FALSE(v.finalEnd.edited);
  EXPECT_FALSE(v.finalEnd.known());
  EXPECT_EQ(v.attachment, "Hook");
  EXPECT_EQ(v.capacity, "Up to 4TM");
  EXPECT_EQ(v.liftingAccessories, "");
  EXPECT_EQ(v.driverCpc, "Yes");
  EXPECT_EQ(v.notes, "Bring boots");

  // Slinger / Signaller takes the attachment into the lifting accessories field.
  Json slinger = booked();
  slinger["course_name"] = "Slinger / Signaller";
  auto s = cf::load(slinger, Json{{"cl_user", 0}, {"name", "Me"}}, kTomorrow);
  // The course has one attachment value for both fields: a Slinger / Signaller shows it as lifting
  // accessories and leaves the attachment box blank.
  EXPECT_EQ(s.liftingAccessories, "Hook");
  EXPECT_EQ(s.attachment, "");
  EXPECT_EQ(s.capacity, "");
}

TEST(CourseForm, LoadingOddCoursesAndNewOnes) {
  // Each value is off in its own way: a numeric id, a course name the form does not offer, a date
  // with only a year, a time without minutes and a numeric flag. Loading keeps what it can use and
  // blanks the rest.
  Json odd = Json::parse(R"({"ins_id": 99, "course_name": "Tower Crane", "start_date": "2027",
                             "day1_start_time": "8", "driver_cpc": 1})");
  auto v = cf::load(odd, Json{{"cl_user", 0}, {"name", "Me"}}, kTomorrow);
  EXPECT_EQ(v.course, "");
  EXPECT_EQ(v.instructor, "99");  // no instructors: the id itself
  EXPECT_EQ(v.startDate.year, "2027");
  EXPECT_EQ(v.startDate.month, "");
  EXPECT_FALSE(v.startDate.known());
  EXPECT_EQ(v.startTime.text, "");
  EXPECT_FALSE(v.startTime.known());
  EXPECT_EQ(v.endDate.text, cf::kDatePlaceholder);  // missing: as for a new course
  EXPECT_EQ(v.driverCpc, "Yes");

  // A new course: tomorrow in the start date's parts, its text still the placeholder;
  // the Instructor box by cl_user.
  auto mine = cf::load(Json::object(), Json{{"cl_user", "0"}, {"name", "Me"}}, kTomorrow);
  EXPECT_EQ(mine.instructor, "Me");
  EXPECT_EQ(mine.startDate.text, cf::kDatePlaceholder);
  // Parts and text differ on purpose here: the box still asks for a date, yet the parts are
  // complete, so saving an untouched form sends tomorrow as d1 and an empty d2.
  EXPECT_TRUE(mine.startDate.known());
  EXPECT_FALSE(mine.endDate.known());
  EXPECT_EQ(mine.driverCpc, "");
  EXPECT_EQ(cf::load(Json(), Json{{"cl_user", "1"}, {"name", "Me"}}, kTomorrow).instructor, "");
  EXPECT_TRUE(cf::picksInstructor(Json{{"cl_user", "1"}}));
  // Anything that does not read as 1 means the user cannot pick: zero, a word, a missing key or no
  // user data at all.
  for (Json u : {Json{{"cl_user", 0}}, Json{{"cl_user", "yes"}}, Json::object(), Json()})
    EXPECT_FALSE(cf::picksInstructor(u)) << u;

  // Duplicates and order are kept, because the picked row is later used as an index into the same
  // list to find the id.
  EXPECT_EQ(cf::instructorOptions(insdata(), Json::object()), (std::vector<std::string>{"Ingrid", "Owen", "Ingrid"}));
  // Without a list, the only option is the course's own instructor: id 14 gives "Owen", and the
  // other name in the course's list is left out.
  EXPECT_EQ(cf::instructorOptions(Json::array(), booked()), (std::vector<std::string>{"Owen"}));
  EXPECT_TRUE(cf::instructorOptions(Json(), Json::object()).empty());
}

TEST(CourseForm, CancelOnlyForALoadedCourseNotCompleted) {
  Json c = booked();
  EXPECT_TRUE(cf::showsCancel(c));
  c["completed"] = 0;
  EXPECT_TRUE(cf::showsCancel(c));
  // Only a zero, as text or number, keeps the course open. A null counts as not open, just like 1
  // or 2.
  for (Json completed : {Json("1"), Json(1), Json("2"), Json()}) {
    c["completed"] = completed;
    EXPECT_FALSE(cf::showsCancel(c)) << completed;
  }
  EXPECT_FALSE(cf::showsCancel(Json{{"completed", "0"}}));  // no ins_id: a new course
}

TEST(CourseForm, WheelCopiesAndYears) {
  cf::DateBox d;
  // Month and day are rows counted from zero, so 3 and 30 mean month 4 and day 31; the year is
  // passed as its label. An impossible date still stores its parts, which the ordering of dates
  // relies on.
  cf::pickDate(d, 3, 30, "2027");  // 31 April
  EXPECT_EQ(d.text, cf::kInvalidDate);
  EXPECT_EQ(d.month, "4");
  EXPECT_EQ(d.day, "31");
  cf::pickDate(d, 1, 8, "2028");
  EXPECT_EQ(d.text, "2028-02-09");
  cf::pickDate(d, 1, 28, "2027");  // 29 February outside a leap year
  EXPECT_EQ(d.text, cf::kInvalidDate);

  cf::TimeBox t;
  cf::WheelStarts starts;
  EXPECT_EQ(starts.hour, 9);
  // Picking also moves the shared wheel starts, so they go from the default hour 9 to 7:05.
  cf::pickTime(t, 7, 5, starts);
  EXPECT_EQ(t.text, "07:05");
  EXPECT_EQ(starts.hour, 7);
  EXPECT_EQ(starts.minute, 5);

  // The years reach at least two beyond the current one.
  auto years = cf::yearLabels(2026);
  EXPECT_EQ(years.front(), "2017");
  EXPECT_EQ(years.back(), "2028");
  // The list does not shrink for an early current year: 2020 still ends at 2026, not 2022.
  EXPECT_EQ(cf::yearLabels(2020).back(), "2026");

  // Opening a date outside the years clamps its row.
  cf::Values v;
  bool oneDay = false, adjusted = false;
  // The row is the year's distance from the first label, 2017: 2019 gives 2, while 2010 is held at
  // 0 and 2099 at the last of twelve rows, 11. Month 13 and day 40 are held at rows 11 and 30 in
  // the same way.
  for (auto [year, row] : {std::pair{"2010", 0}, std::pair{"2019", 2}, std::pair{"2099", 11}}) {
    v.startDate = {"", year, "13", "40", true};
    cf::syncDatesAndTimes(v, starts, years, oneDay, adjusted);
    EXPECT_EQ(starts.year, row) << year;
    EXPECT_EQ(starts.month, 11);
    EXPECT_EQ(starts.day, 30);
    // The step clears the flag once it has set the start rows, so they are taken once per opening
    // and not on every frame.
    EXPECT_FALSE(v.startDate.active);
  }
}

TEST(CourseForm, EquipmentRowsPerCourseType) {
  using R = cf::Row;
  struct Case {
    const char* course;
    const char* attachment;
    std::vector<R> order;
    const char* typeLabel;
    const char* attachmentLabel;
  } cases[] = {
      {"Lorry Loader", "Hook",
       {R::Equipment, R::Type, R::Category, R::Attachment, R::Capacity, R::Other, R::Notes}, "Loader Type",
       "Attachment"},
      {"Lorry Loader Conversion", "Other",
       {R::Equipment, R::Type, R::Category, R::Attachment, R::Capacity, R::Specify, R::Other, R::Notes},
       "Loader Type", "Attachment"},
      {"Slinger / Signaller", "Other", {R::Equipment, R::Type, R::Lifting, R::Other, R::Notes}, "Crane Type",
       "Lifting\nAccessories"},
      {"Appointed Person", "Other", {R::Other, R::Notes}, "Loader Type", "Attachment"},
      {"", "", {R::Other, R::Notes}, "Loader Type", "Attachment"},
  };
  for (auto& c : cases) {
    // "Other" adds the Specify row only for the two loader courses, which have an Attachment row.
    // A Slinger / Signaller has the Lifting row instead and gets no Specify row with the same
    // value.
    auto l = cf::adjustEquipment(c.course, c.attachment, false);
    EXPECT_EQ(l.order, c.order) << c.course;
    EXPECT_EQ(l.typeLabel, c.typeLabel) << c.course;
    EXPECT_EQ(l.attachmentLabel, c.attachmentLabel) << c.course;
    EXPECT_FALSE(l.belowEndDate);
    EXPECT_TRUE(cf::adjustEquipment(c.course, c.attachment, true).belowEndDate);
  }
}

TEST(CourseForm, DatesKeepInOrderAndEqualDatesMakeOneDay) {
  cf::Values v;
  cf::WheelStarts s;
  bool oneDay = false, adjusted = false;
  cf::pickDate(v.startDate, 2, 9, "2027");  // 2027-03-10
  cf::pickDate(v.endDate, 2, 4, "2027");    // before the start
  auto r = cf::syncDatesAndTimes(v, s, cf::yearLabels(2027), oneDay, adjusted);
  EXPECT_EQ(v.endDate.text, "2027-03-10");
  EXPECT_EQ(v.endDate.day, "10");
  EXPECT_TRUE(r.finalRowsShown);  // the snap settles on the next frame

  // Equal: the final-day rows go, and the layout is redone once only.
  int relayouts = 0;
  // Adds up the flag over four frames. It must come to 1: the adjusted flag remembers that the
  // layout was done, and without it the form would be laid out again on every frame.
  for (int i = 0; i < 4; ++i) relayouts += cf::syncDatesAndTimes(v, s, cf::yearLabels(2027), oneDay, adjusted).relayoutOneDay;
  EXPECT_EQ(relayouts, 1);
  EXPECT_TRUE(oneDay);
  EXPECT_FALSE(settle(v, s, oneDay, adjusted).finalRowsShown);

  // A later end date brings them back and clears both flags; equal again redoes the layout.
  cf::pickDate(v.endDate, 2, 11, "2027");
  EXPECT_TRUE(settle(v, s, oneDay, adjusted).finalRowsShown);
  EXPECT_FALSE(oneDay);
  EXPECT_FALSE(adjusted);
  cf::pickDate(v.endDate, 2, 9, "2027");
  // One frame is enough here, since the dates are picked equal and no snap has to settle first.
  EXPECT_TRUE(cf::syncDatesAndTimes(v, s, cf::yearLabels(2027), oneDay, adjusted).relayoutOneDay);

  // "enter valid date" compares by its picked parts: 31 April after 1 May snaps back.
  cf::pickDate(v.startDate, 4, 0, "2027");
  cf::pickDate(v.endDate, 3, 30, "2027");
  settle(v, s, oneDay, adjusted);
  EXPECT_EQ(v.endDate.text, "2027-05-01");
}

TEST(CourseForm, TimesKeepInOrderAndFinalDayFollowsUnlessEdited) {
  cf::Values v;
  cf::WheelStarts s;
  bool oneDay = false, adjusted = false;
  cf::pickTime(v.startTime, 8, 0, s);
  cf::pickTime(v.endTime, 7, 30, s);
  settle(v, s, oneDay, adjusted);
  EXPECT_EQ(v.endTime.text, "08:00");
  EXPECT_EQ(v.finalStart.text, "08:00");
  EXPECT_EQ(v.finalEnd.text, "08:00");
  // The last pick left the hour at 7. Raising the end time from 07:30 to 08:00 moves the wheel
  // start too, so the wheel agrees with the box.
  EXPECT_EQ(s.hour, 8);

  cf::pickTime(v.endTime, 17, 0, s);
  settle(v, s, oneDay, adjusted);
  EXPECT_EQ(v.finalEnd.text, "17:00");

  // An edited final-day time stays, and its end still keeps after its start.
  v.finalStart.edited = v.finalEnd.edited = true;
  cf::pickTime(v.finalStart, 13, 0, s);
  cf::pickTime(v.finalEnd, 12, 0, s);
  // Moves the first day's start to 09:00 to show that the edited final start does not follow it.
  // The final end still rises from 12:00 to 13:00, and 17:00 is left alone because it is already
  // after 09:00.
  cf::pickTime(v.startTime, 9, 0, s);
  settle(v, s, oneDay, adjusted);
  EXPECT_EQ(v.finalStart.text, "13:00");
  EXPECT_EQ(v.finalEnd.text, "13:00");
  EXPECT_EQ(v.endTime.text, "17:00");
}

namespace {

// Holds an ampersand and a space, which would break up the query string if they were sent
// unencoded.
constexpr const char* kUserName = "a&b d";

struct Wire {
  testing_app::Booted b;
  Wire() {
    b.g().settings.serverBase = "https://srv.example";
    pindleLib::setSaveValue("userDetails", Json{{"username", kUserName}, {"data", {{"salt", "s4lt-0123456789xyz"}}}});
    pindleLib::setSavedToken("tok");
  }
  // The address after the identity keys.
  std::string fieldsSent(const cf::Values& v, const Json& course) {
    // The request is read back from the scripted HTTP backend straight after the call; no reply is
    // needed, so no callback is passed.
    webService::saveCourse(cf::saveRequest(v, course, insdata()), nullptr);
    std::string url = b->http().sent().back().req.url;
    auto at = url.find("&salt=s4lt%2D0123456789xyz");
    std::string head = url.substr(0, url.find("&user="));
    // Drops the user's identity from the middle of the address and joins the two ends with a bar,
    // as in "type=coursesave&id=9001|&ct=2&in=15".
    return head.substr(head.find("type=")) + "|" + url.substr(at + std::string("&salt=s4lt%2D0123456789xyz").size());
  }
};

}  // namespace

TEST(CourseForm, SaveAddressForAnUntouchedNewCourseAndAnEditedOne) {
  Wire w;
  auto fresh = cf::load(Json::object(), Json{{"cl_user", 0}, {"name", "Owen"}}, kTomorrow);
  // The id 14 is found by looking up "Owen" in the instructor list. Blank text fields are sent
  // empty, but unset times, places and course type are left out altogether.
  EXPECT_EQ(w.fieldsSent(fresh, Json::object()),
            "type=coursesave|&in=14&lc=&l1=&l2=&l3=&l4=&d1=2027%2D01%2D05&d2=&e1=&e2=&e3=&e4=&nt=&dc=0");
  // Not among the instructors: no `in`.
  auto stranger = cf::load(Json::object(), Json{{"cl_user", 0}, {"name", "Zed"}}, kTomorrow);
  EXPECT_EQ(w.fieldsSent(stranger, Json::object()),
            "type=coursesave|&lc=&l1=&l2=&l3=&l4=&d1=2027%2D01%2D05&d2=&e1=&e2=&e3=&e4=&nt=&dc=0");

  // Edited: the second "Ingrid" picked sends her own id; times encoded like the rest;
  // a Slinger / Signaller sends the lifting accessories as e3 and still the category.
  Json course = booked();
  auto v = cf::load(course, Json{{"cl_user", 1}}, kTomorrow);
  cf::pickInstructor(v, insdata(), 2);
  v.course = "Slinger / Signaller";
  v.liftingAccessories = "Chains & slings";
  v.notes = "Line 1\nLine 2";
  v.pleaseSpecify = "never sent";
  cf::WheelStarts s;
  cf::pickTime(v.endTime, 7, 30, s);
  // The end date goes out from its kept parts as zeros although its box is empty, and t4 is
  // missing because the final end time is unknown. The line break in the notes becomes %0D%0A.
  EXPECT_EQ(w.fieldsSent(v, course),
            "type=coursesave&id=9001|&ct=2&in=15&pl=3&lc=Acme&l1=1+Road&l2=&l3=Leeds&l4=LS1+1AA"
            "&d1=2027%2D03%2D04&t1=08%3A00&t2=07%3A30&d2=0000%2D00%2D00&t3=00%3A00&e1=HIAB&e2=A"
            "&e3=Chains+%26+slings&e4=Up+to+4TM&nt=Line+1%0D%0ALine+2&dc=1");
}

TEST(CourseForm, ReplyStatusReadAsText) {
  struct Case {
    const char* reply;
    cf::Reply want;
  } cases[] = {
      {R"({"status": 1, "msg": "Saved"})", cf::Reply::Success}, {R"({"status": "1"})", cf::Reply::Success},
      {R"({"status": 0})", cf::Reply::Failure},                 {R"({"msg": "x"})", cf::Reply::Failure},
      {R"({"status": null})", cf::Reply::Failure},              {R"({"status": 2})", cf::Reply::Other},
      {R"({"status": "ok"})", cf::Reply::Other},
  };
  // A missing or null status fails like 0, so the user gets an error alert. Any other value is
  // kept apart as Other, for which the form shows no alert and stays open.
  for (auto& c : cases) EXPECT_EQ(cf::readStatus(Json::parse(c.reply)), c.want) << c.reply;
}
