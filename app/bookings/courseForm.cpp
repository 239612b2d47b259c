/*
 * Turns a course record into the editable boxes of a form, keeps the boxes consistent while picks
 * come in, and turns them back into a save request. load fills a Values, the pick functions write
 * single boxes, syncDatesAndTimes puts dates and times in order, and saveRequest reads the result.
 * Date and time parts are strings kept beside the displayed text; comparisons and the request use
 * the parts, not the text. No changing state lives here: the boxes, WheelStarts and the oneDay and
 * adjusted flags belong to the caller and carry over from one sync to the next.
 */
#include "bookings/courseForm.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "bookings/courseBooking.hpp"
#include "shell/numberText.hpp"

namespace app::courseForm {

namespace {

std::string fieldText(const Json& record, const char* key) { return recordText(record, key); }

// The order of the tests matters: operator[] on a const Json is undefined for a missing key, so
// contains has to come first. A null value counts as no field.
bool hasField(const Json& record, const char* key) {
  return record.is_object() && record.contains(key) && !record[key].is_null();
}

// Characters from..to (1-based, inclusive) of the text; what lies beyond its end is left out.
std::string chars(const std::string& s, size_t from, size_t to) {
  // Needed because substr throws when it starts past the end. from must be at least 1, or from - 1
  // wraps around.
  if (from > s.size()) return "";
  return s.substr(from - 1, to - from + 1);
}

std::optional<double> num(const std::string& s) { return readNumber(s); }

// A part as the request writes it: a one-digit number gets its leading zero.
std::string twoDigits(const std::string& part) {
  auto n = num(part);
  if (n && part.size() < 2 && *n >= 0 && *n < 10) return "0" + part;
  return part;
}

// Clamps while still a double, so a huge value cannot overflow the int cast; the negated test also
// sends NaN to row 0. With 24 rows, 30 gives 23 and -1 gives 0.
int clampRow(double value, int rows) {
  if (rows <= 0) return 0;
  if (!(value >= 0)) return 0;
  return static_cast<int>(std::min<double>(std::floor(value), rows - 1));
}

// Both helpers dereference the parsed parts unchecked, so call them only on a box whose known() is
// true. Comparing the tuples orders by number from the largest unit down: day 9 comes before day
// 10, which the strings would get wrong.
std::tuple<double, double, double> ymd(const DateBox& d) { return {*num(d.year), *num(d.month), *num(d.day)}; }
std::pair<double, double> hm(const TimeBox& t) { return {*num(t.hours), *num(t.minutes)}; }

// Leaves active and edited alone, so a final-day box filled by copying still counts as unedited
// and goes on following its source.
void copyTime(TimeBox& to, const TimeBox& from) {
  to.text = from.text;
  to.hours = from.hours;
  to.minutes = from.minutes;
}

void moveDateStarts(const DateBox& d, WheelStarts& starts, const std::vector<std::string>& years) {
  double year = *num(d.year);
  // A year outside the wheel opens at the nearest end.
  int row = 0;
  // Keeps the last label not above the year, which relies on years being in ascending order. With
  // labels 2017 to 2026, 2030 opens at 2026 and 2010 stays on row 0.
  for (size_t i = 0; i < years.size(); ++i)
    if (auto y = num(years[i]); y && *y <= year) row = static_cast<int>(i);
  starts.year = row;
  starts.month = clampRow(*num(d.month) - 1, 12);
  starts.day = clampRow(*num(d.day) - 1, 31);
}

void moveTimeStarts(const TimeBox& t, WheelStarts& starts) {
  starts.hour = clampRow(*num(t.hours), 24);
  starts.minute = clampRow(*num(t.minutes), 60);
}

// Drops the last three characters, the seconds of a stored time: "09:30:00" becomes text "09:30",
// hours "09" and minutes "30". A value under three characters leaves the text and both parts
// empty.
void loadTime(TimeBox& box, const std::string& value) {
  box.text = value.size() >= 3 ? value.substr(0, value.size() - 3) : "";
  box.hours = chars(box.text, 1, 2);
  box.minutes = chars(box.text, 4, 5);
}

// Cuts the parts by position: "2024-05-09" gives "2024", "05" and "09".
void loadDate(DateBox& box, const std::string& value) {
  box.text = value == "0000-00-00" ? "" : value;
  box.year = chars(value, 1, 4);
  box.month = chars(value, 6, 7);
  box.day = chars(value, 9, 10);
}

std::vector<std::string> numbered(int from, int to, bool pad) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back(pad && i < 10 ? "0" + std::to_string(i) : std::to_string(i));
  return out;
}

}  // namespace

