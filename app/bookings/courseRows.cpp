/*
 * Turns the server's course reply into rows for display and offers the small conversions that go
 * with them: dates, instructor names, state colours and the error test. A reply passes through
 * courseRows, which reads each course's fields as text and attaches the reply's instructor list to
 * the course's own record. Missing or wrongly shaped parts become empty texts or empty lists, so
 * callers need no checks of their own before asking for rows. Nothing here keeps state between
 * calls.
 */
#include "bookings/courseBooking.hpp"

#include <cmath>

#include "shell/numberText.hpp"
#include "shell/pindleLib_images.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/webService.hpp"

namespace app {

namespace {

std::string fieldText(const Json& record, const char* key) { return recordText(record, key); }

// Returns a copy, and an empty list when the key is missing or holds something else, so callers
// can loop over the result unconditionally.
Json listField(const Json& reply, const char* key) {
  if (!reply.is_object()) return Json::array();
  auto it = reply.find(key);
  return it != reply.end() && it->is_array() ? *it : Json::array();
}

}  // namespace

std::string recordText(const Json& record, const char* key) {
  if (!record.is_object()) return "";
  auto it = record.find(key);
  return it == record.end() ? std::string() : webService::valueText(*it);
}

// Every target is assigned, so a missing key clears the old text instead of leaving it.
void readTexts(const Json& record, std::initializer_list<std::pair<std::string*, const char*>> fields) {
  for (auto [to, key] : fields) *to = recordText(record, key);
}

// Rearranges year-month-day: "2024-03-07" becomes "07 Mar 2024", with the day's text kept as it
// came. A text without exactly three pieces, or with an unusable month such as 13, is returned
// unchanged.
std::string courseDateText(const std::string& startDate) {
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  auto pieces = pindleLib::splitString(startDate, "-");
  if (pieces.size() != 3) return startDate;
  auto month = readNumber(pieces[1]);
  // The month must be a whole number from 1 to 12 before it is cast, because it then indexes the
  // table of twelve names.
  if (!month || *month < 1 || *month > 12 || std::floor(*month) != *month) return startDate;
  return pieces[2] + " " + months[static_cast<int>(*month) - 1] + " " + pieces[0];
}

// Ids are compared by their text form, so a number in the list can match the text passed in. The
// first match wins, and without one the id itself is returned so that the row still shows
// something.
std::string instructorName(const Json& instructors, const std::string& insId) {
  if (instructors.is_array())
    for (auto& entry : instructors) {
      if (!entry.is_object()) continue;
      auto id = entry.find("ins_id");
      if (id == entry.end() || !(id->is_string() || id->is_number())) continue;
      if (webService::valueText(*id) == insId) return fieldText(entry, "ins_name");
    }
  return insId;
}

eng::Color courseStateColour(const std::string& completed) {
  if (completed == "0") return {255 / 255.0, 204 / 255.0, 51 / 255.0};
  if (completed == "1") return {103 / 255.0, 205 / 255.0, 0};
  if (completed == "2") return {255 / 255.0, 50 / 255.0, 50 / 255.0};
  return {1, 1, 1};
}

// A usable reply is a record with a status that is neither null nor reads as "0"; a missing status
// counts as an error too.
bool courseListError(const Json& reply) {
  if (!reply.is_object()) return true;
  auto it = reply.find("status");
  return it == reply.end() || it->is_null() || webService::valueText(*it) == "0";
}

Json replyInstructors(const Json& reply) { return listField(reply, "instructors"); }

std::string CourseRow::placeText() const { return company.empty() ? town : town + " (" + company + ")"; }

std::vector<CourseRow> courseRows(const Json& reply) {
  // Fetched once here, then copied into each course, so that a single course record carries the
  // instructors along wherever it is passed.
  Json instructors = replyInstructors(reply);
  std::vector<CourseRow> rows;
  for (auto& course : listField(reply, "courses")) {
    CourseRow r;
    readTexts(course, {{&r.id, "id"},
                       {&r.startDate, "start_date"},
                       {&r.courseCode, "course_code"},
                       {&r.insId, "ins_id"},
                       {&r.town, "loc_town"},
                       {&r.company, "loc_company"},
                       {&r.completed, "completed"}});
    r.course = course;
    // Assigning by key throws on a list or a plain value, hence the check. An element that is not
    // a record still gives a row, with empty texts, which keeps rows and courses at the same
    // index.
    if (course.is_object()) {
      r.course["instructors"] = instructors;
      auto edit = course.find("allowedit");
      r.editable = edit != course.end() && pindleLib::numericValue(*edit) == 1;
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace app
