// Stands in for the about menu until it is built: a titled skeleton whose
// back shows the info hub, as the menu's will.
#include "sceneNames.hpp"
#include "sectionStub.hpp"

namespace app {
namespace {
struct AboutOskraScene : SectionStub {
  AboutOskraScene()
      : SectionStub({.title = "About OSKRA", .left = LeftButton::Back, .settings = true, .back = [] {
                       gotoScene(scene::kInfo);
                       changePage("info");
                     }}) {}
};
ENG_REGISTER_SCENE(scene::kAboutOskra, AboutOskraScene);
}  // namespace
}  // namespace app
