// The tools menu: the two tool categories. A row stores the category record
// and shows the category list.
#include "shell/bottomBar.hpp"
#include "shell/menuActions.hpp"
#include "shell/skeleton.hpp"
#include "shell/sceneNames.hpp"

namespace app {
namespace {

// A category tile stores the category and its title for the category list.
pindleLib::MenuRow categoryTile(const char* icon, const char* title, const char* description, const char* category) {
  return {.iconPath = icon,
          .title = title,
          .description = description,
          .callback = showOnPage("tools", scene::kToolsSelected, scene::kToolsSelected,
                                 {{"category", category}, {"title", title}})};
}

class ToolsScene : public Screen {
 public:
  void create(const eng::SceneEvent&) override {
    buildFrame({.title = "Tools", .left = LeftButton::Home, .settings = true});
    pindleLib::buildMenuTiles(
        scrollView,
        {categoryTile("IMG/ToolsScene/tools-lift.jpg", "Lift Planning", "Tools for those planning lifts", "lift"),
         categoryTile("IMG/ToolsScene/Tools-Menu-TE-Button.jpg", "Thorough Examination",
                      "Calculation tools for examiners", "exam")});
  }
};

ENG_REGISTER_SCENE(scene::kTools, ToolsScene);

}  // namespace
}  // namespace app
