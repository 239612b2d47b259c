// The course form's values without any drawing: the option tables, loading
// a booked course into the boxes, the picker wheels' copies into a box, the
// equipment rows each course type shows, keeping dates and times in order,
// and the save request built from the boxes.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/globalHelpers.hpp"
#include "shell/webService.hpp"

namespace app::courseForm {

using Json = nlohmann::json;

inline constexpr const char* kDatePlaceholder = "yyyy-mm-dd";
inline constexpr const char* kTimePlaceholder = "hh:mm";
inline constexpr const char* kInvalidDate = "enter valid date";

struct CourseType {
  const char* name;
  int code;
};
const std::vector<CourseType>& courseTypes();
std::vector<std::string> courseTypeNames();
const std::vector<std::string>& placeOptions();
const std::vector<std::string>& driverCpcOptions();
const std::vector<std::string>& attachmentOptions();
const std::vector<std::string>& capacityOptions();

// A date box: its text and the parts the request is built from. A part is
// known when it reads as a number.
struct DateBox {
  std::string text = kDatePlaceholder;
  std::string year, month, day;
  bool active = false;
  bool known() const;
};
struct TimeBox {
  std::string text = kTimePlaceholder;
  std::string hours, minutes;
  bool active = false;
  bool edited = false;  // final-day boxes: touched, or loaded with a time
  bool known() const;
};

struct Values {
  std::string instructor, course, places, driverCpc;
  Json instructorId;  // the picked or loaded instructor's id; null: by name
  std::string company, address1, address2, town, postcode;
  DateBox startDate, endDate;
  TimeBox startTime, endTime, finalStart, finalEnd;
  std::string equipmentType, category, attachment, liftingAccessories, pleaseSpecify, capacity, notes;
};

// Rows of the date and time wheels where they open; they outlive one form.
struct WheelStarts {
  int month = 0, day = 0, year = 0;
  int hour = 9, minute = 0;
};

// A booked course is one that has an ins_id; anything else is a new course.
bool isLoaded(const Json& course);
// The user's cl_user read as a number is 1: the Instructor box opens a picker.
bool picksInstructor(const Json& userData);
// The instructor names the picker lists: every entry of insdata in order, or,
// with no entries, a loaded course's own instructor.
std::vector<std::string> instructorOptions(const Json& insdata, const Json& course);

// The boxes for a course (or an empty record for a new one). userData is the
// saved user record's data; tomorrow fills a new course's start date parts.
Values load(const Json& course, const Json& userData, const Ymd& tomorrow);

// Picks from an open wheel, copied into the box every frame.
void pickDate(DateBox& box, int monthRow, int dayRow, const std::string& yearLabel);
void pickTime(TimeBox& box, int hourRow, int minuteRow, WheelStarts& starts);
// The instructor picked by its row: the box shows its name and the save sends its id.
void pickInstructor(Values& v, const Json& insdata, int row);

// The date wheel's columns: month names, days 1 to 31, and the years 2017 up
// to the later of 2026 and the current year plus two.
std::vector<std::string> monthLabels();
std::vector<std::string> dayLabels();
std::vector<std::string> yearLabels(int currentYear);
std::vector<std::string> hourLabels();
std::vector<std::string> minuteLabels();

// Which rows from "EQUIPMENT" down are shown, with their labels, and the
// order they stand in below End Date (one-day course) or Final Day End Time.
enum class Row { Equipment, Type, Category, Attachment, Lifting, Specify, Capacity, Other, Notes };
struct EquipmentLayout {
  std::string typeLabel = "Loader Type", attachmentLabel = "Attachment";
  std::vector<Row> order;  // shown rows, top to bottom
  bool belowEndDate = false;
  bool shows(Row r) const;
};
EquipmentLayout adjustEquipment(const std::string& courseText, const std::string& attachmentText, bool oneDay);
// "Cancel" stands beside "Save" only for a loaded course whose completed is "0".
bool showsCancel(const Json& course);

// The per-frame consistency step. oneDay and adjusted are the form's flags;
// the result says whether the final-day rows show and whether the layout is
// to be redone once as a one-day course.
struct SyncResult {
  bool finalRowsShown = true;
  bool relayoutOneDay = false;
};
SyncResult syncDatesAndTimes(Values& v, WheelStarts& starts, const std::vector<std::string>& years, bool& oneDay,
                             bool& adjusted);

// The save request from the boxes as they stand.
webService::CourseSaveRequest saveRequest(const Values& v, const Json& course, const Json& insdata);

// What a save or cancel reply asks for.
enum class Reply { Success, Failure, Other };
Reply readStatus(const Json& reply);

}  // namespace app::courseForm