// The names double as keys: load accepts only a course_name found here and saveRequest maps the
// name back to its code. load, adjustEquipment and saveRequest also compare against some of these
// names as literals, so a rename must reach them too.
const std::vector<CourseType>& courseTypes() {
  static const std::vector<CourseType> types = {{"Lorry Loader", 1},
                                                {"Slinger / Signaller", 2},
                                                {"Appointed Person", 4},
                                                {"Lorry Loader Conversion", 5},
                                                {"Crane Supervisor", 6}};
  return types;
}
std::vector<std::string> courseTypeNames() {
  std::vector<std::string> out;
  for (auto& t : courseTypes()) out.emplace_back(t.name);
  return out;
}
const std::vector<std::string>& placeOptions() {
  static const std::vector<std::string> v = {"1", "2", "3", "4"};
  return v;
}
const std::vector<std::string>& driverCpcOptions() {
  static const std::vector<std::string> v = {"Yes", "No"};
  return v;
}
// Choosing "Other" is what makes adjustEquipment add the Specify row, so that spelling must match
// there.
const std::vector<std::string>& attachmentOptions() {
  static const std::vector<std::string> v = {"Not Specified", "Hook",        "Hoist", "Clamshell",
                                             "Brick Grab",    "Pallet Fork", "Auger", "Other"};
  return v;
}
const std::vector<std::string>& capacityOptions() {
  static const std::vector<std::string> v = {"Not Specified", "Up to 1TM", "Up to 4TM", "Up to 20TM", "Above 20TM"};
  return v;
}

// Tests exactly the parts that ymd and hm dereference, which makes it the guard for calling them.
bool DateBox::known() const { return num(year) && num(month) && num(day); }
bool TimeBox::known() const { return num(hours) && num(minutes); }

bool isLoaded(const Json& course) { return hasField(course, "ins_id"); }

bool picksInstructor(const Json& userData) {
  auto n = num(fieldText(userData, "cl_user"));
  return n && *n == 1;
}

std::vector<std::string> instructorOptions(const Json& insdata, const Json& course) {
  std::vector<std::string> out;
  // Skips entries that are not objects, just as pickInstructor does, so a row in this list picks
  // the same entry there.
  if (insdata.is_array())
    for (auto& entry : insdata)
      if (entry.is_object()) out.push_back(fieldText(entry, "ins_name"));
  if (out.empty() && isLoaded(course))
    out.push_back(instructorName(course.value("instructors", Json::array()), fieldText(course, "ins_id")));
  return out;
}

