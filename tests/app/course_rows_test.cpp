// What the document lists and the course booking list read of the server's
// replies: icons, system hand-off, row texts, instructor names, state colours.
#include <gtest/gtest.h>

#include "bookings/courseBooking.hpp"
#include "bookings/documentList.hpp"

using Json = nlohmann::json;

// The first extension found wins, not the one that ends the address: ".zip" is looked for before
// ".pdf", and ".pdf" before ".doc", so "a.pdf.doc" gets the PDF icon. Matching is case-sensitive.
// The PDF icon is also the fallback, which is why ".PDF", ".DOCX", ".ppt", a web page and an empty
// address all show it.
TEST(DocumentRows, IconRuleTakesTheFirstTextFoundInOrder) {
  struct Case {
    const char* url;
    const char* icon;
  } cases[] = {
      // The point is literal: "ai" inside "training" is no match.
      {"https://x.example/instructor-training-notes.docx", "IMG/Icons/wordIcon.png"},
      {"https://x.example/get.pdf?x=.zip", "IMG/Icons/zipIcon.png"},
      {"https://x.example/notes.PDF", "IMG/ToolsScene/pdfIcon.png"},
      {"https://x.example/notes.DOCX", "IMG/ToolsScene/pdfIcon.png"},
      {"https://x.example/slides.ppt", "IMG/ToolsScene/pdfIcon.png"},
      {"https://x.example/slides.pptx", "IMG/Icons/powerpointIcon.png"},
      {"https://x.example/sheet.xlsx", "IMG/Icons/excelIcon.png"},
      {"https://x.example/logo.ai", "IMG/Icons/aiIcon.png"},
      {"https://x.example/a.pdf.doc", "IMG/ToolsScene/pdfIcon.png"},
      {"https://x.example/page.html", "IMG/ToolsScene/pdfIcon.png"},
      {"", "IMG/ToolsScene/pdfIcon.png"},
  };
  for (auto& c : cases) EXPECT_EQ(app::documentIcon(c.url), c.icon) << c.url;
}

TEST(DocumentRows, RowsKeepOrderAndTakeOnlyTextFields) {
  Json data = Json::parse(R"([
    {"title": "One", "url": "https://x.example/1.zip", "extra": 5},
    {"url": "https://x.example/2.doc"},
    {"title": 7, "url": null},
    "not a record",
    {"title": "Four", "url": "https://x.example/4.xls"}
  ])");
  // Five entries give four rows: the bare string is dropped, while the record with a numeric title
  // and a null address keeps its row with both texts empty. "Four" therefore moves up to index 3.
  auto rows = app::documentRows(data);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].title, "One");
  EXPECT_EQ(rows[0].icon, "IMG/Icons/zipIcon.png");
  EXPECT_EQ(rows[1].title, "");
  EXPECT_EQ(rows[1].icon, "IMG/Icons/wordIcon.png");
  // The number 7 is not turned into text here, unlike a course's numeric id further down.
  EXPECT_EQ(rows[2].title, "");
  EXPECT_EQ(rows[2].url, "");
  EXPECT_EQ(rows[3].title, "Four");
  EXPECT_TRUE(app::documentRows(Json::array()).empty());
  // An object in place of the array counts as an empty list.
  EXPECT_TRUE(app::documentRows(Json::object()).empty());
}

TEST(DocumentRows, OnlyWebAddressesGoToTheSystem) {
  for (const char* yes : {"https://x.example/a.pdf", "http://x.example/a", "HTTPS://X.EXAMPLE/b"})
    EXPECT_TRUE(app::opensInSystem(yes)) << yes;
  for (const char* no : {"", "file:///etc/passwd", "javascript:alert(1)", "tel:0123", "mailto:a@b.example",
                         "https:", "https://", "x.example/a.pdf", "httpx://x.example", " https://x.example"})
    EXPECT_FALSE(app::opensInSystem(no)) << no;
}

// Only the month is translated; the day keeps its digits, so "5" stays "5" and "06" keeps its
// zero. Text that is not three hyphen-separated parts with a whole month from 1 to 12 comes back
// unchanged.
TEST(CourseRows, StartDateText) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"2016-04-06", "06 Apr 2016"}, {"2019-11-30", "30 Nov 2019"}, {"2024-1-5", "5 Jan 2024"},
      {"2024-12-01", "01 Dec 2024"}, {"0000-00-00", "0000-00-00"},  {"2024-13-01", "2024-13-01"},
      {"2024-1.5-01", "2024-1.5-01"}, {"2024-xx-01", "2024-xx-01"}, {"2016/04/06", "2016/04/06"},
      {"2016-04", "2016-04"},        {"2016-04-06-07", "2016-04-06-07"}, {"", ""},
  };
  for (auto& c : cases) EXPECT_EQ(app::courseDateText(c.in), c.out) << c.in;
}

