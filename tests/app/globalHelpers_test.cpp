// The global helpers: decimal clean-up, dates, distance, touch blocker,
// loading overlay, postcode check and the dump.
#include <gtest/gtest.h>

#include "app_fixture.hpp"
#include "shell/bottomBar.hpp"
#include "shell/globalHelpers.hpp"
#include "shell/helpers.hpp"
#include "shell/skeleton.hpp"

using namespace eng;
using testing_app::barButton;
using testing_app::Booted;

// A comma counts as a decimal point, the first point is kept and later ones are dropped, while
// digits after them stay: "12,5.7" gives "12.57". Signs, letters and blanks vanish, so "-3 kg"
// gives "3". The last input splits its literal because a following 0 would otherwise be read as
// part of the \xBD escape.
TEST(GlobalHelpers, ProcessDecimalInput) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"2,5", "2.5"}, {"1.2.3", "1.23"}, {"-3 kg", "3"},   {"..5", ".5"},
               {"12,5.7", "12.57"}, {"abc", ""},  {"", ""},        {"1\xC2\xBD""0", "10"}};
  for (auto c : cases) EXPECT_EQ(app::processDecimalInput(c.in), c.out) << c.in;
}

// The date may sit inside other text, and month and day may have one digit. Leap years follow the
// century rule: 1900 has no 29 February, 2000 has one. A year too long for an integer still
// passes, while a day that long fails.
TEST(GlobalHelpers, IsValidDate) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {{"2023-02-29", false}, {"2024-02-29", true},  {"2000-02-29", true},   {"1900-02-29", false},
               {"2024-04-31", false}, {"2024-04-30", true},  {"2024-13-01", false},  {"2024-12-32", false},
               {"2024-12-31", true},  {"2024-3-5", true},    {"on 2023-02-28.", true}, {"x-2023-2-29-1", false},
               {"2024-00-10", false}, {"2024-01-00", false}, {"2024-02", false},     {"99999999999999999999-1-1", true},
               {"2024-1-99999999999999999999", false}};
  for (auto c : cases) EXPECT_EQ(app::is_valid_date(c.text), c.valid) << c.text;
}

// One booted app serves all the cases, so get_tomorrow must read the clock afresh on each call. 28
// February is tried in both kinds of year: 2023 goes to 1 March, 2024 to the 29th.
TEST(GlobalHelpers, TomorrowAcrossMonthAndYearEnds) {
  Booted b;
  struct Case {
    LocalDate today;
    int y, m, d;
  } cases[] = {{{2023, 2, 28}, 2023, 3, 1},  {{2024, 2, 28}, 2024, 2, 29}, {{2024, 2, 29}, 2024, 3, 1},
               {{2024, 12, 31}, 2025, 1, 1}, {{2024, 4, 30}, 2024, 5, 1},  {{2024, 1, 31}, 2024, 2, 1},
               {{2024, 6, 15}, 2024, 6, 16}};
  for (auto c : cases) {
    b->clock().date = c.today;
    auto t = app::get_tomorrow();
    EXPECT_EQ(t.year, c.y);
    EXPECT_EQ(t.month, c.m);
    EXPECT_EQ(t.day, c.d) << c.today.year << "-" << c.today.month << "-" << c.today.day;
  }
}

// The first case fixes the argument order as x1, y1, x2, y2: only then does (0, 3, 0, 7) give 4.
// The second is a 3-4-5 triangle, and the third measures a point against itself.
TEST(GlobalHelpers, Distance) {
  EXPECT_DOUBLE_EQ(app::get_distance(0, 3, 0, 7), 4);
  EXPECT_DOUBLE_EQ(app::get_distance(1, 1, 4, 5), 5);
  EXPECT_DOUBLE_EQ(app::get_distance(-2, 0, -2, 0), 0);
}

TEST(GlobalHelpers, BlockTouchSwallowsEveryTouchUntilRemoved) {
  Booted b;
  auto* view = b->runtime().scenes().currentScene()->view.get();
  auto blocker = app::blockTouch(view);
  // The blocker is not drawn, yet it still has to catch touches over the full width of the app.
  EXPECT_FALSE(blocker->isVisible);
  EXPECT_DOUBLE_EQ(blocker->width(), b.g().totalWidth);
  b->tapText("Tools");
  b->tapObject(barButton("tools"));  // the bar lies above the screen's view
  EXPECT_EQ(b.scene(), "toolsScene");
  // The scene change brings in another view, so a new blocker is needed before the tap on the tile
  // can be tested by itself.
  app::gotoScene("homeScene");
  blocker = app::blockTouch(b->runtime().scenes().currentScene()->view.get());
  b->tapText("Tools");
  EXPECT_EQ(b.scene(), "homeScene");
  blocker->removeSelf();
  b->tapText("Tools");
  EXPECT_EQ(b.scene(), "toolsScene");
}

