// The login over real loopback HTTP against the stand-in server, the login
// popup, the settings and lost-password screens, and where secrets go.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app_fixture.hpp"
#include "shell/loginPopup.hpp"
#include "loopback_http.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/skeleton.hpp"
#include "standin.hpp"
#include "shell/webService.hpp"

using namespace eng;
using testing_app::Booted;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr const char* kHash = "mUk5Z1EqatyliD92vOwWsFCRV7QMrbNH6YohKXSJTp3ABfcnG4LxgI0edPzj8u";  // fixtures/hash.json

// Tells a test what was on the stage when an alert came up.
class WatchedAlerts : public Alerts {
 public:
  // The wrapped Alerts is borrowed, not owned, and has to outlive this object.
  explicit WatchedAlerts(Alerts* inner) : inner_(inner) {}
  using Alerts::show;
  // The hook runs before the alert is passed on, so it sees the stage as it stood when the app
  // asked for the alert. The inner object still does the recording, which is why tests can go on
  // reading b->alerts().
  AlertId show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
               std::function<void(int)> onButton, int safeButton) override {
    if (onShow) onShow(message);
    return inner_->show(title, message, buttons, std::move(onButton), safeButton);
  }
  void dismiss(AlertId id) override { inner_->dismiss(id); }
  // May stay empty; show() tests it before calling.
  std::function<void(const std::string&)> onShow;

 private:
  Alerts* inner_;
};

// One server for the whole test program, started on first use.
standin::Server& server() {
  // The check constant comes from a default-built app::Settings, so it agrees with an app whose
  // settings are untouched. A test that changes the app's copy makes the two disagree.
  static standin::Server s({.fixturesDir = STANDIN_FIXTURES, .checkConstant = app::Settings{}.checkConstant});
  // A static initialiser, so start runs on the first call and later calls reuse the same running
  // server.
  static int port = s.start(0);
  EXPECT_GT(port, 0);
  return s;
}

// The app booted on the headless backend, with its requests going over
// loopback to the stand-in server.
struct Rig {
  // Has to be declared before http and alerts, because both are built from it and members are
  // constructed in order of declaration.
  Booted b;
  testing_app::LoopbackHttp http{b->runtime()};
  WatchedAlerts alerts{&b->alerts()};
  Rig() {
    // The services receive plain addresses of this Rig's members, so a Rig must stay where it was
    // built and not be copied or moved.
    b->services().http = &http;
    b->services().alerts = &alerts;
    b.g().settings.serverBase = server().baseUrl();
  }
  // Runs frames until an alert shows; its message, or "" when none came.
  std::string waitForAlert(int frames = 10) {
    // Only alerts raised after this point count. Call it straight after the action: an alert that
    // is already up is taken as old, and the wait runs out its frames and returns "".
    size_t before = b->alerts().all().size();
    for (int i = 0; i < frames && b->alerts().all().size() == before; ++i) b->frame();
    return b->alerts().all().size() > before ? b->alerts().last()->message : "";
  }
  std::shared_ptr<Group> popup() {
    // Looks at the direct children of the stage only, so the popup has to sit at the top level,
    // outside any scene's group. Null means that it is closed.
    for (auto& c : b->runtime().stage().children())
      if (c->debugName == "loginPopup") return std::static_pointer_cast<Group>(c);
    return nullptr;
  }
  double cx() { return b->runtime().metrics().contentWidth / 2; }
  double cy() { return b->runtime().metrics().contentHeight / 2; }
  int count(const std::string& type) {
    int n = 0;
    // The type must be followed by "&" or end the URL, so a longer type that merely starts the
    // same is not counted: "user" matches "?type=user&x=1" but not "?type=users&x=1".
    for (auto& u : http.urls)
      if (u.find("type=" + type + "&") != std::string::npos || u.ends_with("type=" + type)) ++n;
    return n;
  }
};