Values load(const Json& course, const Json& userData, const Ymd& tomorrow) {
  Values v;
  // A user without the picker starts with their own name in the box; a loaded course replaces it
  // below.
  if (!picksInstructor(userData)) v.instructor = fieldText(userData, "name");
  // A new course gets only the start date's parts. Its text stays the placeholder, and the
  // unpadded month and day are padded when the request is built.
  if (!isLoaded(course)) {
    v.startDate.year = std::to_string(tomorrow.year);
    v.startDate.month = std::to_string(tomorrow.month);
    v.startDate.day = std::to_string(tomorrow.day);
    return v;
  }
  std::string insId = fieldText(course, "ins_id");
  v.instructor = instructorName(course.value("instructors", Json::array()), insId);
  // Copied as raw Json; isLoaded has already shown that the key exists. saveRequest later compares
  // it as text.
  v.instructorId = course["ins_id"];
  std::string name = fieldText(course, "course_name");
  for (auto& t : courseTypes())
    if (name == t.name) v.course = name;
  readTexts(course, {{&v.places, "places"},
                     {&v.company, "loc_company"},
                     {&v.address1, "loc_address1"},
                     {&v.address2, "loc_address2"},
                     {&v.town, "loc_town"},
                     {&v.postcode, "loc_postcode"}});
  if (hasField(course, "start_date")) loadDate(v.startDate, fieldText(course, "start_date"));
  if (hasField(course, "end_date")) loadDate(v.endDate, fieldText(course, "end_date"));
  if (hasField(course, "day1_start_time")) loadTime(v.startTime, fieldText(course, "day1_start_time"));
  if (hasField(course, "day1_end_time")) loadTime(v.endTime, fieldText(course, "day1_end_time"));
  // A final-day time of four characters or fewer is taken as absent. The box then stays unedited,
  // so syncDatesAndTimes fills it from the first day's time; setting edited protects a loaded one
  // from that.
  for (auto [box, key] : {std::pair{&v.finalStart, "day2_start_time"}, std::pair{&v.finalEnd, "day2_end_time"}}) {
    std::string t = fieldText(course, key);
    if (t.size() > 4) {
      loadTime(*box, t);
      box->edited = true;
    }
  }
  v.equipmentType = fieldText(course, "equipment_type");
  v.category = fieldText(course, "equipment_category");
  // The substring test also takes in "Lorry Loader Conversion". equipment_attachment feeds either
  // the attachment or the lifting accessories depending on the course, and saveRequest makes the
  // same choice in reverse for e3.
  if (v.course.find("Lorry Loader") != std::string::npos) {
    v.attachment = fieldText(course, "equipment_attachment");
    v.capacity = fieldText(course, "equipment_range");
  } else if (v.course == "Slinger / Signaller") {
    v.liftingAccessories = fieldText(course, "equipment_attachment");
  }
  v.notes = fieldText(course, "notes");
  v.driverCpc = fieldText(course, "driver_cpc") == "1" ? "Yes" : "No";
  return v;
}

// Rows count from 0, so month row 1 and day row 28 with "2024" give parts "2" and "29" and text
// "2024-02-29". When is_valid_date rejects the text, only the text is replaced; the parts keep the
// pick.
void pickDate(DateBox& box, int monthRow, int dayRow, const std::string& yearLabel) {
  box.month = std::to_string(monthRow + 1);
  box.day = std::to_string(dayRow + 1);
  box.year = yearLabel;
  std::string text = box.year + "-" + twoDigits(box.month) + "-" + twoDigits(box.day);
  box.text = is_valid_date(text) ? text : kInvalidDate;
}

// Clamping keeps both label lookups in range, and the labels are already padded: rows 9 and 5 give
// "09:05". edited is not set here, and syncDatesAndTimes overwrites a final-day box that lacks it.
void pickTime(TimeBox& box, int hourRow, int minuteRow, WheelStarts& starts) {
  auto hours = hourLabels(), minutes = minuteLabels();
  box.hours = hours[clampRow(hourRow, 24)];
  box.minutes = minutes[clampRow(minuteRow, 60)];
  starts.hour = clampRow(hourRow, 24);
  starts.minute = clampRow(minuteRow, 60);
  box.text = box.hours + ":" + box.minutes;
}

void pickInstructor(Values& v, const Json& insdata, int row) {
  if (!insdata.is_array()) return;
  int i = 0;
  for (auto& entry : insdata) {
    if (!entry.is_object()) continue;
    // Counts only object entries. A row past the last one changes nothing.
    if (i++ != row) continue;
    v.instructor = fieldText(entry, "ins_name");
    // An entry without ins_id stores null, which makes saveRequest look the instructor up by name.
    v.instructorId = entry.value("ins_id", Json());
    return;
  }
}