TEST(CourseRows, InstructorNameByFirstMatchingId) {
  Json instructors = Json::parse(R"([
    {"ins_id": "12", "ins_name": "Ingrid"},
    {"ins_id": "12", "ins_name": "Second"},
    {"ins_id": 14, "ins_name": "Owen"},
    {"ins_id": "15"},
    "junk", {"ins_name": "No id"}
  ])");
  EXPECT_EQ(app::instructorName(instructors, "12"), "Ingrid");
  // The id is a number in the record and text in the call, so the two are compared as text.
  EXPECT_EQ(app::instructorName(instructors, "14"), "Owen");
  // A matching record without a name gives an empty text; only an id with no match, as on the next
  // line, is shown itself.
  EXPECT_EQ(app::instructorName(instructors, "15"), "");
  EXPECT_EQ(app::instructorName(instructors, "99"), "99");
  // An empty id must not match the record that lacks "ins_id", or "No id" would appear.
  EXPECT_EQ(app::instructorName(instructors, ""), "");
  EXPECT_EQ(app::instructorName(Json(), "12"), "12");
}

TEST(CourseRows, StateColourAndErrorStatus) {
  EXPECT_EQ(app::courseStateColour("0"), (eng::Color{1, 204 / 255.0, 51 / 255.0}));
  EXPECT_EQ(app::courseStateColour("1"), (eng::Color{103 / 255.0, 205 / 255.0, 0}));
  EXPECT_EQ(app::courseStateColour("2"), (eng::Color{1, 50 / 255.0, 50 / 255.0}));
  // The state is compared as exact text, so "00" is not "0" and falls to white.
  for (const char* other : {"", "3", "00", "true"}) EXPECT_EQ(app::courseStateColour(other), (eng::Color{1, 1, 1}));

  // A missing or null status counts as an error just like zero, whether number or text.
  for (const char* r : {R"({})", R"({"status": 0})", R"({"status": "0"})", R"({"status": null})"})
    EXPECT_TRUE(app::courseListError(Json::parse(r))) << r;
  // The boolean false is not taken for zero.
  for (const char* r : {R"({"status": 1})", R"({"status": "ok"})", R"({"status": false})"})
    EXPECT_FALSE(app::courseListError(Json::parse(r))) << r;
}

TEST(CourseRows, OneRowPerCourseInPositionWithInstructorsAdded) {
  Json reply = Json::parse(R"({
    "status": 1,
    "instructors": [{"ins_id": "12", "ins_name": "Ingrid"}],
    "courses": [
      {"id": "9001", "start_date": "2024-07-08", "course_code": "LL", "ins_id": "12", "loc_town": "Leeds",
       "loc_company": "Acme", "completed": "0", "allowedit": 1},
      {"id": 9002, "loc_town": "York", "loc_company": "", "completed": 2, "allowedit": "1"},
      {"id": "9003", "allowedit": "0"},
      "not a course",
      {"id": "9005", "allowedit": " 1.0 "}
    ]
  })");
  auto rows = app::courseRows(reply);
  // Unlike the document list, an entry that is no record keeps its row, so row numbers match
  // positions in the reply.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].placeText(), "Leeds (Acme)");
  EXPECT_EQ(rows[0].course["instructors"], reply["instructors"]);
  EXPECT_EQ(rows[1].id, "9002");
  EXPECT_EQ(rows[1].placeText(), "York");
  EXPECT_EQ(rows[1].completed, "2");
  std::vector<bool> editable;
  for (auto& r : rows) editable.push_back(r.editable);
  // The flag is read by its numeric value: 1, "1" and " 1.0 " allow editing, while "0" and the
  // entry without fields do not.
  EXPECT_EQ(editable, (std::vector<bool>{true, true, false, false, true}));
  EXPECT_EQ(rows[3].course, "not a course");
  EXPECT_TRUE(app::courseRows(Json::parse(R"({"status": 0, "msg": "No"})")).empty());
  // A single course object instead of an array gives no rows.
  EXPECT_TRUE(app::courseRows(Json::parse(R"({"courses": {"id": "1"}})")).empty());
}