std::string fileText(const fs::path& p) {
  // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives "".
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// Walks both requests of a login, hash and then user, through success and each kind of failure.
// The last two rows break the app's own settings instead of the credentials: a changed check
// constant still gets past the hash request and fails at the user request, while an unreachable
// server fails at the hash request.
TEST(Login, OutcomesAgainstTheStandInServer) {
  struct Case {
    const char* name;
    std::string user, password, message;
    std::function<void(Rig&)> setUp;
  } cases[] = {
      {"unsalted MD5", "member1", "crane123", "Login Confirmed."},
      {"salted MD5", "instructor1", "Lift-2024", "Login Confirmed."},
      {"bcrypt", "provider1", "Loader&Crane 9", "Login Confirmed."},
      {"wrong password", "member1", "crane124", "The password is incorrect."},
      {"salted, wrong password", "instructor1", "Lift-2025", "The password is incorrect."},
      {"bcrypt, wrong password", "provider1", "Loader&Crane 8", "The password is incorrect."},
      {"no such user", "nobody", "crane123", "The username is incorrect."},
      {"general failure", "member1", "crane123", "The username or password is incorrect. Please try again.",
       [](Rig& r) { r.b.g().settings.checkConstant = "0000000000"; }},
      {"hash failure", "member1", "crane123", "An unexpected error occured. Please try again.",
       [](Rig& r) { r.b.g().settings.serverBase = "http://127.0.0.1:1"; }},
  };
  for (auto& c : cases) {
    // A new Rig for each row. The failing rows expect nothing saved, although the successful rows
    // before them did save.
    Rig r;
    // Runs after the Rig's constructor has set the server address, so a row can override it.
    if (c.setUp) c.setUp(r);
    webService::initiateLogin(c.user, c.password);
    // The activity indicator must be on as soon as initiateLogin returns, before any frame has
    // run.
    EXPECT_TRUE(r.b->system().activity) << c.name;
    EXPECT_EQ(r.waitForAlert(), c.message) << c.name;
    EXPECT_EQ(r.b->alerts().last()->title, c.message == "Login Confirmed." ? "Success" : "Error") << c.name;
    EXPECT_EQ(r.b->alerts().last()->buttons, std::vector<std::string>{"Ok"}) << c.name;
    EXPECT_FALSE(r.b->system().activity) << c.name;
    EXPECT_FALSE(webService::loginInProgress()) << c.name;

    bool success = c.message == "Login Confirmed.";
    bool hashFailed = c.message.starts_with("An unexpected");
    Json saved = pindleLib::getSaveValue("userDetails");
    if (success) {
      EXPECT_EQ(saved["username"], c.user) << c.name;
      EXPECT_TRUE(saved["data"].is_object()) << c.name;
      // The password hash that comes with the user data must be dropped before the data is saved.
      EXPECT_FALSE(saved["data"].contains("password")) << c.name;
      // Exactly the two keys checked above, so a new key in the saved record fails here.
      EXPECT_EQ(saved.size(), 2u) << c.name;
      EXPECT_EQ(pindleLib::getSavedPassword(), c.password) << c.name;
    } else {
      EXPECT_TRUE(saved.is_null()) << c.name;
      EXPECT_EQ(pindleLib::getSavedPassword(), std::nullopt) << c.name;
      // Without a hash there is no token to send, so the user request must not go out at all. In
      // the other failures it goes out once.
      EXPECT_EQ(r.count("user"), hashFailed ? 0 : 1) << c.name;
    }
    // The token stays saved whatever the user reply said.
    auto token = hashFailed ? std::nullopt : webService::buildToken(c.password, std::string(kHash));
    // The token is built from the password as typed, right or wrong. With "crane124" the login
    // fails, yet the token made from "crane124" is what stays saved.
    EXPECT_EQ(webService::getToken(), token) << c.name;
  }
}

TEST(Login, TokenIsSavedBeforeTheUserRequest) {
  Rig r;
  std::optional<std::string> tokenAtUserRequest;
  std::string userUrl;
  // The hook looks at the store just before a request leaves. The hash request comes first and is
  // passed over, so what is captured is the token as saved when the user request starts.
  r.http.beforeFetch = [&](const std::string& url) {
    if (url.find("type=user") == std::string::npos) return;
    userUrl = url;
    tokenAtUserRequest = pindleLib::getSavedToken();
  };
  webService::initiateLogin("member1", "crane123");
  ASSERT_EQ(r.waitForAlert(), "Login Confirmed.");
  auto expected = webService::buildToken("crane123", std::string(kHash));
  ASSERT_TRUE(expected);
  EXPECT_EQ(tokenAtUserRequest, expected);
  // The surrounding "&" signs make this match the whole parameter, not just the start of a longer
  // value.
  EXPECT_NE(userUrl.find("&token=" + *expected + "&"), std::string::npos) << userUrl;
  // The server is shared by the whole test program and its counter may include earlier tests, so
  // no exact number can be expected.
  EXPECT_EQ(server().served("user") > 0, true);
}

TEST(LoginPopup, SuccessClosesThePopupBeforeTheAlertAndRunsNothingElse) {
  Rig r;
  // Starts as true so that the test also fails if the hook never runs.
  bool popupOpenAtAlert = true;
  r.alerts.onShow = [&](const std::string&) { popupOpenAtAlert = r.popup() != nullptr; };
  app::loginPopup();
  r.b->frame();
  // The web view is hidden while the popup is open and must come back when it closes, on whatever
  // path it closes.
  EXPECT_TRUE(r.b.g().webViewInvisible);
  ASSERT_TRUE(r.b->findImage("IMG/HomeScene/memberOnlyPopup.png"));
  auto fields = r.b->fields();
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0]->text(), "");
  EXPECT_TRUE(fields[1]->isSecure);
  r.b->type(fields[0], "member1");
  r.b->type(fields[1], "crane123");
  r.b->tapImage("IMG/HomeScene/loginButton.png");
  EXPECT_EQ(r.waitForAlert(), "Login Confirmed.");
  EXPECT_FALSE(popupOpenAtAlert);
  EXPECT_FALSE(r.b.g().webViewInvisible);
  EXPECT_EQ(r.b.scene(), "homeScene");
  EXPECT_TRUE(r.b->fields().empty());

  // The next popup shows what the login saved.
  app::loginPopup(true);
  r.b->frame();
  // Passing true selects the instructor picture; the default shows the member one.
  ASSERT_TRUE(r.b->findImage("IMG/HomeScene/instructorOnlyPopup.png"));
  fields = r.b->fields();
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0]->text(), "member1");
  EXPECT_EQ(fields[1]->text(), "crane123");
}

