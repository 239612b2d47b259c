// Pre-operational checks: the user-details section of the form. Nothing typed
// is kept, checked or passed on.
#include "tools/ToolsPages/examLayout.hpp"
#include "tools/ToolsPages/kit.hpp"
#include "shell/sceneNames.hpp"

namespace app {

namespace {

using namespace exam;

class PreopCheck1 : public kit::ToolPage {
  void create(const eng::SceneEvent&) override {
    buildFrame("Pre-Operational Checks", [] { kit::goBack(scene::kToolsInfo); }, 14);
    auto* g = &makeScrollingContent(kit::Scrolling::Locked)->content();

    double left = centreX() - 120;
    double y = bottomOf(*placeText(g, "User Details", left, 20, kTopLeft, kInk, {G().boldedFont, 12, 240})) + 10;
    for (const char* label : {"Operator Name", "Vehicle Registration", "Loader Type"}) {
      y = bottomOf(*placeText(g, label, left, y, kTopLeft, kInk, {G().font1, 11, 230})) + 4;
      // The default keyboard: these are names and registrations, not numbers.
      auto field = eng::TextField::make(g, left + 115, y + 15, 230, 30);
      field->inputType = "default";
      y += 30 + 12;
    }
  }
};

}  // namespace

ENG_REGISTER_SCENE(scene::kPreopCheck, PreopCheck1);

}  // namespace app
