// What the course booking list reads of the server's course-list reply: one
// row record per booked course, the date and instructor texts of a row, the
// colour of its state bar, and whether the reply reports an error.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/display.hpp"

namespace app {

using Json = nlohmann::json;

// A field of a server record as text: texts as they are, numbers as number
// text, anything else (absent included) empty.
std::string recordText(const Json& record, const char* key);
// Several such fields, each into its string.
void readTexts(const Json& record, std::initializer_list<std::pair<std::string*, const char*>> fields);

// "2016-04-06" -> "06 Apr 2016" (the day as it came). A date that does not
// split on "-" into three pieces, or whose month is not 1 to 12, is shown as
// it came.
std::string courseDateText(const std::string& startDate);

// The name of the first instructor whose ins_id is the given one, or the id
// itself when none is; an instructor without a name gives the empty text.
std::string instructorName(const Json& instructors, const std::string& insId);

// The colour of a course's state bar by its "completed" value: "0" amber,
// "1" green, "2" red, anything else white.
eng::Color courseStateColour(const std::string& completed);

// Whether the reply's status, read as text (absent counts as "0"), is "0".
bool courseListError(const Json& reply);

// The reply's instructors and courses, or empty lists when absent.
Json replyInstructors(const Json& reply);

struct CourseRow {
  std::string id, startDate, courseCode, insId, town, company, completed;
  Json course;            // the whole booking, with the reply's instructors added
  bool editable = false;  // allowedit read as a number is 1

  // "town (company)", or the town alone when there is no company.
  std::string placeText() const;
};

// One row per element of the reply's courses, in reply order, so that a
// row's position is its course's position.
std::vector<CourseRow> courseRows(const Json& reply);

}  // namespace app