TEST(LoginPopup, FailureKeepsItOpenAndEmptyFieldsSendNothing) {
  Rig r;
  app::loginPopup();
  r.b->frame();
  auto fields = r.b->fields();
  ASSERT_EQ(fields.size(), 2u);

  struct Case {
    std::string user, password;
  } empties[] = {{"", ""}, {"member1", ""}, {"", "crane123"}};
  for (auto& c : empties) {
    // The same two field handles are used throughout, which works because a refused or failed
    // login leaves the popup and its fields in place.
    fields[0]->setText(c.user);
    fields[1]->setText(c.password);
    r.b->tapImage("IMG/HomeScene/loginButton.png");
    EXPECT_EQ(r.b->alerts().last()->message, "Please input valid informations.");
    EXPECT_EQ(r.b->alerts().last()->title, "Error");
  }
  // Checked after all three rows: one empty field is enough to stop the login before its first
  // request.
  EXPECT_TRUE(r.http.urls.empty());

  r.b->type(fields[0], "member1");
  r.b->type(fields[1], "wrong");
  r.b->tapImage("IMG/HomeScene/loginButton.png");
  EXPECT_EQ(r.waitForAlert(), "The password is incorrect.");
  ASSERT_TRUE(r.popup());
  EXPECT_EQ(fields[0]->text(), "member1");
  EXPECT_EQ(fields[1]->text(), "wrong");
  // A second press starts a new login.
  r.b->type(fields[1], "crane123");
  r.b->tapImage("IMG/HomeScene/loginButton.png");
  EXPECT_EQ(r.waitForAlert(), "Login Confirmed.");
  // One hash request for each of the two logins: the second press fetches the hash again and does
  // not reuse the first reply.
  EXPECT_EQ(r.count("hash"), 2);
  EXPECT_FALSE(r.popup());
}

