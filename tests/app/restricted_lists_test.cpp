// The document lists and the course booking list with its instructor filter,
// on the headless backend with scripted server replies.
#include <gtest/gtest.h>

#include "app_fixture.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"
#include "shell/webService.hpp"

using namespace eng;
using testing_app::Booted;
using Json = nlohmann::json;
namespace scene = app::scene;

namespace {

// Boots the app headless, then saves a user record and a token, so each test opens its screens as
// a signed-in user. The usual turn is go(), which enters a scene and so sends its request, a look
// at lastUrl(), then answer() with a scripted reply, and last the checks on what the screen shows.
// Booted is a member, so it has started before the constructor body saves anything.
struct Rig {
  Booted b;
  Rig() {
    // These values come back in the request addresses: access_mem 0.5 as "access=0%2E5",
    // access_ins 1 as "access=1" and the username as "user=provider1".
    pindleLib::setSaveValue("userDetails", Json{{"username", "provider1"},
                                                {"data", {{"access_mem", 0.5}, {"access_ins", 1}, {"cl_user", "1"}}}});
    pindleLib::setSavedToken("tok");
  }
  void go(const char* name) {
    app::gotoScene(name);
    b->frame();
  }
  // Takes the last element unchecked, so at least one request must have been sent before.
  std::string lastUrl() { return b->http().sent().back().req.url; }
  // Answers the newest request and lets a loading overlay fade out.
  void answer(const Json& reply) {
    b->http().respondLast(headless::ScriptedHttp::ok(reply.dump()));
    b->advance(450);
  }
  bool shows(const std::string& text) { return b->findText(text) != nullptr; }
  bool overlayUp() {
    // The flag is or-ed with its old value, so an object visited after the overlay cannot clear
    // the hit.
    bool up = false;
    b->walk([&](const ObjectPtr& o) { up = up || o->debugName == "loadingOverlay"; }, false);
    return up;
  }
  // The top of "Add Course" below the bottom of the n-th bar tile (-1: below the list's top).
  double addCourseGap(int tile) {
    // Tiles count from 0 and "Load More" is one of them: with five courses, tiles 0 to 4 are the
    // rows and tile 5 is "Load More". A missing tile makes at() throw instead of reading past the
    // end.
    double above = tile < 0 ? b->findImage("IMG/HomeScene/topbar.png")->contentBounds().yMax
                            : b->findImages("IMG/ToolsScene/smallBar.png").at(tile)->contentBounds().yMax;
    // The button's picture is dereferenced without a check, so callers first make sure that "Add
    // Course" is shown.
    return b->findImage("IMG/ToolsScene/emptyButton.png")->contentBounds().yMin - above;
  }
};

// n courses numbered from first, alternating instructors 12 and 14.
Json courses(int first, int n) {
  // Starting from an explicit array makes n = 0 give [] and not null.
  Json list = Json::array();
  // courses(1, 5) gives ids "1" to "5", towns "Town1" to "Town5" and dates 2024-07-02 to
  // 2024-07-06. The remainder by 9 keeps the day between 1 and 9, so the date stays well formed
  // for larger numbers. The town differs per course, which lets a test find or tap one row by its
  // text.
  for (int i = first; i < first + n; ++i)
    list.push_back({{"id", std::to_string(i)}, {"start_date", "2024-07-0" + std::to_string(1 + i % 9)},
                    {"course_code", "LL"}, {"ins_id", i % 2 ? "12" : "14"}, {"loc_town", "Town" + std::to_string(i)},
                    {"loc_company", ""}, {"completed", "0"}, {"allowedit", 1}});
  return list;
}

// Serves both as the scripted reply and as the expected value of the scene variables, so the
// screens must hand the list on unchanged. The ids are strings, like ins_id in the courses.
const Json kInstructors = Json::parse(R"([{"ins_id": "12", "ins_name": "Ingrid"}, {"ins_id": "14", "ins_name": "Owen"}])");

// Builds a successful reply; tests of failures write their own object with another status or a
// body that cannot be decoded.
Json reply(const Json& list) { return {{"status", 1}, {"courses", list}, {"instructors", kInstructors}}; }

}  // namespace

