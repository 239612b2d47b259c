// The stand-in server's document lists and course bookings, asked the way
// the app asks: the document lists by access level, and the course calls
// through the app's own client over loopback, with the identity keys it sends.
#include <gtest/gtest.h>

#include "app_fixture.hpp"
#include "loopback_http.hpp"
#include "engine/core/picker.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/sceneChange.hpp"
#include "shell/sceneNames.hpp"
#include "standin.hpp"
#include "shell/webService.hpp"

using Json = nlohmann::json;
using testing_app::Booted;
namespace ws = webService;

namespace {

standin::Options options() { return {.fixturesDir = STANDIN_FIXTURES, .checkConstant = app::Settings{}.checkConstant}; }

std::vector<std::string> titles(const Json& reply) {
  std::vector<std::string> out;
  for (auto& d : reply["data"]) out.push_back(d["title"]);
  return out;
}

}  // namespace

TEST(StandinBookings, DocumentListsByAccessLevel) {
  standin::Content c(options());
  auto ask = [&](const std::string& type, const std::string& access, const std::string& limit = "") {
    standin::Params p{{"type", type}, {"access", access}};
    if (!limit.empty()) p.insert({"limit", limit});
    return c.reply(p, "http://127.0.0.1");
  };
  struct Case {
    std::string type, access;
    size_t count;
  } cases[] = {
      {"gdocs", "0", 0},    {"gdocs", "0.5", 2},  {"gdocs", "1", 3},     {"mem-area", "0", 0},
      {"mem-area", "0.5", 3}, {"mem-area", "1", 5}, {"ins-area", "0", 0}, {"ins-area", "0.5", 0},
      {"ins-area", "1", 3}, {"ins-area", "2", 0},  {"gdocs", "x", 0},
  };
  for (auto& k : cases) {
    Json r = ask(k.type, k.access);
    EXPECT_EQ(r["data"].size(), k.count) << k.type << " " << k.access;
    EXPECT_EQ(r["status"], k.count ? 1 : 0) << k.type << " " << k.access;
  }
  EXPECT_EQ(titles(ask("mem-area", "1", "2")),
            (std::vector<std::string>{"Member Handbook 2024", "Thorough Examination Report Template"}));
  Json all = ask("mem-area", "1");
  for (auto& d : all["data"]) EXPECT_EQ(d.size(), 2u) << "only title and url: " << d.dump();
}

namespace {

// The app on the headless backend, talking to one stand-in server over loopback.
struct Rig {
  standin::Server server{options()};
  Booted b;
  testing_app::LoopbackHttp http{b->runtime()};
  Rig() {
    server.start(0);
    b->services().http = &http;
    b.g().settings.serverBase = server.baseUrl();
  }
  void logIn(const std::string& user, const Json& data) {
    pindleLib::setSaveValue("userDetails", Json{{"username", user}, {"data", data}});
    pindleLib::setSavedToken("tokenFromTheHash");
  }
  // Runs one course call and returns its whole reply.
  Json call(const std::function<void(ws::ReplyCallback)>& send) {
    Json got;
    send([&](const Json& r) { got = r; });
    for (int i = 0; i < 5 && got.is_null(); ++i) b->frame();
    return got;
  }
  Json list(const Json& insid = false, const Json& limit = nullptr) {
    return call([&](ws::ReplyCallback cb) { ws::retrieveCourseList(insid, cb, limit); });
  }
};

std::vector<std::string> ids(const Json& reply) {
  std::vector<std::string> out;
  for (auto& c : reply["courses"]) out.push_back(c["id"]);
  return out;
}

const Json kProvider = {{"access_mem", 0.5}, {"cl_user", "1"}};
const Json kInstructor = {{"access_ins", "1"}, {"salt", "a1b2c3d4e5f6g7h8"}, {"ins_id", "12"}};

}  // namespace

