// The saved-data store, its clean-up of old files, its atomic write and the
// two access gates.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app_fixture.hpp"
#include "small_stack.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/webService.hpp"

using namespace eng;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The app on a documents folder that outlives it, so a test can restart.
struct AppRun {
  // The host is made first because the app is built on its runtime. One frame is run after
  // start(), so a test begins with an app that is already running.
  explicit AppRun(const std::string& docs) {
    headless::HeadlessOptions o;
    o.device = testing_app::simulatorDevice();
    o.documentsDir = docs;
    h = std::make_unique<headless::Headless>(o);
    a = std::make_unique<app::App>(h->runtime());
    a->start();
    h->frame();
  }
  // The app goes before the host whose runtime it was given. Resetting the two here keeps that
  // order even if the members below are rearranged.
  ~AppRun() {
    a.reset();
    h.reset();
  }
  std::unique_ptr<headless::Headless> h;
  std::unique_ptr<app::App> a;
};

// Owns a fresh folder and deletes it with everything in it. Declare it before any AppRun that uses
// it: locals are destroyed in reverse order, so the app is closed before its folder disappears.
struct Docs {
  std::string dir = headless::makeTempDir("oskra-store");
  ~Docs() { fs::remove_all(dir); }
  std::string file() const { return dir + "/savedData.json"; }
  // The stream is a temporary, so the file is closed and its text handed to the system by the end
  // of the statement. An AppRun made on the next line can read it.
  void write(const std::string& text) const { std::ofstream(file(), std::ios::trunc) << text; }
  // A file that does not exist reads as an empty string, without an error. The test of the
  // numbered copies relies on this for copies not yet made.
  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string read() const { return readFile(file()); }
  // Parses without exceptions: bad text gives a discarded value, in which no key is found.
  Json json() const { return Json::parse(read(), nullptr, false); }
};

}  // namespace

TEST(SavedData, ReadOnceAndKeysNeverSet) {
  Docs d;
  d.write(R"({"MBSearchData":{"company":"Crane"}})");
  AppRun r(d.dir);
  // This first question also makes sure the table is in memory before the file is replaced below.
  EXPECT_TRUE(pindleLib::getSaveValue("TPSearchData").is_null());
  // The file is read at most once a run: a later change on disk is not seen.
  d.write(R"({"TPSearchData":{"company":"Other"}})");
  EXPECT_TRUE(pindleLib::getSaveValue("TPSearchData").is_null());
  EXPECT_EQ(pindleLib::getSaveValue("MBSearchData")["company"], "Crane");
}

TEST(SavedData, WritesAndRemovals) {
  Docs d;
  {
    AppRun r(d.dir);
    EXPECT_FALSE(fs::exists(d.file())) << "nothing is written before a write is asked for";
    // Without the third argument the value changes in memory only. The call returns the value now
    // held under the key.
    EXPECT_EQ(pindleLib::setSaveValue("MBSearchData", Json{{"company", "A"}}), Json({{"company", "A"}}));
    EXPECT_EQ(pindleLib::setSaveValue("userDetails", Json{{"username", "u"}, {"data", Json::object()}}, true)["username"],
              "u");
    // MBSearchData was set without asking for a write, yet it is in the file: a write stores the
    // whole table, not just the key it was called for.
    EXPECT_EQ(d.json()["MBSearchData"]["company"], "A");
    pindleLib::setSaveValue("TPSearchData", Json{{"company", "kept in memory only"}});
    // Null removes the key, and true carries the removal to the file at once.
    EXPECT_TRUE(pindleLib::setSaveValue("MBSearchData", nullptr, true).is_null());
    EXPECT_FALSE(d.json().contains("MBSearchData"));
    EXPECT_TRUE(d.json().contains("TPSearchData")) << "reached the file with the next write";
    // No write follows in this run, so the file keeps the previous value, which the restart below
    // must bring back.
    pindleLib::setSaveValue("TPSearchData", Json{{"company", "not written"}});
    EXPECT_EQ(pindleLib::getSaveValue("TPSearchData")["company"], "not written");

    struct stat st {};
    ASSERT_EQ(stat(d.file().c_str(), &st), 0);
    // The mask leaves the permission bits: read and write for the owner, nothing for group or
    // others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(std::distance(fs::directory_iterator(d.dir), fs::directory_iterator()), 1) << "no temporary file left";
  }
  // After a restart only what was written survives.
  AppRun r(d.dir);
  EXPECT_EQ(pindleLib::getSaveValue("TPSearchData")["company"], "kept in memory only");
  EXPECT_EQ(pindleLib::getSaveValue("userDetails")["username"], "u");
}

