// The about menu: the about page, the two membership menus, the web site and
// the social media page.
#include "shell/bottomBar.hpp"
#include "shell/menuActions.hpp"
#include "shell/menuScreen.hpp"
#include "shell/sceneNames.hpp"
#include "shell/settings.hpp"

namespace app {
namespace {

// Makes a tile's callback, which marks Info and then shows the scene. Only the pointer is
// captured, so the name passed in must outlive the menu; a temporary string's buffer would dangle
// by the time of the tap.
std::function<void()> showMarkingInfo(const char* scene) {
  return [scene] {
    changePage("info");
    gotoScene(scene);
  };
}

std::vector<pindleLib::MenuRow> rows() {
  return {
      {.iconPath = "IMG/Icons/oskra.jpg", .title = "About OSKRA", .callback = showMarkingInfo(scene::kAboutOskraPage)},
      {.iconPath = "IMG/AboutScene/about-why-join.jpg", .title = "Why Join OSKRA",
       .callback = showMarkingInfo(scene::kWhyJoin)},
      {.iconPath = "IMG/AboutScene/about-applying.jpg", .title = "Applying for Membership",
       .callback = showMarkingInfo(scene::kApplying)},
      {.iconPath = "IMG/AboutScene/about-visit-website.jpg", .title = "Visit Our Website",
       .callback =
           [] {
             changePage("info");
             // The address is read from the settings at the tap, not when the rows are built, so
             // settings replaced in between still take effect.
             openExternal(settings().siteBase);
           }},
      {.iconPath = "IMG/Icons/socialmedia.jpg", .title = "Social Media",
       .callback = showMarkingInfo(scene::kSocialMedia)},
  };
}

struct AboutOskraScene : MenuScreen {
  AboutOskraScene()
      : MenuScreen({.title = "About OSKRA", .left = LeftButton::Back, .settings = true,
                    .back = [] {
                      // Back has a fixed target, the information hub, whichever scene was shown
                      // before; the pages below this menu therefore can't become its back target.
                      gotoScene(scene::kInfo);
                      changePage("info");
                    },
                    .backWidth = 20, .backHeight = 17},
                   rows(), oneLineTiles(180)) {}
};
ENG_REGISTER_SCENE(scene::kAboutOskra, AboutOskraScene);

}  // namespace
}  // namespace app
