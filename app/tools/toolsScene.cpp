// The tools menu: the two tool categories. A row stores the category record
// and shows the category list.
#include "shell/bottomBar.hpp"
#include "shell/skeleton.hpp"
#include "shell/sceneNames.hpp"

namespace app {
namespace {

struct CategoryRow {
  const char* icon;
  const char* title;
  const char* description;
  const char* category;
};

const CategoryRow kRows[] = {
    {"IMG/ToolsScene/tools-lift.jpg", "Lift Planning", "Tools for those planning lifts", "lift"},
    {"IMG/ToolsScene/Tools-Menu-TE-Button.jpg", "Thorough Examination", "Calculation tools for examiners", "exam"},
};

class ToolsScene : public Screen {
 public:
  void create(const eng::SceneEvent&) override {
    buildFrame({.title = "Tools", .left = LeftButton::Home, .settings = true});
    std::vector<pindleLib::MenuRow> rows;
    for (const auto& r : kRows) {
      pindleLib::MenuRow row;
      row.iconPath = r.icon;
      row.title = r.title;
      row.description = r.description;
      eng::Json record = {{"category", r.category}, {"title", r.title}};
      row.callback = [record] {
        changePage("tools");
        eng::rt().scenes().setVariable(scene::kToolsSelected, record);
        gotoScene(scene::kToolsSelected);
      };
      rows.push_back(std::move(row));
    }
    pindleLib::buildMenuTiles(scrollView, rows);
  }
};

ENG_REGISTER_SCENE(scene::kTools, ToolsScene);

}  // namespace
}  // namespace app