std::vector<std::string> monthLabels() {
  return {"January", "February", "March",     "April",   "May",      "June",
          "July",    "August",   "September", "October", "November", "December"};
}
std::vector<std::string> dayLabels() { return numbered(1, 31, false); }
std::vector<std::string> yearLabels(int currentYear) { return numbered(2017, std::max(2026, currentYear + 2), false); }
std::vector<std::string> hourLabels() { return numbered(0, 23, true); }
std::vector<std::string> minuteLabels() { return numbered(0, 59, true); }

bool EquipmentLayout::shows(Row r) const { return std::find(order.begin(), order.end(), r) != order.end(); }

// Any other course text yields just Other and Notes. The attachment matters only for the two
// loader courses, so an "Other" left from one of them adds no Specify row to a slinger course.
EquipmentLayout adjustEquipment(const std::string& courseText, const std::string& attachmentText, bool oneDay) {
  EquipmentLayout l;
  l.belowEndDate = oneDay;
  if (courseText == "Lorry Loader" || courseText == "Lorry Loader Conversion") {
    l.order = {Row::Equipment, Row::Type, Row::Category, Row::Attachment, Row::Capacity};
    if (attachmentText == "Other") l.order.push_back(Row::Specify);
  } else if (courseText == "Slinger / Signaller") {
    l.typeLabel = "Crane Type";
    l.attachmentLabel = "Lifting\nAccessories";
    l.order = {Row::Equipment, Row::Type, Row::Lifting};
  }
  l.order.push_back(Row::Other);
  l.order.push_back(Row::Notes);
  return l;
}

bool showsCancel(const Json& course) { return isLoaded(course) && fieldText(course, "completed") == "0"; }

SyncResult syncDatesAndTimes(Values& v, WheelStarts& starts, const std::vector<std::string>& years, bool& oneDay,
                             bool& adjusted) {
  SyncResult r;
  // While either date is unknown, the flag from earlier calls decides.
  r.finalRowsShown = !oneDay;
  for (DateBox* d : {&v.startDate, &v.endDate})
    if (d->known() && d->active) {
      // Clearing active makes the wheel move once per activation. If both boxes are active, the
      // end date is handled last and sets the rows.
      d->active = false;
      moveDateStarts(*d, starts, years);
    }
  if (v.startDate.known() && v.endDate.known()) {
    // An end before the start is pulled up to it. The equal case is an else branch, so the one-day
    // switch follows only on the next call.
    if (ymd(v.endDate) < ymd(v.startDate)) {
      v.endDate.year = v.startDate.year;
      v.endDate.month = v.startDate.month;
      v.endDate.day = v.startDate.day;
      v.endDate.text = v.startDate.text;
    } else if (ymd(v.endDate) == ymd(v.startDate)) {
      r.finalRowsShown = false;
      oneDay = true;
      // adjusted lets the relayout be asked for once; it is re-armed when the end date moves past
      // the start.
      if (!adjusted) {
        adjusted = true;
        r.relayoutOneDay = true;
      }
    } else {
      r.finalRowsShown = true;
      adjusted = false;
      oneDay = false;
    }
  }
  for (TimeBox* t : {&v.startTime, &v.endTime})
    if (t->known() && t->active) {
      t->active = false;
      moveTimeStarts(*t, starts);
    }
  // Has to precede the copy into finalEnd below, so that the final day receives the corrected end
  // time.
  if (v.startTime.known() && v.endTime.known() && hm(v.endTime) < hm(v.startTime)) copyTime(v.endTime, v.startTime);
  // Repeats on each call until finalStart is edited, so later changes to the start time carry over
  // and the time wheel rows return to it.
  if (v.startTime.known() && !v.finalStart.edited) {
    copyTime(v.finalStart, v.startTime);
    moveTimeStarts(v.startTime, starts);
  }
  if (v.finalStart.known() && v.finalStart.active) {
    v.finalStart.active = false;
    moveTimeStarts(v.finalStart, starts);
  }
  if (v.endTime.known() && !v.finalEnd.edited) copyTime(v.finalEnd, v.endTime);
  if (v.finalEnd.known() && v.finalEnd.active) {
    v.finalEnd.active = false;
    moveTimeStarts(v.finalEnd, starts);
  }
  // Comes last, after the copies. With an end time of 17:00 and finalStart edited to 18:00, an
  // unedited finalEnd first receives 17:00 and is then raised to 18:00.
  if (v.finalStart.known() && v.finalEnd.known() && hm(v.finalEnd) < hm(v.finalStart))
    copyTime(v.finalEnd, v.finalStart);
  return r;
}