TEST(LoginPopup, BackdropCancelAndStayingOnTop) {
  Rig r;
  app::loginPopup();
  r.b->frames(3);
  auto& stage = r.b->runtime().stage();
  // The last child of the stage is drawn on top.
  EXPECT_EQ(stage.children().back()->debugName, "loginPopup") << "above the bottom bar";

  // The backdrop swallows a tap on a home tile beneath and closes the keyboard.
  auto fields = r.b->fields();
  // Focus is set by hand so that the check below can see the backdrop tap take it away.
  r.b->runtime().setKeyboardFocus(fields[0]);
  r.b->tapText("Tools");
  EXPECT_EQ(r.b.scene(), "homeScene");
  EXPECT_EQ(r.b->runtime().keyboardFocus(), nullptr);
  ASSERT_TRUE(r.popup());

  // Cancel: a slide off the button does nothing, a release closes the popup.
  auto cancel = r.b->findImage("IMG/HomeScene/cancelButton.png");
  ASSERT_TRUE(cancel);
  Bounds cb = cancel->contentBounds();
  // The touch begins at the button's centre and ends 60 points to the right, outside the button,
  // so the release must not count as a press.
  r.b->drag(cb.centerX(), cb.centerY(), cb.centerX() + 60, cb.centerY());
  EXPECT_TRUE(r.popup());
  // The button has to return to its full brightness once the touch is over.
  EXPECT_EQ(cancel->fill, Color::grey(1));
  r.b->tapObject(cancel);
  r.b->frame();
  EXPECT_FALSE(r.popup());
  EXPECT_FALSE(r.b.g().webViewInvisible);
}

TEST(LoginPopup, ALoginThatEndsAfterTheUserCancelledTouchesNothingGone) {
  // Uses the scripted HTTP of Booted instead of a Rig, because the replies have to be held back
  // until the popup is gone.
  Booted b;
  app::loginPopup();
  b->frame();
  auto fields = b->fields();
  b->type(fields[0], "member1");
  b->type(fields[1], "crane123");
  b->tapImage("IMG/HomeScene/loginButton.png");
  ASSERT_EQ(b->http().pending().size(), 1u);
  b->tapImage("IMG/HomeScene/cancelButton.png");
  b->frame();
  ASSERT_TRUE(b->fields().empty());
  // Drops the test's own references, which would otherwise keep the removed fields alive and hide
  // a use of them by the late reply.
  fields.clear();
  // Answers the hash request; the frame after it lets the login send its user request, which the
  // next respondLast then answers.
  b->http().respondLast(headless::ScriptedHttp::ok(std::string(R"({"status":1,"hash":")") + kHash + "\"}"));
  b->frame();
  b->http().respondLast(
      headless::ScriptedHttp::ok(R"({"status":1,"data":{"password":"44bce8fa868e7ed80ce97892c93d4db8"}})"));
  b->frame();
  EXPECT_EQ(b->alerts().last()->message, "Login Confirmed.");
  EXPECT_FALSE(b.g().webViewInvisible);
  // Cancelling closes the popup but does not stop the login, so the user is still saved.
  EXPECT_EQ(pindleLib::savedUserName(), "member1");
}

TEST(LoginPopup, AndroidBackKeyActsOnTheScreenBeneath) {
  Booted b(testing_app::androidDevice());
  b->advance(1600);  // the splash
  app::gotoScene("lostPasswordScene");
  b->frame();
  app::loginPopup();
  b->frame();
  // True means that the app handled the key. The scene beneath goes back to the settings while the
  // popup stays.
  EXPECT_TRUE(b->key("back"));
  EXPECT_EQ(b.scene(), "settingsScene");
  b->frames(2);
  auto& stage = b->runtime().stage();
  EXPECT_EQ(stage.children().back()->debugName, "loginPopup") << "still open, above the next screen and the bar";
}

TEST(LoginPopup, HiddenAreaRoutes) {
  struct Case {
    bool instructor;
    std::string scene;
  } cases[] = {{true, "CoursesPages.trainingCoursesInDepthPages"}, {false, "AboutPages.whyJoinSubMenu"}};
  for (auto& c : cases) {
    Rig r;
    app::loginPopup(c.instructor);
    r.b->frame();
    // The spot is given from the centre of the content and carries no button picture to look up,
    // hence the bare coordinates.
    r.b->tap(r.cx() + 18, r.cy() + 122);
    EXPECT_EQ(r.b.scene(), c.scene);
    EXPECT_FALSE(r.popup());
    EXPECT_FALSE(r.b.g().webViewInvisible);
    auto& scenes = r.b->runtime().scenes();
    if (c.instructor) {
      EXPECT_EQ(scenes.getVariable("trainingCourseTitle"), "Instructor Accreditation");
      // The ID is stored as text, not as a number.
      EXPECT_EQ(scenes.getVariable("trainingCourseID"), "17");
    } else {
      // The member route must not leave a course selected.
      EXPECT_FALSE(scenes.hasVariable("trainingCourseID"));
    }
  }
}