TEST(SavedData, SecretsOfAnEarlierInstallMoveToTheCredentialStore) {
  Docs d;
  d.write(R"({"userDetails":{"username":"instructor1","password":"Lift-2024",
               "data":{"password":"6e4e9abb86a718ca9de2cd85ec5c88c6","salt":"a1i7z9g9m8a1f3s3","access_ins":"1"}},
             "cyperToken":"Ab3xY","MBSearchData":{"company":"C"}})");
  AppRun r(d.dir);
  r.a->globals().settings.serverBase = "https://srv.example";
  EXPECT_EQ(pindleLib::getSavedPassword(), "Lift-2024");
  EXPECT_EQ(pindleLib::getSavedToken(), "Ab3xY");
  EXPECT_TRUE(r.h->credentials().entries.count("cyperToken"));

  // The raw text is searched rather than the parsed table, so a secret left under any key would be
  // found.
  std::string text = d.read();
  EXPECT_EQ(text.find("Lift-2024"), std::string::npos);
  EXPECT_EQ(text.find("Ab3xY"), std::string::npos);
  EXPECT_EQ(text.find("6ecb94e3"), std::string::npos);
  // Only the secrets may go. The salt and access_ins of the same record have to survive, as the
  // instructor gate below still reads the record.
  Json j = d.json();
  EXPECT_FALSE(j.contains("cyperToken"));
  EXPECT_EQ(j["userDetails"]["data"]["salt"], "a1i7z9g9m8a1f3s3");
  EXPECT_EQ(j["MBSearchData"]["company"], "C");
  EXPECT_TRUE(pindleLib::hasInstructorAccess());

  // The next course request still sends the moved token.
  webService::retrieveCourseList(false, nullptr);
  EXPECT_NE(r.h->http().sent().back().req.url.find("&token=Ab3xY"), std::string::npos);
}

TEST(SavedData, AnUndecodableFileIsSetAsideAndTheAppStartsClean) {
  // Nested far deeper than any stack can recurse through.
  std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
  // The three closing braces match the three opened before the nested part, so the text is well
  // formed and its depth alone is the reason to refuse it.
  std::string deepMember = R"({"userDetails":{"username":"u","data":{"x":)" + deep + "}}}";
  for (const std::string& content : {std::string("{not json"), std::string("[1,2,3]"), std::string("\"text\""),
                                     std::string(), deep, deepMember}) {
    Docs d;
    d.write(content);
    // The stack has 1,048,576 bytes for 1,000,000 levels, about one byte a level, so a single
    // recursive call per level would overflow it. The app is made and destroyed inside the body,
    // which puts its clean-up under the same limit.
    testing_app::onSmallStack([&] {
      AppRun r(d.dir);
      EXPECT_TRUE(pindleLib::getSaveValue("userDetails").is_null()) << content.substr(0, 40);
      EXPECT_FALSE(fs::exists(d.file()));
      EXPECT_EQ(Docs::readFile(d.dir + "/savedData.json.unreadable.1"), content) << "renamed, not deleted";
      auto& lines = r.h->console();
      EXPECT_NE(std::find(lines.begin(), lines.end(),
                          "savedData.json could not be read; it was set aside as savedData.json.unreadable.1"),
                lines.end());
      pindleLib::setSaveValue("userDetails", Json{{"username", "u"}}, true);
      // Exact equality shows that the new file starts from an empty table, with nothing carried
      // over from the bad one.
      EXPECT_EQ(d.json(), Json({{"userDetails", {{"username", "u"}}}}));
    });
  }
}