webService::CourseSaveRequest saveRequest(const Values& v, const Json& course, const Json& insdata) {
  webService::CourseSaveRequest q;
  if (isLoaded(course) && course.contains("id")) q.id = course["id"];
  for (auto& t : courseTypes())
    if (v.course == t.name) q.ct = t.code;
  // The picked (or loaded) instructor by its id, so that two of one name stay apart;
  // a box set otherwise sends the first instructor of its name.
  Json insId;
  // Two passes: the first needs both id and name to match, so an id whose name no longer fits the
  // box is ignored; the second takes the first entry of that name. If neither finds one, q.in
  // keeps its default.
  if (insdata.is_array()) {
    for (auto& entry : insdata)
      if (!v.instructorId.is_null() && entry.is_object() && entry.contains("ins_id") &&
          webService::valueText(entry["ins_id"]) == webService::valueText(v.instructorId) &&
          fieldText(entry, "ins_name") == v.instructor) {
        insId = entry["ins_id"];
        break;
      }
    if (insId.is_null())
      for (auto& entry : insdata)
        if (entry.is_object() && entry.contains("ins_id") && fieldText(entry, "ins_name") == v.instructor) {
          insId = entry["ins_id"];
          break;
        }
  }
  if (!insId.is_null()) {
    // An id that reads as a number is sent as a floating-point Json number, anything else as it
    // stands; places are treated alike.
    auto n = num(webService::valueText(insId));
    q.in = n ? Json(*n) : insId;
  }
  if (!v.places.empty()) {
    auto n = num(v.places);
    q.pl = n ? Json(*n) : Json(v.places);
  }
  q.lc = v.company;
  q.l1 = v.address1;
  q.l2 = v.address2;
  q.l3 = v.town;
  q.l4 = v.postcode;
  // One blank part makes the whole date an empty string; "2024", "5" and "9" give "2024-05-09".
  auto date = [](const DateBox& d) {
    if (d.year.empty() || d.month.empty() || d.day.empty()) return std::string();
    return d.year + "-" + twoDigits(d.month) + "-" + twoDigits(d.day);
  };
  q.d1 = date(v.startDate);
  q.d2 = date(v.endDate);
  // Unlike a date, an incomplete time is sent as a null Json.
  auto time = [](const TimeBox& t) {
    if (t.hours.empty() || t.minutes.empty()) return Json();
    return Json(twoDigits(t.hours) + ":" + twoDigits(t.minutes));
  };
  q.t1 = time(v.startTime);
  q.t2 = time(v.endTime);
  q.t3 = time(v.finalStart);
  q.t4 = time(v.finalEnd);
  q.e1 = v.equipmentType;
  q.e2 = v.category;
  q.e3 = v.course == "Slinger / Signaller" ? v.liftingAccessories : v.attachment;
  q.e4 = v.capacity;
  q.nt = v.notes;
  q.dc = v.driverCpc == "Yes" ? 1 : 0;
  return q;
}

// A reply that is no object, or whose status is missing or null, counts as Failure just like "0".
// Other is left for a status that is present but neither "0" nor "1".
Reply readStatus(const Json& reply) {
  if (!reply.is_object() || !reply.contains("status") || reply["status"].is_null()) return Reply::Failure;
  std::string s = webService::valueText(reply["status"]);
  if (s == "1") return Reply::Success;
  if (s == "0") return Reply::Failure;
  return Reply::Other;
}

}  // namespace app::courseForm