// The overlay hangs on the stage and not in a scene's view, which is why it outlives the change of
// scene. It is placed below the bottom bar, so the bar stays usable while everything beneath the
// overlay is blocked.
TEST(LoadingOverlay, FadesInSwallowsTouchesStaysUnderTheBarAndAcrossScenes) {
  Booted b;
  b->advance(500);
  auto ov = app::showMessage("Loading News");
  auto text = b->findText("Loading News");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->fontSize, 40);
  EXPECT_EQ(text->fill, (Color{1, 1, 1, 1}));
  EXPECT_DOUBLE_EQ(ov->alpha, 0);
  auto& stage = b->runtime().stage();
  // A lower index on the stage means drawn earlier and reached later by touches, so the bar stays
  // on top.
  EXPECT_LT(stage.indexOf(ov.get()), stage.indexOf(app::bottomBarGroup().get()));
  b->advance(200);
  EXPECT_GT(ov->alpha, 0.5);  // eased out: more than half way at half time
  EXPECT_LT(ov->alpha, 1);
  // 450 ms have now passed since the overlay was shown, beyond the 400 ms fade.
  b->advance(250);
  EXPECT_DOUBLE_EQ(ov->alpha, 1);

  // The tile lies under the overlay and must not react; the bar button tapped next lies above it
  // and does.
  b->tapText("Tools");
  EXPECT_EQ(b.scene(), "homeScene");
  b->tapObject(barButton("tools"));
  EXPECT_EQ(b.scene(), "toolsScene");
  b->frames(3);
  EXPECT_TRUE(ov->onStage());
  EXPECT_TRUE(b->findText("Loading News"));
  EXPECT_LT(stage.indexOf(ov.get()), stage.indexOf(app::bottomBarGroup().get()));
  // The overlay still swallows touches in the new scene, so the home button does nothing.
  b->tapImage("IMG/HomeScene/homeButton.png");
  EXPECT_EQ(b.scene(), "toolsScene");
}

// Destroying is tried at three moments: during the fade-in, during the fade-out and after removal.
// None may bring the overlay back or leave touches blocked.
TEST(LoadingOverlay, DestroyFadesOutThenRemovesAndRepeatsOrLateCallsAreHarmless) {
  Booted b;
  auto ov = app::showMessage("Loading");
  b->advance(100);
  ov->destroy();  // during the fade-in
  // The alpha reached so far is where the fade-out starts, so a later value must lie below it.
  double a = ov->alpha;
  b->advance(200);
  EXPECT_LT(ov->alpha, a);
  EXPECT_TRUE(ov->onStage());
  // A second call must not hold the removal back: the overlay is gone 250 ms later, 450 ms after
  // the first call.
  ov->destroy();
  b->advance(250);
  EXPECT_FALSE(ov->onStage());
  EXPECT_EQ(b->findText("Loading"), nullptr);
  ov->destroy();
  b->frames(2);
  b->tapText("Tools");
  EXPECT_EQ(b.scene(), "toolsScene");
}

// Blanks are dropped and other characters outside letters and digits are percent-encoded per UTF-8
// byte, including the hyphen and the full stop. A newline goes out as %0D%0A. The field is null
// here, and the request must still be sent.
TEST(PostCode, RequestAddressIsTheEncodedPostcodeByteForByte) {
  Booted b;
  b.g().settings.postcodeBase = "https://pc.test";
  struct Case {
    const char* typed;
    const char* path;
  } cases[] = {{"AB1 2CD", "AB12CD"},
               {" sw1a-1aa/?\n", "sw1a%2D1aa%2F%3F%0D%0A"},
               // A tab is encoded before the blanks go, so it stays.
               {"E\xC3\xA9 1\t2.", "E%C3%A91%092%2E"}};
  for (auto c : cases) {
    app::checkPostCode(c.typed, nullptr);
    ASSERT_FALSE(b->http().sent().empty());
    // No reply is given in this test, so the last entry sent is the one this case has just made.
    EXPECT_EQ(b->http().sent().back().req.url, std::string("https://pc.test/postcodes/") + c.path + "/validate");
    EXPECT_EQ(b->http().sent().back().req.method, "GET");
  }
}