// Each bad start keeps the copies set aside before it (the newest three) and
// says so once in the window, however often the table is read.
TEST(SavedData, UnreadableStartsKeepEarlierCopiesAndTellTheUserOnceEach) {
  Docs d;
  auto copy = [&](int n) { return d.dir + "/savedData.json.unreadable." + std::to_string(n); };
  // Four starts are one more than the copies kept, so the last one has to drop a copy.
  for (int start = 1; start <= 4; ++start) {
    const std::string bad = "{bad " + std::to_string(start);
    d.write(bad);
    AppRun r(d.dir);
    EXPECT_TRUE(pindleLib::getSaveValue("userDetails").is_null());
    EXPECT_EQ(pindleLib::savedUserName(), "");
    pindleLib::setSaveValue("MBSearchData", Json{{"company", "C"}}, true);
    EXPECT_FALSE(pindleLib::hasMemberAccess());
    r.h->frame();
    auto& alerts = r.h->alerts().all();
    ASSERT_EQ(alerts.size(), 1u) << "start " << start;
    EXPECT_EQ(alerts[0].title, "Saved Data");
    EXPECT_EQ(alerts[0].message,
              "The app's saved data could not be read and was set aside, so the app starts without it. If you were "
              "logged in, please enter your login again in Settings.");
    EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"Ok"});
    // Copy 1 is the newest. At start 4 the copies hold "{bad 4", "{bad 3" and "{bad 2", and "{bad
    // 1" is gone. At start 2 copy 3 does not exist yet and reads as empty.
    for (int n = 1; n <= 3; ++n)
      EXPECT_EQ(Docs::readFile(copy(n)), n <= start ? "{bad " + std::to_string(start + 1 - n) : "")
          << "start " << start << ", copy " << n;
    EXPECT_FALSE(fs::exists(copy(4))) << "the oldest dropped";
    d.write("{bad");  // read once a run: not seen
    EXPECT_EQ(pindleLib::getSaveValue("MBSearchData")["company"], "C");
    EXPECT_EQ(r.h->alerts().all().size(), 1u);
  }
  d.write(R"({"MBSearchData":{"company":"C"}})");
  AppRun good(d.dir);
  EXPECT_EQ(pindleLib::getSaveValue("MBSearchData")["company"], "C");
  EXPECT_TRUE(good.h->alerts().all().empty()) << "a readable file says nothing";
  EXPECT_EQ(Docs::readFile(copy(1)), "{bad 4") << "and moves no copy";
}

TEST(SavedData, ALoginRecordNestedTooDeepIsNeverSaved) {
  Docs d;
  testing_app::onSmallStack([&] {
    AppRun r(d.dir);
    std::string member = std::string(1000000, '[') + std::string(1000000, ']');
    webService::initiateLogin("deep", "password");
    r.h->http().respondLast(headless::ScriptedHttp::ok(R"({"status":1,"hash":"abcdefghijklmnopqrstuvwxyz"})"));
    // respondLast answers the latest request, so this frame must handle the hash reply and let the
    // login send its second request before the next answer is given.
    r.h->frame();
    r.h->http().respondLast(headless::ScriptedHttp::ok(
        R"({"data":{"password":"5f4dcc3b5aa765d61d8327deb882cf99","deep":)" + member + "}}"));
    r.h->frame();
    // The refused reply must also end the login, not leave it waiting.
    EXPECT_FALSE(webService::loginInProgress());
    EXPECT_TRUE(pindleLib::getSaveValue("userDetails").is_null());
  });
  // The next start reads the file as it was.
  AppRun again(d.dir);
  EXPECT_TRUE(again.h->console().end() ==
              std::find_if(again.h->console().begin(), again.h->console().end(),
                           [](const std::string& l) { return l.find("could not be read") != std::string::npos; }));
}

TEST(SavedData, TemporaryFilesOfInterruptedSavesGoAtTheNextStart) {
  Docs d;
  d.write(R"({"MBSearchData":{"company":"Crane"}})");
  // Both have exactly six characters after "savedData.json.", the form of a mkstemp name.
  const std::vector<std::string> stale = {"savedData.json.a1B2c3", "savedData.json.XXXXXX"};
  // Not of the save's own pattern: another program's, or ours set aside.
  const std::vector<std::string> others = {"savedData.json.unreadable", "savedData.json.abc", "other.json.a1B2c3",
                                           "savedData.json.a1B2c3.bak"};
  for (auto& n : stale) std::ofstream(d.dir + "/" + n) << "{\"userDetails\":{}}";
  for (auto& n : others) std::ofstream(d.dir + "/" + n) << "keep";
  // Its suffix has six characters too, so the name alone would match.
  fs::create_directory(d.dir + "/savedData.json.d1r000");  // not a file
  AppRun r(d.dir);
  for (auto& n : stale) EXPECT_FALSE(fs::exists(d.dir + "/" + n)) << n;
  for (auto& n : others) EXPECT_TRUE(fs::exists(d.dir + "/" + n)) << n;
  EXPECT_TRUE(fs::is_directory(d.dir + "/savedData.json.d1r000"));
  EXPECT_EQ(pindleLib::getSaveValue("MBSearchData")["company"], "Crane");
}

