// The information hub: the root of the Info section.
#include "shell/bottomBar.hpp"
#include "shell/loginPopup.hpp"
#include "shell/menuScreen.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/sceneNames.hpp"

namespace app {
namespace {

// Called from inside the rows' lambdas, so it runs at the tap; calling it directly while building
// a row would change scene at once.
void showAndMarkInfo(const char* scene) {
  changePage("info");
  gotoScene(scene);
}

// The tiles appear in this order. Two rows need no more than showAndMarkInfo; the other two spell
// out their callbacks and mark Info after the scene call.
std::vector<pindleLib::MenuRow> rows() {
  return {
      {.iconPath = "IMG/InfoScene/info-member-directory.jpg", .title = "Member Directory",
       .description = "Contact an OSKRA member", .callback = [] { showAndMarkInfo(scene::kMemberDirectory); }},
      {.iconPath = "IMG/InfoScene/info-member-area.jpg", .title = "Member Area",
       .description = "Documentation & guidance",
       .callback =
           [] {
             // Asked anew at each tap: with access the member area opens, without it the login
             // popup comes up and no scene change is requested here.
             if (pindleLib::hasMemberAccess())
               gotoScene(scene::kMemberArea);
             else
               loginPopup();
             // Outside the if, so both outcomes mark Info.
             changePage("info");
           }},
      {.iconPath = "IMG/InfoScene/info-guidance-docs.jpg", .title = "Guidance Documents",
       .description = "Good practice & safe use",
       .callback =
           [] {
             gotoScene(scene::kGuidanceDocsMenu);
             changePage("info");
           }},
      {.iconPath = "IMG/Icons/oskra.jpg", .title = "About OSKRA", .description = "Learn more about OSKRA",
       .callback = [] { showAndMarkInfo(scene::kAboutOskra); }},
  };
}

// As the root of its section it has a home button in the left corner and so gives no back
// callback.
struct InfoScene : MenuScreen {
  InfoScene() : MenuScreen({.title = "Info & Guidance", .left = LeftButton::Home, .settings = true}, rows()) {}
};
ENG_REGISTER_SCENE(scene::kInfo, InfoScene);

}  // namespace
}  // namespace app