TEST(DocumentListScreens, RequestRowsAndSystemHandOff) {
  struct Case {
    const char* scene;
    const char* title;
    // The expected end of the address, compared with ends_with, so a further parameter after it
    // fails the test too.
    const char* query;
  } cases[] = {
      {scene::kMemberArea, "Member Area", "type=mem-area&access=0%2E5&limit=100"},
      {scene::kGuidanceNotes, "Guidance Notes", "type=gdocs&access=0%2E5"},
      {scene::kInstructorArea, "Instructor Area", "type=ins-area&access=1&limit=48"},
  };
  for (auto& c : cases) {
    Rig r;
    r.go(c.scene);
    EXPECT_TRUE(r.shows(c.title)) << c.scene;
    EXPECT_TRUE(r.lastUrl().ends_with(std::string("/app/call.php?") + c.query)) << r.lastUrl();
    // The three documents differ on purpose. The first has a title and a Word file, the second an
    // address that is not a web address, and the third has no title and a path ending in .pdf
    // while the whole address ends in .zip.
    r.answer({{"data",
               {{{"title", "Notes"}, {"url", "https://docs.example/instructor-training-notes.docx"}},
                {{"title", "Script"}, {"url", "javascript:alert(1)"}},
                {{"url", "https://docs.example/pack.pdf?x=.zip"}}}}});
    EXPECT_TRUE(r.b->findImage("IMG/Icons/wordIcon.png")) << c.scene;
    // The zip icon shows that the end of the whole address decides, query included:
    // "pack.pdf?x=.zip" counts as a zip.
    EXPECT_TRUE(r.b->findImage("IMG/Icons/zipIcon.png")) << c.scene;
    EXPECT_EQ(r.b->findImages("IMG/ToolsScene/smallBar.png").size(), 3u);
    r.b->tapText("Notes");
    r.b->tapText("Script");
    r.b->tapImage("IMG/Icons/zipIcon.png");
    // All three rows were tapped, but "Script" adds no entry, so exactly two addresses are left,
    // in the order of the taps.
    EXPECT_EQ(r.b->system().openedUrls, (std::vector<std::string>{"https://docs.example/instructor-training-notes.docx",
                                                                   "https://docs.example/pack.pdf?x=.zip"}));
    EXPECT_EQ(r.b.scene(), c.scene);
  }
}

TEST(DocumentListScreens, BackRulesAndRepliesThatDoNotCome) {
  struct Case {
    const char* scene;
    std::string back;
    std::string page;
  } cases[] = {
      {scene::kMemberArea, scene::kInfo, "info"},
      {scene::kInstructorArea, scene::kTraining, "training"},
      {scene::kGuidanceNotes, scene::kTools, "home"},  // the previous screen, no page marked
  };
  for (auto& c : cases) {
    Rig r;
    r.go(scene::kTools);
    // Marks a known page before the list is entered. A back rule that marks no page then leaves
    // "home" standing, which is what the guidance notes case expects.
    app::changePage("home");
    r.go(c.scene);
    // Ends the request without a reply; the list must stay without rows and its back button must
    // still work.
    r.b->http().respondLast(headless::ScriptedHttp::networkError());
    r.b->frame();
    EXPECT_TRUE(r.b->findImages("IMG/ToolsScene/smallBar.png").empty());
    r.b->tapImage("IMG/ToolsScene/back.png");
    r.b->frame();
    EXPECT_EQ(r.b.scene(), c.back) << c.scene;
    EXPECT_EQ(app::currentPageId(), c.page) << c.scene;
    // A reply for a list that has been left finds its request cancelled.
    r.go(c.scene);
    // The id is kept before leaving, so the reply below goes to this very request and not to
    // whichever is newest by then.
    HttpId late = r.b->http().sent().back().id;
    r.go(scene::kTools);
    r.b->http().respond(late, headless::ScriptedHttp::ok(R"({"data": [{"title": "Late"}]})"));
    r.b->frame();
    EXPECT_FALSE(r.shows("Late"));
  }
}

