// The tool information page: the tool's description, the disclaimer, the
// Instructions button where the tool has instructions, and Start.
#include "shell/bottomBar.hpp"
#include "shell/skeleton.hpp"
#include "tools/toolsInfo.hpp"
#include "shell/sceneNames.hpp"

namespace app {
namespace {

using namespace eng;

// The bold label lies over the disclaimer's leading spaces. Where the font's
// spaces are narrower than the label, further spaces keep the two apart.
std::string disclaimerLead() {
  std::string lead;
  auto* measurer = rt().services().text;
  if (!measurer) return lead;
  // Texts are laid out at twice their size; spaces are measured before a mark
  // because a line's trailing spaces take no width.
  auto width = [&](const std::string& s, const std::string& font) { return measurer->measure(s, font, 20, 0).width; };
  double label = width("Disclaimer:", G().boldedFont) + 6;
  double mark = width("x", G().font1);
  std::string spaces(20, ' ');
  while (width(spaces + lead + "x", G().font1) - mark < label && lead.size() < 20) lead += ' ';
  return lead;
}

class ToolsInfoScene : public Screen {
 public:
  void create(const SceneEvent&) override {
    const int index = storedToolIndex();
    const ToolInfo& info = toolInfo(index);

    bool preop = info.title == "Pre-Operational Checks";
    buildFrame({.title = info.title, .titleSize = info.titleSize, .left = LeftButton::Back, .back = [preop] {
                  gotoScene(preop ? scene::kTools : scene::kToolsSelected);
                  changePage("tools");
                }});
    auto sv = scrollView;
    Group* c = &sv->content();
    const double left = m.totalWidth / 2 - 115;

    auto description = placeText(c, info.description, left, 20, kTopLeft, kInk, {G().font1, 11.5, 230});
    double below = bottomOf(*description);
    double buttonTop = below + 20;

    if (info.videoButton) {
      pindleLib::MenuRow row;
      row.iconPath = "IMG/OSKRATVScene/tv-preop-checks.jpg";
      row.title = "Pre-Operational Checks";
      row.callback = [] {
        changePage("oskratv");
        gotoScene(scene::kPreopVideos);
      };
      pindleLib::TileStyle style;
      style.twoLine = false;
      style.oneLineWrap = 160;
      style.iconSide = 77;  // one-line lists
      // The tile builder stacks from the top; move the tile under the description.
      auto tile = pindleLib::buildMenuTiles(sv, {row}, style).at(0);
      double dy = below + 10;
      for (ObjectPtr o : {ObjectPtr(tile.block), ObjectPtr(tile.icon), ObjectPtr(tile.arrow), ObjectPtr(tile.title)})
        if (o) o->y += dy;
      auto note = placeText(c, kPreopVideoNote, left, dy + 78 + 10, kTopLeft, kInk, {G().font1, 10, 230});
      buttonTop = bottomOf(*note);
    }

    bool instructions = !info.hideInstruction && info.title != "Sling Selector";
    double disclaimerTop = below + 10;
    if (instructions) {
      bool padSize = info.title == "Pad Size Calculator";
      pindleLib::LabelButtonOptions o;
      o.image = "IMG/ToolsScene/emptyButtonSmall.png";
      o.width = 112;
      o.height = 29;
      o.text = "Instructions";
      o.fontSize = 15;
      o.x = m.totalWidth / 2;
      o.y = buttonTop + 29.0 / 2;
      o.handOverTo = sv;
      o.onRelease = [padSize] {
        if (padSize)
          openSiteDocument("/downloads/Pad-Size-Calc-Instructions.pdf");
        else
          gotoScene(scene::kToolsInstructions);
      };
      pindleLib::newLabelButton(c, o);
      disclaimerTop = buttonTop + 29 + 20;
    }

    std::string disclaimer = disclaimerLead() + kToolDisclaimer;
    if (info.title == "Pad Size Calculator") disclaimer += std::string(" ") + kPadSizeDisclaimer;
    auto disclaimerText = placeText(c, disclaimer, left, disclaimerTop, kTopLeft, kInk, {G().font1, 10, 230});
    placeText(c, "Disclaimer:", left, disclaimerTop, kTopLeft, kInk, {G().boldedFont, 10});

    pindleLib::LabelButtonOptions start;
    start.text = "Start";
    start.fontSize = 15;
    start.x = m.totalWidth / 2;
    start.y = bottomOf(*disclaimerText) + 20 + 29.0 / 2;
    start.handOverTo = sv;
    start.onRelease = [index] { startTool(index); };
    pindleLib::newLabelButton(c, start);
  }
};

ENG_REGISTER_SCENE(scene::kToolsInfo, ToolsInfoScene);

}  // namespace
}  // namespace app
