// The safety systems check's reinstallation comments.
#include "tools/ToolsPages/SafetySystemsCheck/safetySystemsCheckHelper.hpp"
#include "tools/ToolsPages/SafetySystemsCheck/safetySystemsCheckScenes.hpp"
#include "tools/ToolsPages/kit.hpp"
#include "shell/sceneNames.hpp"

namespace app::safetySystemsCheck {
namespace {

namespace helper = safetySystemsCheckHelper;

// Stacks texts down a centred column, 5 points apart.
struct Column {
  // y is the top of the next text; add() moves it on, so the calls must run in reading order.
  eng::Group* parent;
  double cx, y;
  void add(const std::string& s, const std::string& font, double size, eng::Align align = eng::Align::Left) {
    // Takes the bottom of the text as placed, so wrapped lines push the next one down by their
    // real height.
    y = bottomOf(*placeText(parent, s, cx, y, kTopCentre, kInk, {font, size, kColumn, align})) + 5;
  }
};

class ReinstallationComments : public kit::ToolPage {
  void create(const eng::SceneEvent&) override {
    buildFrame("Reinstallation comments", backToInfo, 14);
    auto* g = &makeScrollingContent(kit::Scrolling::Free)->content();

    Column col{g, centreX(), 10};
    col.add("Reinstallation comments:", G().boldedFont, 15, eng::Align::Center);
    for (const auto& c : helper::getCaveats()) col.add(c, G().font1, 9);
    // When no condition matches, the caveats and notes are empty lists and the page shows just its
    // heading, this fallback text and the button.
    col.add(helper::getConformity().value_or(kNoRecommendation), G().boldedFont, 12, eng::Align::Center);
    for (const auto& n : helper::getNotes()) col.add(n, G().font1, 9);
    // The button is placed by its centre; adding half its height of 29 puts its top at col.y, 5
    // below the last text.
    addNextButton(g, centreX(), col.y + 29 / 2.0, [] { kit::goForward(kResult, kit::Mark::None); });
  }
};

}  // namespace

ENG_REGISTER_SCENE(scene::kSafetyComments, ReinstallationComments);

}  // namespace app::safetySystemsCheck