TEST(CourseBookingListScreen, FirstLoadRowsAndOverlay) {
  Rig r;
  r.go(scene::kCourseBookingList);
  EXPECT_TRUE(r.overlayUp());
  // The value after "chk=" is not compared; the address is checked only up to it here and from
  // "&limit" on in the next line.
  EXPECT_TRUE(r.lastUrl().find("type=courselist&user=provider1&chk=") != std::string::npos);
  EXPECT_TRUE(r.lastUrl().ends_with("&limit=5&token=tok")) << r.lastUrl();
  // Each course covers other cases. 9001 is complete. 9002 has a date without dashes, shown as it
  // came, an instructor who is not in the list, shown as "77", and no company, so the town stands
  // without brackets. 9003 lacks the code and the place. 9004 has a completed value other than the
  // "0", "1" and "2" of the rows before it.
  Json list = Json::parse(R"([
    {"id": "9001", "start_date": "2016-04-06", "course_code": "LL", "ins_id": "14", "loc_town": "Leeds",
     "loc_company": "Acme", "completed": "0", "allowedit": 1},
    {"id": "9002", "start_date": "20160406", "course_code": "SS", "ins_id": "77", "loc_town": "York",
     "completed": "1", "allowedit": "0"},
    {"id": "9003", "start_date": "2019-11-30", "ins_id": "12", "completed": "2"},
    {"id": "9004", "start_date": "2019-11-30", "ins_id": "12", "completed": "9"}
  ])");
  r.answer(reply(list));
  for (const char* t : {"9001", "06 Apr 2016", "LL", "Owen", "Leeds (Acme)", "20160406", "77", "York", "30 Nov 2019",
                        "Ingrid"})
    EXPECT_TRUE(r.shows(t)) << t;
  // Four rows are fewer than the five asked for, so no further page is offered.
  EXPECT_FALSE(r.shows("Load More")) << "four courses";
  EXPECT_TRUE(r.shows("Add Course"));
  std::vector<Color> bars;
  // The status bars are told from other rectangles by their width of 7 alone, so a change of that
  // width in the screen needs the same change here.
  r.b->walk([&](const ObjectPtr& o) {
    if (o->kind() == Kind::Rect && o->contentBounds().width() == 7) bars.push_back(static_cast<RectObj*>(o.get())->fill);
  });
  // In row order: completed "0" is amber, "1" green, "2" red, and the "9" falls back to white.
  EXPECT_EQ(bars, (std::vector<Color>{{1, 204 / 255.0, 51 / 255.0}, {103 / 255.0, 205 / 255.0, 0}, {1, 50 / 255.0, 50 / 255.0},
                                      {1, 1, 1}}));
  EXPECT_FALSE(r.overlayUp());

  // A course that may not be edited darkens but opens nothing; an editable one opens the form.
  r.b->touch(TouchPhase::Began, r.b->findText("York")->contentBounds().centerX(), r.b->findText("York")->contentBounds().centerY());
  // Index 1 is the second row, York. It is checked between touch down and release, because the
  // tint is the sign of a press even where the course cannot be opened.
  EXPECT_EQ(r.b->findImages("IMG/ToolsScene/smallBar.png")[1]->fill, Color::grey(0.7));
  r.b->touch(TouchPhase::Ended, r.b->findText("York")->contentBounds().centerX(), r.b->findText("York")->contentBounds().centerY());
  r.b->frame();
  EXPECT_EQ(r.b.scene(), scene::kCourseBookingList);
  r.b->tapText("Leeds (Acme)");
  r.b->frame();
  EXPECT_EQ(r.b.scene(), scene::kCourseEditAdd);
  // The form gets the tapped course with the instructors added under their own key, and the same
  // instructors once more as a separate variable.
  Json data = r.b->runtime().scenes().getVariable("courseData");
  EXPECT_EQ(data["id"], "9001");
  EXPECT_EQ(data["instructors"], kInstructors);
  EXPECT_EQ(r.b->runtime().scenes().getVariable("insdata"), kInstructors);
}

TEST(CourseBookingListScreen, ErrorStatusAlertsAndStillDraws) {
  Rig r;
  r.go(scene::kCourseBookingList);
  // The status is the text "0" here and the number 0 in the paging test; both must count as an
  // error.
  r.answer({{"status", "0"}, {"msg", "Please log in again."}});
  ASSERT_TRUE(r.b->alerts().last());
  EXPECT_EQ(r.b->alerts().last()->title, "Error");
  EXPECT_EQ(r.b->alerts().last()->message, "Please log in again.");
  EXPECT_EQ(r.b->alerts().last()->buttons, (std::vector<std::string>{"Ok"}));
  ASSERT_TRUE(r.shows("Add Course"));
  // With no rows there is no tile to measure from, so the gap is taken from the bottom of the top
  // bar.
  EXPECT_NEAR(r.addCourseGap(-1), 10, 1);
  r.b->tapText("Add Course");
  r.b->frame();
  EXPECT_EQ(r.b.scene(), scene::kCourseEditAdd);
  // An empty object tells the form that no course was picked. The instructors are an empty array,
  // not null, although the reply carried none.
  EXPECT_EQ(r.b->runtime().scenes().getVariable("courseData"), Json::object());
  EXPECT_EQ(r.b->runtime().scenes().getVariable("insdata"), Json::array());
}