TEST(StandinBookings, CourseListPerProviderAndInstructorFilter) {
  Rig r;
  r.logIn("provider1", kProvider);
  Json all = r.list();
  EXPECT_EQ(all["status"], 1);
  EXPECT_EQ(ids(all), (std::vector<std::string>{"9001", "9002", "9003", "9004", "9005"}));
  EXPECT_EQ(all["instructors"].size(), 3u);
  EXPECT_EQ(all["cl_user"]["comp_name"], "Parker Training Services");
  EXPECT_EQ(ids(r.list(false, 100)).size(), 8u);
  EXPECT_EQ(ids(r.list("14", 2)), (std::vector<std::string>{"9002", "9005"}));
  EXPECT_TRUE(ids(r.list("99")).empty());

  // An instructor sees only the provider's courses that are its own.
  r.logIn("instructor1", kInstructor);
  Json own = r.list(false, 100);
  EXPECT_EQ(ids(own), (std::vector<std::string>{"9001", "9004", "9008"}));
  EXPECT_EQ(own["instructors"], Json::parse(R"([{"ins_id": "12", "ins_name": "Ingrid Instructor"}])"));
  EXPECT_TRUE(ids(r.list("14")).empty());
}

TEST(StandinBookings, IdentityKeysAreChecked) {
  Rig r;
  r.logIn("provider1", kProvider);
  pindleLib::setSavedToken(std::nullopt);
  EXPECT_EQ(r.list()["status"], 0) << "no token";
  r.logIn("nobody", kProvider);
  EXPECT_EQ(r.list()["msg"], "Please log in again.");
  r.logIn("member1", {{"access_mem", 1}});
  EXPECT_EQ(r.list()["msg"], "No courses found for this account.");
  // A salted account's save signs with its salt; the constant does not do.
  r.logIn("instructor1", {{"access_ins", "1"}, {"salt", "wrong-salt-000"}});
  EXPECT_EQ(r.call([](ws::ReplyCallback cb) { ws::cancelCourse("9001", cb); })["msg"], "Invalid request.");
  r.b.g().settings.checkConstant = "0000000000";
  r.logIn("provider1", kProvider);
  EXPECT_EQ(r.list()["msg"], "Invalid request.");
}

TEST(StandinBookings, SaveAndCancelChangeTheProvidersBookingsInMemory) {
  Rig r;
  r.logIn("instructor1", kInstructor);
  ws::CourseSaveRequest add{.ct = "1", .in = "12", .pl = "2", .lc = "Acme & Sons", .l3 = "Leeds",
                            .d1 = "2025-03-04", .t1 = "08:30", .t2 = "16:00", .d2 = "2025-03-05"};
  Json saved = r.call([&](ws::ReplyCallback cb) { ws::saveCourse(add, cb); });
  ASSERT_EQ(saved["status"], 1) << saved.dump();
  Json own = r.list(false, 100);
  ASSERT_EQ(own["courses"].size(), 4u);
  Json fresh = own["courses"][0];
  EXPECT_EQ(fresh["loc_company"], "Acme & Sons");
  EXPECT_EQ(fresh["day1_start_time"], "08:30:00");
  EXPECT_EQ(fresh["completed"], "0");

  // An instructor books for itself only, and cannot touch another's course.
  ws::CourseSaveRequest forOther = add;
  forOther.in = "14";
  EXPECT_EQ(r.call([&](ws::ReplyCallback cb) { ws::saveCourse(forOther, cb); })["msg"], "Please choose an instructor.");
  EXPECT_EQ(r.call([](ws::ReplyCallback cb) { ws::cancelCourse("9002", cb); })["msg"], "Course not found.");

  // The provider sees the instructor's new course and cancels it.
  r.logIn("provider1", kProvider);
  EXPECT_EQ(ids(r.list())[0], fresh["id"]);
  EXPECT_EQ(r.call([](ws::ReplyCallback cb) { ws::cancelCourse("9004", cb); })["status"], 0) << "has run";
  EXPECT_EQ(r.call([&](ws::ReplyCallback cb) { ws::cancelCourse(fresh["id"], cb); })["status"], 1);
  EXPECT_EQ(ids(r.list(false, 100)).size(), 8u);
}