TEST(Settings, PrefillDoneAndLinks) {
  Rig r;
  r.b->tapImage("IMG/HomeScene/settingButton.png");
  ASSERT_EQ(r.b.scene(), "settingsScene");
  ASSERT_TRUE(r.b->findText("Settings"));
  auto fields = r.b->fields();
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0]->text(), "");
  EXPECT_EQ(fields[1]->text(), "");
  EXPECT_TRUE(fields[1]->isSecure);

  auto done = [&] { r.b->tapImage("IMG/SettingsScene/doneButton.png"); };
  done();
  EXPECT_EQ(r.b->alerts().last()->message, "Please input valid informations.");
  EXPECT_TRUE(r.http.urls.empty());

  r.b->type(fields[0], "instructor1");
  r.b->type(fields[1], "Lift-2024");
  done();
  EXPECT_TRUE(r.b->consoleHas("done"));
  EXPECT_EQ(r.waitForAlert(), "Login Confirmed.");
  EXPECT_EQ(r.b.scene(), "settingsScene");

  // A visit elsewhere and back shows the saved user and password.
  r.b->tapImage("IMG/HomeScene/homeButton.png");
  ASSERT_EQ(r.b.scene(), "homeScene");
  r.b->tapImage("IMG/HomeScene/settingButton.png");
  // Fetched again because the scene was left and entered anew; the earlier handles belong to the
  // first visit.
  fields = r.b->fields();
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0]->text(), "instructor1");
  EXPECT_EQ(fields[1]->text(), "Lift-2024");

  // Sends only the start of a touch, since the link acts on Began. A full tap could not tell this
  // from acting on release.
  r.b->touch(TouchPhase::Began, r.b->findText("Forgotten your password?")->contentBounds().centerX(),
             r.b->findText("Forgotten your password?")->contentBounds().centerY());
  EXPECT_EQ(r.b.scene(), "lostPasswordScene") << "as soon as the touch begins";
  // Ends the touch that is still open, so that it does not carry over into the new scene.
  r.b->touch(TouchPhase::Ended, 0, 0);
  r.b->frame();
  ASSERT_TRUE(r.b->findText("Lost Password"));
  r.b->tapImage("IMG/ToolsScene/back.png");
  EXPECT_EQ(r.b.scene(), "settingsScene");
}