TEST(CourseBookingListScreen, OverlayComesDownWhenNoReplyWillCome) {
  Rig r;
  r.go(scene::kCourseBookingList);
  // An undecodable body ends the request like a missing reply: the overlay goes, but no alert
  // appears, unlike with an error status.
  r.b->http().respondLast(headless::ScriptedHttp::ok("not json"));
  r.b->advance(500);
  EXPECT_FALSE(r.overlayUp());
  EXPECT_TRUE(r.b->alerts().all().empty());
  // Leaving while the request waits takes the overlay down too.
  r.go(scene::kCourseBookingList);
  r.go(scene::kTools);
  r.b->advance(500);
  EXPECT_FALSE(r.overlayUp());
}

TEST(CourseBookingListScreen, LoadMorePagesKeepTheirRows) {
  Rig r;
  r.go(scene::kCourseBookingList);
  r.answer(reply(courses(1, 5)));
  ASSERT_TRUE(r.shows("Load More"));
  EXPECT_NEAR(r.addCourseGap(5), 10, 0.01) << "under Load More";

  // The server now lists a new course first: the rows shown keep their courses.
  r.b->tapText("Load More");
  EXPECT_TRUE(r.lastUrl().ends_with("&limit=10&token=tok")) << r.lastUrl();
  // The new reply has seven courses, 50 and then 1 to 6. Courses 1 to 5 are already on screen, so
  // only 50 and 6 are new; two are fewer than a page of five, and "Load More" goes.
  Json moved = courses(1, 6);
  moved.insert(moved.begin(), courses(50, 1)[0]);
  r.answer(reply(moved));
  EXPECT_TRUE(r.shows("Town6"));
  EXPECT_FALSE(r.shows("Load More")) << "two new rows";
  // Course 50 now comes first in the server's list. Opening id "1" from Town1 proves that a row
  // keeps its own course and does not look it up by position.
  r.b->tapText("Town1");
  r.b->frame();
  EXPECT_EQ(r.b->runtime().scenes().getVariable("courseData")["id"], "1");

  // Back from the form: fifteen after a second press; a failed press keeps everything.
  r.go(scene::kCourseBookingList);
  // The length reached by "Load More" survives the visit to the form.
  EXPECT_TRUE(r.lastUrl().ends_with("&limit=10&token=tok")) << r.lastUrl();
  // On a fresh entry all five rows are new, so "Load More" is offered although ten courses were
  // asked for and only five came.
  r.answer(reply(courses(1, 5)));
  r.b->tapText("Load More");
  r.answer({{"status", 0}, {"msg", "Busy"}});
  // A failed "Load More" stays silent, while the same kind of reply on the first load raises an
  // alert.
  EXPECT_TRUE(r.b->alerts().all().empty());
  EXPECT_TRUE(r.shows("Town5"));
  EXPECT_TRUE(r.shows("Load More"));
  r.go(scene::kCourseEditAdd);
  r.go(scene::kCourseBookingList);
  // The failed press still counted: 10 grew to 15 when it was made, and the next entry asks for
  // the new length.
  EXPECT_TRUE(r.lastUrl().ends_with("&limit=15&token=tok")) << r.lastUrl();

  // No new course: "Load More" goes, "Add Course" stands under the last row.
  r.answer(reply(courses(1, 5)));
  r.b->tapText("Load More");
  r.answer(reply(courses(1, 5)));
  EXPECT_FALSE(r.shows("Load More"));
  EXPECT_NEAR(r.addCourseGap(4), 10, 0.01) << "under the fifth row";

  // The list's back button forgets the length.
  r.b->tapImage("IMG/ToolsScene/back.png");
  r.b->frame();
  EXPECT_EQ(r.b.scene(), scene::kTraining);
  r.go(scene::kCourseBookingList);
  EXPECT_TRUE(r.lastUrl().ends_with("&limit=5&token=tok")) << r.lastUrl();
}