TEST(SavedData, AWriteThatFailsHalfwayLeavesTheOldFileIntact) {
  Docs d;
  AppRun r(d.dir);
  pindleLib::setSaveValue("userDetails", Json{{"username", "first"}, {"data", {{"name", std::string(4000, 'x')}}}},
                          true);
  std::string before = d.read();
  int calls = 0;
  // Takes the place of write() and reports like it. The first call stores half and returns that
  // count, so the save has to call again for the rest, and that call fails.
  pindleLib::testing::setWriteHook([&](int fd, const char* p, std::size_t n) -> long {
    if (++calls > 1) return -1;  // the disk fills up after the first piece
    return static_cast<long>(::write(fd, p, n / 2));
  });
  pindleLib::setSaveValue("userDetails", Json{{"username", "second"}, {"data", {{"name", std::string(4000, 'y')}}}},
                          true);
  // The hook refers to the local counter, so it must be removed before the test ends, and before
  // the write below that has to succeed.
  pindleLib::testing::setWriteHook(nullptr);
  EXPECT_GE(calls, 2);
  EXPECT_EQ(d.read(), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(d.dir), fs::directory_iterator()), 1) << "no temporary file left";
  // Memory keeps the new value, and the next write that works stores it.
  EXPECT_EQ(pindleLib::getSaveValue("userDetails")["username"], "second");
  pindleLib::setSaveValue("MBSearchData", Json::object(), true);
  EXPECT_EQ(d.json()["userDetails"]["username"], "second");
}

TEST(AccessGates, MemberAndInstructor) {
  testing_app::Booted b;
  auto withData = [](const Json& data) {
    pindleLib::setSaveValue("userDetails", Json{{"username", "u"}, {"data", data}});
  };
  EXPECT_FALSE(pindleLib::hasMemberAccess()) << "no saved user";
  EXPECT_FALSE(pindleLib::hasInstructorAccess()) << "no saved user";

  // Member access needs a number above zero, also as text; true is no number. Instructor access
  // needs access_ins equal to 1, also as text with spaces around it. cl_user counts only where
  // access_ins is absent or null: an access_ins of 0 refuses even with cl_user 1.
  struct Case {
    Json data;
    bool member, instructor;
  } cases[] = {
      {{{"access_mem", 0.5}}, true, false},
      {{{"access_mem", "0.5"}}, true, false},
      {{{"access_mem", 0}}, false, false},
      {{{"access_mem", -1}}, false, false},
      {{{"access_mem", "abc"}}, false, false},
      {{{"access_mem", true}}, false, false},
      {Json::object(), false, false},
      {{{"access_ins", 1}}, false, true},
      {{{"access_ins", "1"}}, false, true},
      {{{"access_ins", " 1 "}}, false, true},
      {{{"access_ins", 2}}, false, false},
      {{{"access_ins", "1x"}}, false, false},
      {{{"cl_user", "1"}}, false, true},
      {{{"cl_user", 1}, {"access_ins", nullptr}}, false, true},
      {{{"access_ins", 0}, {"cl_user", 1}}, false, false},
      {{{"access_ins", "0"}, {"cl_user", "1"}, {"access_mem", 1}}, true, false},
  };
  // Both gates are asked about each record, so a field meant for one must not open the other.
  for (auto& c : cases) {
    withData(c.data);
    EXPECT_EQ(pindleLib::hasMemberAccess(), c.member) << c.data.dump();
    EXPECT_EQ(pindleLib::hasInstructorAccess(), c.instructor) << c.data.dump();
  }
  // A record whose data is not an object counts as one without fields.
  pindleLib::setSaveValue("userDetails", Json{{"username", "u"}, {"data", "broken"}});
  EXPECT_FALSE(pindleLib::hasMemberAccess());
}