TEST(LostPassword, ReplyAlerts) {
  Booted b;
  b.g().settings.serverBase = "https://srv.example";
  b->tapImage("IMG/HomeScene/settingButton.png");
  b->touch(TouchPhase::Began, b->findText("Forgotten your password?")->contentBounds().centerX(),
           b->findText("Forgotten your password?")->contentBounds().centerY());
  b->touch(TouchPhase::Ended, 0, 0);
  b->frame();
  ASSERT_EQ(b.scene(), "lostPasswordScene");
  auto fields = b->fields();
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0]->inputType, "default");

  b->tapText("Submit");
  EXPECT_EQ(b->alerts().last()->message, "Input a correct email address.");
  EXPECT_TRUE(b->http().sent().empty());

  struct Case {
    // Status 1 is accepted as a number or as the text "1", but true is not, and a missing status
    // counts as a refusal. Three spaces are not empty, so they are sent as typed. A reply that is
    // no JSON, or none at all, raises no alert.
    std::string email;
    std::optional<std::string> body;  // nullopt: network error
    std::string title, message;
  } cases[] = {
      {"member1@example.org", R"({"status":1})", "Confirm",
       "An email with instructions to reset your password has been sent to your email address."},
      {"member1@example.org", R"({"status":"1","msg":"sent"})", "Confirm",
       "An email with instructions to reset your password has been sent to your email address."},
      {"   ", R"({"status":0})", "Error", "The email address was incorrect."},
      {"x@y", R"({"msg":"no status"})", "Error", "The email address was incorrect."},
      {"x@y", R"({"status":true})", "Error", "The email address was incorrect."},
      {"x@y", "not json", "", ""},
      {"x@y", std::nullopt, "", ""},
  };
  for (auto& c : cases) {
    b->type(fields[0], c.email);
    // Counted for each row, because the alerts of earlier rows stay in the list and last() alone
    // could not show that none was added.
    size_t alertsBefore = b->alerts().all().size();
    b->tapText("Submit");
    EXPECT_EQ(b->http().sent().back().req.url, "https://srv.example/app/call.php?type=forgotpass&email=" +
                                                    webService::urlEncode(c.email));
    EXPECT_TRUE(b->system().activity);
    b->http().respondLast(c.body ? headless::ScriptedHttp::ok(*c.body) : headless::ScriptedHttp::networkError());
    b->frame();
    // The indicator must go off on the silent paths too, where no alert tells the user that the
    // request has ended.
    EXPECT_FALSE(b->system().activity) << c.email;
    if (c.title.empty()) {
      EXPECT_EQ(b->alerts().all().size(), alertsBefore) << "no alert without a usable reply";
    } else {
      ASSERT_EQ(b->alerts().all().size(), alertsBefore + 1);
      EXPECT_EQ(b->alerts().last()->title, c.title);
      EXPECT_EQ(b->alerts().last()->message, c.message);
    }
  }
}

TEST(LostPassword, AgainstTheStandInServer) {
  Rig r;
  webService::lostPassword("member1@example.org");
  EXPECT_EQ(r.waitForAlert(), "An email with instructions to reset your password has been sent to your email address.");
  webService::lostPassword("stranger@example.org");
  EXPECT_EQ(r.waitForAlert(), "The email address was incorrect.");
}

TEST(Secrets, NeitherPrintedNorWritten) {
  Rig r;
  webService::initiateLogin("instructor1", "Lift-2024");
  ASSERT_EQ(r.waitForAlert(), "Login Confirmed.");
  // Optional, so that a callback that never ran can be told from one that delivered a null reply.
  std::optional<Json> list, save;
  webService::retrieveCourseList(false, [&](const Json& reply) { list = reply; });
  webService::saveCourse({.ct = 1, .in = 12, .pl = 2, .lc = "Yard", .l3 = "Leeds", .d1 = "2030-01-02"},
                         [&](const Json& reply) { save = reply; });
  // Needs no callback; the request is made for the console line checked below.
  webService::retrieveArticle("17", nullptr);
  r.b->frames(3);
  ASSERT_TRUE(list && save);
  EXPECT_EQ((*list)["status"], 1) << list->dump();
  EXPECT_EQ((*save)["status"], 1) << save->dump();

  std::string token = *webService::getToken();
  // An empty token would turn the quoted search below into a search for two quotes, which any
  // empty JSON string matches.
  ASSERT_FALSE(token.empty());
  for (auto& line : r.b->console()) {
    for (const char* key : {"token=", "chk=", "salt="}) EXPECT_EQ(line.find(key), std::string::npos) << line;
    EXPECT_EQ(line.find("Lift-2024"), std::string::npos) << line;
  }
  // Shows that requests are printed at all, so the absence of the keys above does not merely come
  // from a silent console.
  EXPECT_TRUE(r.b->consoleHas("type=article&id=17"));

  int files = 0;
  for (auto& e : fs::recursive_directory_iterator(r.b->documentsDir())) {
    if (!e.is_regular_file()) continue;
    ++files;
    std::string text = fileText(e.path());
    EXPECT_EQ(text.find("Lift-2024"), std::string::npos) << e.path();
    // The quotes look for the token as a complete JSON string value.
    EXPECT_EQ(text.find("\"" + token + "\""), std::string::npos) << e.path();
    EXPECT_EQ(text.find("cyperToken"), std::string::npos) << e.path();
    EXPECT_EQ(text.find("6ecb94e312a7fc96f92a89d477a30700"), std::string::npos) << e.path();
  }
  // With no files the loop would check nothing and pass.
  EXPECT_GE(files, 1) << "the saved-data file";
}