TEST(CourseBookingListScreen, FilterAppliesOnlyOnEntryFromTheFilterScreen) {
  Rig r;
  r.go(scene::kCourseBookingList);
  r.answer(reply(courses(1, 5)));
  r.b->tapImage("IMG/TPDirectoryScene/searchButton.png");
  r.b->frame();
  ASSERT_EQ(r.b.scene(), scene::kCourseInstructorsList);
  for (const char* t : {"ALL", "12", "Ingrid", "14", "Owen"}) EXPECT_TRUE(r.shows(t)) << t;

  r.b->tapText("Owen");
  r.b->frame();
  ASSERT_EQ(r.b.scene(), scene::kCourseBookingList);
  // The filter travels as insid at the end of the address; without a filter the parameter is left
  // out altogether.
  EXPECT_TRUE(r.lastUrl().ends_with("&token=tok&insid=14")) << r.lastUrl();
  r.answer(reply(courses(2, 5)));
  r.b->tapText("Load More");
  // Further pages must keep the filter, or rows of other instructors would be mixed in.
  EXPECT_TRUE(r.lastUrl().ends_with("&limit=10&token=tok&insid=14")) << r.lastUrl();
  r.answer(reply(courses(2, 5)));
  r.b->tapText("Town2");
  r.b->frame();
  ASSERT_EQ(r.b.scene(), scene::kCourseEditAdd);
  r.b->tapImage("IMG/ToolsScene/back.png");
  r.b->frame();
  ASSERT_EQ(r.b.scene(), scene::kCourseBookingList);
  // Entry from the form drops the filter but keeps the length of 10.
  EXPECT_TRUE(r.lastUrl().ends_with("&limit=10&token=tok")) << "unfiltered after the form: " << r.lastUrl();

  // "ALL" and the filter screen's back button both give the whole list.
  for (const char* way : {"ALL", "back"}) {
    // Each round answers the request that the last return to the list sent: first the one after
    // the form, then the one after "ALL".
    r.answer(reply(courses(1, 3)));
    r.b->tapImage("IMG/TPDirectoryScene/searchButton.png");
    r.b->frame();
    if (std::string(way) == "ALL")
      r.b->tapText("ALL");
    else
      r.b->tapImage("IMG/ToolsScene/back.png");
    r.b->frame();
    ASSERT_EQ(r.b.scene(), scene::kCourseBookingList) << way;
    EXPECT_TRUE(r.lastUrl().ends_with("&token=tok")) << way << ": " << r.lastUrl();
  }
}

TEST(CourseBookingListScreen, FilterScreenWithoutInstructorsShowsOnlyAll) {
  Rig r;
  r.go(scene::kCourseBookingList);
  r.answer({{"status", 1}, {"courses", courses(1, 2)}});
  EXPECT_TRUE(r.shows("12")) << "the id stands for a missing name";
  r.b->tapImage("IMG/TPDirectoryScene/searchButton.png");
  r.b->frame();
  // The count of one tile proves that no empty instructor rows are drawn beside "ALL".
  EXPECT_EQ(r.b->findImages("IMG/ToolsScene/smallBar.png").size(), 1u);
  EXPECT_TRUE(r.shows("ALL"));
}

// Every list that loads from the server says so in its area when no usable
// reply came, in the one wording; what does not need the reply stays.
TEST(ServerLists, SayWhenNoUsableReplyCame) {
  const char* lists[] = {scene::kNews,         scene::kArchive,          scene::kMemberArea,
                         scene::kGuidanceNotes, scene::kInstructorArea,   scene::kCourseBookingList,
                         scene::kMemberDirectoryList, scene::kTPDirectoryList, scene::kMemberSearchList,
                         scene::kTPSearchResult};
  // One failure brings no reply at all, the other a successful reply whose body is not JSON; both
  // must end in the same message.
  const HttpResponse failures[] = {headless::ScriptedHttp::networkError(),
                                             headless::ScriptedHttp::ok("<html>busy</html>")};
  for (const char* list : lists)
    for (const auto& failure : failures) {
      Rig r;
      r.go(list);
      // Stops here if the list sent nothing, since respondLast needs a waiting request.
      ASSERT_FALSE(r.b->http().pending().empty()) << list;
      EXPECT_FALSE(r.shows(webService::kUnexpectedError)) << list << ": not before the request has ended";
      r.b->http().respondLast(failure);
      r.b->advance(450);
      auto message = r.b->findText(webService::kUnexpectedError);
      ASSERT_TRUE(message) << list << " after " << (failure.isError ? "a network error" : "an undecodable reply");
      EXPECT_FALSE(r.overlayUp()) << list;
      // Below the header, inside the screen.
      Bounds mb = message->contentBounds();
      EXPECT_GE(mb.yMin, r.b->findImage("IMG/HomeScene/topbar.png")->contentBounds().yMax) << list;
      EXPECT_GE(mb.xMin, r.b.g().leftSide) << list;
      EXPECT_LE(mb.xMax, r.b.g().leftSide + r.b.g().totalWidth) << list;
      // The std::string makes this a comparison of the text and not of two pointers.
      if (std::string(list) == scene::kCourseBookingList) {
        ASSERT_TRUE(r.shows("Add Course"));
        // On this list the message stands below "Add Course", which must stay usable without the
        // reply.
        EXPECT_GT(mb.yMin, r.b->findImage("IMG/ToolsScene/emptyButton.png")->contentBounds().yMax);
        r.b->tapText("Add Course");
        r.b->frame();
        EXPECT_EQ(r.b.scene(), scene::kCourseEditAdd);
      }
    }
}