namespace {

// The booking list and the course form driven by touch, against the stand-in.
struct Screens : Rig {
  Screens() {
    logIn("instructor1", {{"name", "Ingrid Instructor"}, {"access_ins", "1"}, {"cl_user", "0"},
                          {"salt", "a1b2c3d4e5f6g7h8"}, {"ins_id", "12"}});
  }
  // Frames until the replies have been handled and the overlays have faded.
  void settle() { b->advance(600); }
  // The row texts of the booking list: town and company.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (auto& t : b->findTexts(" ("))
      if (t->text().ends_with(")")) out.push_back(t->text());
    return out;
  }
  std::shared_ptr<eng::TextField> field(size_t i) {
    std::vector<std::shared_ptr<eng::TextField>> all;
    b->walk([&](const eng::ObjectPtr& o) {
      if (o->kind() == eng::Kind::TextField) all.push_back(std::static_pointer_cast<eng::TextField>(o));
    }, false);
    return all.at(i);
  }
  void scrollForm(double y) {
    b->walk([&](const eng::ObjectPtr& o) {
      if (o->kind() == eng::Kind::ScrollView) {
        auto& sv = static_cast<eng::ScrollView&>(*o);
        sv.setContentY(std::max(y, sv.minContentY()));
      }
    }, false);
    b->frame();
  }
  // Scrolls to the form's end and presses a button there.
  void press(const std::string& button) {
    scrollForm(-1e6);
    ASSERT_TRUE(b->tapText(button)) << button;
    b->frame();
  }
  std::string lastAlert() { return b->alerts().last() ? b->alerts().last()->message : ""; }
};

constexpr size_t kCompany = 0, kTown = 3;

}  // namespace

TEST(StandinBookings, TheFormsSaveAndCancelChangeTheListShown) {
  Screens s;
  app::gotoScene(app::scene::kCourseBookingList);
  s.settle();
  const std::vector<std::string> before = s.rows();
  ASSERT_EQ(before.size(), 3u) << "instructor1's own courses";

  // A new course: its type picked from the wheel, two fields typed, saved.
  ASSERT_TRUE(s.b->tapText("Add Course"));
  s.b->frame();
  ASSERT_EQ(s.b.scene(), app::scene::kCourseEditAdd);
  s.b->walk([&](const eng::ObjectPtr& o) {
    if (o->debugName == "courseBox1") s.b->tapObject(o);
  }, false);
  s.b->frame();
  std::shared_ptr<eng::PickerWheel> wheel;
  s.b->walk([&](const eng::ObjectPtr& o) {
    if (o->kind() == eng::Kind::Picker) wheel = std::static_pointer_cast<eng::PickerWheel>(o);
  }, false);
  ASSERT_TRUE(wheel);
  wheel->selectRow(3);  // Appointed Person
  s.b->frame();
  s.b->type(s.field(kCompany), "Acme & Sons");
  s.b->type(s.field(kTown), "Leeds");
  s.press("Save");
  s.settle();
  EXPECT_EQ(s.lastAlert(), "The course has been saved.");
  ASSERT_EQ(s.b.scene(), app::scene::kCourseBookingList);
  std::vector<std::string> added = s.rows();
  ASSERT_EQ(added.size(), 4u);
  EXPECT_EQ(added[0], "Leeds (Acme & Sons)");

  // The same course opened again, its town changed: the list shows the change in its place.
  ASSERT_TRUE(s.b->tapText("Leeds (Acme & Sons)"));
  s.b->frame();
  EXPECT_EQ(s.field(kTown)->text(), "Leeds");
  s.b->type(s.field(kTown), "York");
  s.press("Save");
  s.settle();
  std::vector<std::string> edited = s.rows();
  ASSERT_EQ(edited.size(), 4u);
  EXPECT_EQ(edited[0], "York (Acme & Sons)");

  // Cancelled with "Yes": the course leaves the list.
  ASSERT_TRUE(s.b->tapText("York (Acme & Sons)"));
  s.b->frame();
  s.press("Cancel");
  ASSERT_TRUE(s.b->alerts().last());
  ASSERT_EQ(s.b->alerts().last()->title, "Cancel Course");
  s.b->alerts().press(1);
  s.settle();
  EXPECT_EQ(s.lastAlert(), "The course has been cancelled.");
  EXPECT_EQ(s.b.scene(), app::scene::kCourseBookingList);
  EXPECT_EQ(s.rows(), before);
}
