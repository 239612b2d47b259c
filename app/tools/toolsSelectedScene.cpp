// The list of one tool category. A row stores its tool index and shows the
// tool information page.
#include "shell/bottomBar.hpp"
#include "shell/menuActions.hpp"
#include "shell/skeleton.hpp"
#include "shell/sceneNames.hpp"

namespace app {
namespace {

struct ToolRow {
  // Every field points to a string literal or holds a plain number, so a row can be read for as
  // long as the program runs.
  const char* icon;
  const char* title;
  const char* description;
  const char* category;
  // The value stored for the information page when the row is chosen. Numbers run on across both
  // categories, so "exam" starts at 6 and not at 1.
  int toolIndex;
};

// Filtering keeps this order: "lift" gives the five rows 1 to 5, "exam" the four rows 6 to 9.
const ToolRow kRows[] = {
    {"IMG/ToolsScene/tools-lift.jpg", "Lift Plan Preparation", "Hired & managed or contract lift?", "lift", 1},
    {"IMG/ToolsScene/tools-pad.jpg", "Pad Size Calculator", "Establish the required pad size", "lift", 2},
    {"IMG/ToolsScene/tools-ready.jpg", "Ready Reckoner", "Vertical loads on stabiliser legs", "lift", 3},
    {"IMG/ToolsScene/tools-sling.jpg", "Sling Selector", "Select the correct slings", "lift", 4},
    {"IMG/ToolsScene/tools-sail.jpg", "Sail Effect of Wind", "Establish the load's sail effect", "lift", 5},
    {"IMG/ToolsScene/TE-Menu-TLC-Button.jpg", "Test Load Calculator", "Calculate the correct test load", "exam", 6},
    {"IMG/ToolsScene/TE-Menu-SRC-Button.jpg", "Sink Rate Calculator", "Calculate the permissible sink", "exam", 7},
    {"IMG/ToolsScene/TE-Menu-CCC-Button.jpg", "Calibration Check Calculator", "Check RCI and RCL calibration", "exam",
     8},
    {"IMG/ToolsScene/stability-test-load-calc.jpg", "Stability Test Load Calculator",
     "Calculate the stability test load", "exam", 9},
};

// Tests the record, then the key, then the value's type, so a missing variable or a wrong type
// gives the fallback.
std::string textField(const eng::Json& record, const char* key, const std::string& fallback) {
  if (record.is_object() && record.contains(key) && record[key].is_string()) return record[key].get<std::string>();
  return fallback;
}

class ToolsSelectedScene : public Screen {
 public:
  void create(const eng::SceneEvent&) override {
    auto record = eng::rt().scenes().getVariable(scene::kToolsSelected);
    // Without a stored category the page lists the examiners' tools under an empty title.
    std::string category = textField(record, "category", "exam");
    std::string title = textField(record, "title", "");

    buildFrame({.title = title, .left = LeftButton::Back, .back = [] {
                  gotoScene(scene::kTools);
                  changePage("tools");
                }});
    std::vector<pindleLib::MenuRow> rows;
    // The stored category is a std::string, so this compares characters and not pointers. A
    // category that no row carries leaves the list empty.
    for (const auto& r : kRows)
      if (category == r.category)
        rows.push_back({.iconPath = r.icon,
                        .title = r.title,
                        .description = r.description,
                        .callback = showOnPage("tools", scene::kToolsInfo, scene::kToolsInfo, r.toolIndex),
                        .category = r.category});
    pindleLib::TileStyle style;
    style.titleSize = 12;
    style.descriptionWrap = 170;
    pindleLib::buildMenuTiles(scrollView, rows, style);
  }
};

ENG_REGISTER_SCENE(scene::kToolsSelected, ToolsSelectedScene);

}  // namespace
}  // namespace app
