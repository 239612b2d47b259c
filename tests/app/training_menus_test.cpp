// The training menus and the course-role menus on the headless backend: what
// every tile sets and shows, the instructor gate, the headers and the back
// rules.
#include <gtest/gtest.h>

#include "app_fixture.hpp"
#include "engine/core/scene.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"

using testing_app::Booted;
using Json = nlohmann::json;
namespace scene = app::scene;

namespace {

// Runs the training screens in a booted headless app: a test opens a scene, taps a tile or presses
// back, then reads the result from the scene manager, the stage and the page id. Tables hold the
// cases, and each pass of a loop builds a new Menus, since a tap leaves the screen under test. The
// page id is shared state, so tests overwrite it just before the step they judge; otherwise a mark
// set by an earlier scene would pass for a new one.
struct Menus {
  Booted b;
  eng::SceneManager& scenes() { return b->runtime().scenes(); }
  void go(const char* name) { b.go(name); }
  // The assertion ends only this helper when the tile is missing, so the calling test runs on and
  // later checks may fail as a result. The frame after the tap gives the app a turn before the
  // caller looks.
  void tap(const std::string& title) {
    ASSERT_TRUE(testing_app::tapInList(*b, title)) << title;
    b->frame();
  }
  void back() { b.pressBack(); }
  // A value that is not a string comes back as its JSON text in brackets: null reads "(null)" and
  // the number 315 reads "(315)". A wrong type therefore can't equal the plain "315" a test
  // expects.
  std::string var(const char* key) {
    Json v = scenes().getVariable(key);
    return v.is_string() ? v.get<std::string>() : "(" + v.dump() + ")";
  }
  // A screen without a header gives an empty title, so a comparison fails instead of reading
  // through null.
  std::string title() {
    auto t = b.headerTitle();
    return t ? t->text() : "";
  }
  // Looks only at direct children of the stage, so a popup placed deeper in the tree would count
  // as closed.
  bool popupOpen() {
    for (auto& k : b->runtime().stage().children())
      if (k->debugName == "loginPopup") return true;
    return false;
  }
  // The scene is shown, or is asked for while its screen is still to come.
  bool shows(const std::string& name) {
    // A registered scene must really be showing. For an unregistered name the console message is
    // the proof that the tap asked for it, so the check becomes stricter by itself once the scene
    // is registered.
    if (eng::SceneRegistry::instance().find(name)) return b.scene() == name;
    return b->consoleHas("scene not found: " + name);
  }
  // Access fields belong inside "data", beside the user name; the gate test below builds its
  // records in the same shape.
  void signIn(const Json& data) { pindleLib::setSaveValue("userDetails", Json{{"username", "u"}, {"data", data}}); }
};

TEST(TrainingMenu, EveryTileMarksTheTabAndShowsItsScreen) {
  struct Case {
    const char* title;
    const char* scene;
    const char* article;  // the identifier an article tile hands over
  } cases[] = {
      {"TP Directory", scene::kTPDirectoryList, nullptr},
      {"Training Courses", scene::kTrainingCourse, nullptr},
      {"Instructor Area", scene::kInstructorArea, nullptr},
      {"Build UK Recognition", scene::kCourseArticle, "315"},
      {"CSCS Approval", scene::kCourseArticle, "334"},
      {"OSKRA Quiz", scene::kQuizIntro, nullptr},
      {"Course Registration", scene::kCourseBookingList, nullptr},
  };
  for (const auto& c : cases) {
    Menus m;
    // Instructor Area and Course Registration open only for an instructor, so the whole table runs
    // signed in.
    m.signIn({{"access_ins", "1"}});
    m.go(scene::kTraining);
    EXPECT_EQ(m.title(), "Training");
    EXPECT_EQ(app::currentPageId(), "training") << "lit on every visit";
    // Opening the menu has already set "training". Without this reset the check after the tap
    // would pass even if the tile marked nothing.
    app::currentPageId() = "home";
    m.tap(c.title);
    EXPECT_TRUE(m.shows(c.scene)) << c.title << " showed " << m.b.scene();
    EXPECT_EQ(app::currentPageId(), "training") << c.title;
    if (c.article) {
      EXPECT_EQ(m.var("trainingCourseTitle"), c.title);
      EXPECT_EQ(m.var("trainingCourseID"), c.article);
    }
  }
}

// When access_ins is present it decides alone, and just 1 passes: 0 fails although cl_user is 1,
// and 2 fails too. cl_user counts when access_ins is absent. The text "1" and the number 1 are
// both accepted.
TEST(TrainingMenu, InstructorTilesAreGatedOnEveryTap) {
  struct Case {
    const char* what;
    Json user;  // null: nobody signed in
    bool passes;
  } cases[] = {
      {"nobody", nullptr, false},
      {"access_ins 0 wins over cl_user 1", {{"username", "u"}, {"data", {{"access_ins", 0}, {"cl_user", 1}}}}, false},
      {"cl_user \"1\" without access_ins", {{"username", "u"}, {"data", {{"cl_user", "1"}}}}, true},
      {"access_ins 2", {{"username", "u"}, {"data", {{"access_ins", 2}}}}, false},
  };
  const std::pair<const char*, const char*> tiles[] = {{"Instructor Area", scene::kInstructorArea},
                                                       {"Course Registration", scene::kCourseBookingList}};
  for (const auto& c : cases)
    for (const auto& [tile, target] : tiles) {
      Menus m;
      pindleLib::setSaveValue("userDetails", c.user);
      m.go(scene::kTraining);
      m.tap(tile);
      // A refused tap leaves the menu in place with the popup over it, while a passed tap changes
      // the scene without a popup.
      EXPECT_EQ(m.b.scene(), c.passes ? target : scene::kTraining) << c.what << " / " << tile;
      EXPECT_EQ(m.popupOpen(), !c.passes) << c.what << " / " << tile;
      EXPECT_EQ(app::currentPageId(), "training") << c.what << " / " << tile;
      if (c.passes) continue;
      EXPECT_TRUE(m.b.g().webViewInvisible) << "the instructor popup is up";
      // A login closes the popup and opens nothing; the next tap does.
      for (auto& k : m.b->runtime().stage().children())
        if (k->debugName == "loginPopup") k->removeSelf();
      // The same running menu is tapped again after the sign-in, which shows that the gate reads
      // the saved user at the tap and not when the menu was built.
      m.signIn({{"access_ins", 1}});
      m.tap(tile);
      EXPECT_EQ(m.b.scene(), target) << c.what << " / " << tile;
    }
}

TEST(CourseRoleMenus, EachRoleOpensItsMenuAndEveryRowItsArticle) {
  struct Role {
    const char* title;
    const char* menu;
    std::vector<std::pair<const char*, const char*>> rows;  // title, article (null: the form)
  };
  const Role roles[] = {
      {"Operator", scene::kTrainingOperator,
       {{"10 Reasons to Choose OSKRA Training", "150"}, {"Operator Training", "11"}, {"Course Modules", "12"},
        {"Training Categories", "13"}, {"HSE Commendation", "10"}}},
      {"Slinger / Signaller", scene::kTrainingSlinger,
       {{"Slinger / Signaller Training", "15"}, {"Course Modules", "16"}, {"How To Become Accredited", "18"}}},
      {"Crane Supervisor", scene::kTrainingCrane, {{"Crane Supervisor Training", "172"}, {"Course Dates", "295"}}},
      {"Appointed Person", scene::kTrainingAppointed,
       {{"Appointed Person Training", "112"}, {"Course Costs", "117"}, {"Course Dates", "151"},
        {"How to Apply", "113"}, {"Foundation Course", "115"}}},
      {"Thorough Examiner", scene::kTrainingExam, {{"Thorough Exam. Training", "44"}, {"Course Dates", "294"}}},
      {"Instructor", scene::kTrainingInstructor,
       {{"Instructor Accreditation", "17"}, {"Instructor Courses", "20"}, {"Instructional Techniques", "19"},
        {"Accreditation Costs", "21"}, {"Application Form PDF", nullptr}, {"Course Dates", "36"}}},
      {"Manager - PUWER 9.2", scene::kTrainingManager, {{"Courses for Managers", "168"}, {"Course Dates", "296"}}},
  };
  for (const auto& role : roles) {
    // Each row starts from the course menu again, so the road through trainingFirstTitle to the
    // role's header is checked for every article too.
    for (const auto& [row, article] : role.rows) {
      Menus m;
      // The form's address starts with this base, so it is set before the tap that opens the form.
      m.b.g().settings.siteBase = "https://site.example";
      m.go(scene::kTrainingCourse);
      EXPECT_EQ(m.title(), "Training Courses");
      m.tap(role.title);
      ASSERT_EQ(m.b.scene(), role.menu) << role.title;
      EXPECT_EQ(m.var("trainingFirstTitle"), role.title);
      EXPECT_EQ(m.title(), role.title);
      EXPECT_EQ(app::currentPageId(), "training");
      // No description under the titles, no home or settings button.
      EXPECT_FALSE(m.b->findImage("IMG/HomeScene/settingButton.png"));
      EXPECT_FALSE(m.b->findImage("IMG/HomeScene/homeButton.png"));
      // One arrow per row, the form row included: Operator has five rows and must show five
      // arrows, Instructor six.
      EXPECT_EQ(m.b->findImages("IMG/HomeScene/arrow.png").size(), role.rows.size());
      app::currentPageId() = "home";
      m.tap(row);
      EXPECT_EQ(app::currentPageId(), "training") << row;
      if (!article) {
        EXPECT_EQ(m.b.scene(), role.menu) << "the form opens in the system; the menu stays";
        // Comparing the whole list also proves that the form was opened exactly once.
        EXPECT_EQ(m.b->system().openedUrls,
                  std::vector<std::string>{"https://site.example/images/stories/forms/Application_for_Accreditation.pdf"});
        continue;
      }
      EXPECT_EQ(m.b.scene(), scene::kCourseArticle) << role.title << " / " << row;
      EXPECT_EQ(m.var("trainingCourseTitle"), row);
      EXPECT_EQ(m.var("trainingCourseID"), article) << role.title << " / " << row;
    }
  }
}

// Opened directly, a role menu has no title handed over by the course menu and falls back to the
// singular "Training Course".
TEST(CourseRoleMenus, IconsAndHeaderWithoutARole) {
  Menus m;
  m.go(scene::kTrainingExam);
  EXPECT_EQ(m.title(), "Training Course");
  EXPECT_EQ(m.b->findImages("IMG/Icons/oskra.jpg").size(), 2u);
  m.go(scene::kTrainingOperator);
  // Four plain icons and one HSE picture make up the five Operator rows.
  EXPECT_EQ(m.b->findImages("IMG/Icons/oskra.jpg").size(), 4u);
  EXPECT_TRUE(m.b->findImage("IMG/TrainingScene/courses-hse.jpg"));
  // The examiner's titles wrap wider than the others'.
  m.go(scene::kTrainingExam);
  // The same row title wraps at 300 here and at 280 in the crane menu.
  EXPECT_EQ(m.b->findText("Course Dates")->wrapWidth, 2 * 150);
  m.go(scene::kTrainingCrane);
  EXPECT_EQ(m.b->findText("Course Dates")->wrapWidth, 2 * 140);
}

// Back depends on the scene shown before the menu. The course menu and the Operator menu return to
// an outside page such as the FAQs and leave the page id alone. The Slinger, Manager and
// Instructor rows go up to the course menu wherever they came from, and mark the tab.
TEST(TrainingMenus, BackRules) {
  struct Case {
    const char* menu;
    const char* from;
    const char* to;
    bool marksTraining;
  } cases[] = {
      {scene::kTrainingCourse, scene::kTraining, scene::kTraining, true},
      {scene::kTrainingCourse, scene::kTrainingSlinger, scene::kTraining, true},
      {scene::kTrainingCourse, scene::kCourseArticle, scene::kTraining, true},
      {scene::kTrainingCourse, scene::kFaqs, scene::kFaqs, false},
      {scene::kTrainingOperator, scene::kTrainingCourse, scene::kTrainingCourse, true},
      {scene::kTrainingOperator, scene::kCourseArticle, scene::kTrainingCourse, true},
      {scene::kTrainingOperator, scene::kFaqs, scene::kFaqs, false},
      {scene::kTrainingSlinger, scene::kFaqs, scene::kTrainingCourse, true},
      {scene::kTrainingManager, scene::kCourseArticle, scene::kTrainingCourse, true},
      {scene::kTrainingInstructor, scene::kHome, scene::kTrainingCourse, true},
  };
  for (const auto& c : cases) {
    Menus m;
    m.go(c.from);
    m.go(c.menu);
    // Set after both scenes are open, because showing them may mark a page. "contact" must then
    // survive where the back marks nothing.
    app::currentPageId() = "contact";
    m.back();
    EXPECT_EQ(m.b.scene(), c.to) << c.menu << " from " << c.from;
    EXPECT_EQ(app::currentPageId(), c.marksTraining ? "training" : "contact") << c.menu << " from " << c.from;
  }
}

}  // namespace
