// The social media page: the association's pages on three networks, each
// opened by the system.
#include "engine/core/runtime.hpp"
#include "shell/menuActions.hpp"
#include "shell/menuScreen.hpp"
#include "shell/sceneNames.hpp"
#include "shell/settings.hpp"

namespace app {
namespace {

std::vector<pindleLib::MenuRow> rows() {
  auto open = [](std::string Settings::*page) { return [page] { openExternal(settings().*page); }; };
  return {{.iconPath = "IMG/Icons/facebook.png", .title = "Facebook", .callback = open(&Settings::facebookPage)},
          {.iconPath = "IMG/Icons/twitter.png", .title = "Twitter", .callback = open(&Settings::twitterPage)},
          {.iconPath = "IMG/Icons/linkedin.png", .title = "LinkedIn", .callback = open(&Settings::linkedinPage)}};
}

struct SocialMedia : MenuScreen {
  SocialMedia()
      : MenuScreen({.title = "Social Media", .left = LeftButton::Back,
                    .back = [] {
                      std::string prev = eng::rt().scenes().previousName();
                      gotoScene(prev.empty() ? scene::kAboutOskra : prev);
                    },
                    .backWidth = 20, .backHeight = 17},
                   rows(),
                   // Small icons centred where the other menus draw theirs, no arrow.
                   {.twoLine = false, .oneLineWrap = 150, .iconSide = 0.6 * 78, .arrow = false, .iconSlot = 78}) {}
};
ENG_REGISTER_SCENE(scene::kSocialMedia, SocialMedia);

}  // namespace
}  // namespace app
