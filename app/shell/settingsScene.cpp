// The settings screen: the user name and password, entered once; Done logs in.
#include "shell/bottomBar.hpp"
#include "shell/loginPopup.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/skeleton.hpp"
#include "shell/webService.hpp"
#include "shell/sceneNames.hpp"

namespace app {
namespace {

using namespace eng;

constexpr const char* kIntro =
    "Please enter your OSKRA Member or Instructor username and password in order to access the restricted areas "
    "of this App. You will only need to enter these details once, after which your settings will be saved for "
    "future use.";
// The .0 keeps the division in floating point; 10 / 255 in integers would be 0.
constexpr eng::Color kLinkBlue{10 / 255.0, 100 / 255.0, 1, 1};

class SettingsScene : public Screen {
 public:
  void create(const SceneEvent&) override {
    buildFrame({.title = "Settings",
                .background = Background::ClearsFocusPassThrough,
                .left = LeftButton::Home,
                .right = RightButton{"IMG/SettingsScene/doneButton.png", 38, 14, [this] { done(); }},
                .content = Content::Group});
    // Comes after buildFrame(), because the rows go into content and are placed from
    // headerBottom().
    buildFields();
  }

 private:
  void buildFields() {
    changePage("home");
    double left = m.leftSide + 12, right = m.rightSide - 12;

    auto intro =
        placeText(content.get(), kIntro, left, headerBottom() + 12, kTopLeft, kInk, {G().font1, 12, m.totalWidth - 24});

    // The rows hang from the intro's measured lower edge, so an intro that wraps to more lines
    // pushes them down.
    double y = intro->contentBounds().yMax + 30;
    auto user = fieldRow("Username", left, right, y);
    user->setText(pindleLib::savedUserName());
    y += 42;
    auto password = fieldRow("Password", left, right, y);
    password->isSecure = true;
    fillSavedPassword(password);
    user_ = user;
    password_ = password;

    auto link =
        placeText(content.get(), "Forgotten your password?", left, y + 36, kMiddleLeft, kLinkBlue, {G().font1, 10});
    // Only the beginning of a touch changes scene, so its later phases do not ask for it again.
    link->touch = [](const TouchEvent& ev) {
      if (ev.phase == TouchPhase::Began) gotoScene(scene::kLostPassword);
      return true;
    };
  }

  std::shared_ptr<TextField> fieldRow(const std::string& label, double left, double right, double y) {
    placeText(content.get(), label, left, y, kMiddleLeft, grey(0.1), {G().font1, 13});
    return TextField::make(content.get(), right - 75, y, 150, 30);
  }

  void done() {
    auto u = user_.lock();
    auto p = password_.lock();
    // A field that is gone counts like an empty one. The text is taken as typed, so a single space
    // passes as input.
    if (u && p && !u->text().empty() && !p->text().empty()) {
      rt().print("done");
      // No callback is passed: the screen stays as it is, and the login's own alerts tell the user
      // how it went.
      webService::initiateLogin(u->text(), p->text());
    } else if (auto* alerts = rt().services().alerts) {
      alerts->show("Error", "Please input valid informations.", {"Ok"}, nullptr);
    }
  }

  // Weak, because the screen object lives on between visits while its view is rebuilt; the fields
  // of an old view are not kept alive from here.
  std::weak_ptr<TextField> user_, password_;
};

ENG_REGISTER_SCENE(scene::kSettings, SettingsScene);

}  // namespace
}  // namespace app