// The field holds "AB1 2CD typed" while "AB1 2CD" is checked, so writing the postcode can be told
// from leaving the field alone. Only a boolean true accepts; a missing result or the text "true"
// counts as invalid. Transport errors, unreadable replies and a 500 status leave the field as
// typed, even when the 500 carries a result.
TEST(PostCode, ReplySetsTheFieldOrLeavesItAsTyped) {
  struct Case {
    HttpResponse reply;
    const char* shown;
    const char* console;
  };
  Case cases[] = {
      {headless::ScriptedHttp::ok(R"({"status":200,"result":true})"), "AB1 2CD",
       "IS POSTCODE VALID: true AB1 2CD"},
      {headless::ScriptedHttp::ok(R"({"result":false})"), "invalid postcode", "IS POSTCODE VALID: false"},
      {headless::ScriptedHttp::ok(R"({"status":200})"), "invalid postcode", "IS POSTCODE VALID: missing"},
      {headless::ScriptedHttp::ok(R"({"result":"true"})"), "invalid postcode", "IS POSTCODE VALID"},
      {headless::ScriptedHttp::networkError("host unreachable"), "AB1 2CD typed",
       "Network error: host unreachable"},
      {headless::ScriptedHttp::ok("<html>busy</html>"), "AB1 2CD typed", "could not be read"},
      {headless::ScriptedHttp::ok(R"({"result":false})", 500), "AB1 2CD typed", "Network error: HTTP status 500"},
  };
  for (auto& c : cases) {
    // A fresh app for each case keeps console lines of earlier cases from satisfying the check
    // below.
    Booted b;
    auto field = TextField::make(b->runtime().scenes().currentScene()->view.get(), 100, 100, 120, 30);
    field->setText("AB1 2CD typed");
    app::checkPostCode("AB1 2CD", field);
    b->frame();
    EXPECT_EQ(field->text(), "AB1 2CD typed");  // nothing before the reply
    b->http().respondLast(c.reply);
    b->frame();
    EXPECT_EQ(field->text(), c.shown) << c.console;
    EXPECT_TRUE(b->consoleHas(c.console)) << c.console;
  }
}

// Two requests are left open and answered in reverse order after the scene has changed. The first
// answer comes while the test still holds the field, the second after it has let go.
TEST(PostCode, LateReplyAfterTheFieldsScreenHasGoneWritesNothing) {
  Booted b;
  auto field = TextField::make(b->runtime().scenes().currentScene()->view.get(), 100, 100, 120, 30);
  field->setText("AB1 2CD");
  app::checkPostCode("AB1 2CD", field);
  app::checkPostCode("ZZ9 9ZZ", field);
  app::gotoScene("toolsScene");
  b->http().respond(b->http().sent()[1].id, headless::ScriptedHttp::ok(R"({"result":false})"));
  b->frame();
  // The result was false, so a field still in use would now read "invalid postcode".
  EXPECT_EQ(field->text(), "AB1 2CD");
  field.reset();
  b->http().respond(b->http().sent()[0].id, headless::ScriptedHttp::ok(R"({"result":true})"));
  b->frame();
  EXPECT_TRUE(b->consoleHas("IS POSTCODE VALID: true AB1 2CD"));
}

// Lists are numbered from 1 and texts are quoted. Nested lines are set two columns in from their
// opening brace, which closes in its own column: "[list] => " puts the brace at column 12, so the
// items start at 14. An empty line ends each dump.
TEST(PrintR, DumpsListsRecordsAndScalars) {
  Booted b;
  auto& con = b->console();
  // The console already holds lines from booting, so only what follows this index is compared.
  size_t start = con.size();
  app::print_r(nlohmann::json::parse(R"({"list":[7,"x",{"ok":true}],"name":"Bob","none":null})"));
  std::vector<std::string> got(con.begin() + static_cast<long>(start), con.end());
  std::vector<std::string> want = {
      "{",
      "  [list] => {",
      "              [1] => 7",
      "              [2] => \"x\"",
      "              [3] => {",
      "                       [ok] => true",
      "                     }",
      "            }",
      "  [name] => \"Bob\"",
      "  [none] => null",
      "}",
      "",
  };
  EXPECT_EQ(got, want);
  start = con.size();
  app::print_r(2.5);
  EXPECT_EQ(std::vector<std::string>(con.begin() + static_cast<long>(start), con.end()),
            (std::vector<std::string>{"  2.5", ""}));
}
