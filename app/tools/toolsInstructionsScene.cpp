// The instructions of tools 1, 3, 5 and 10: text or picture, the tool's
// documents on the association's site, Start, and on the Ready Reckoner the
// Quick TM calculator.
#include <algorithm>
#include <string_view>

#include "tools/ToolsPages/kit.hpp"
#include "shell/bottomBar.hpp"
#include "shell/skeleton.hpp"
#include "tools/toolsInfo.hpp"
#include "shell/sceneNames.hpp"

namespace app {
namespace {

using namespace eng;

struct Document {
  const char* path;
  const char* title;
};
enum class StartButton { None, StartsTool };
// The index is the tool's number in toolInfoTable, not the position in the table below. A null
// picture means the description is shown.
struct Instructions {
  int index;
  const char* title;
  const char* description;
  const char* picture;  // shown in place of the text
  // Must not be null, because create reads its first character to decide whether there is a
  // heading.
  const char* documentsHeading;
  std::vector<Document> documents;
  StartButton start;
  // Set this only on the entry whose description is kReadyReckonerText: addQuickTm counts the
  // lines of that constant, not of the entry's own text.
  bool quickTm;
};

// The line breaks matter to the layout. addQuickTm finds its two bullets by looking for lines
// indented with three spaces after an empty line, and works out the line height from the number of
// lines, so a line too wide for the 230-point column would wrap again and throw the bullets off.
const char* const kReadyReckonerText =
    "This tool calculates approximate vertical\n"
    "loads on stabilisers in kN for loader\n"
    "cranes with a payload moment of 50kNm to\n"
    "800kNm. On the next page enter the crane\n"
    "class in tonne-metres (TM) and the\n"
    "stabiliser span in metres, centre leg to\n"
    "centre leg, then click \u201cSubmit\u201d.\n"
    "\n"
    "Please note the following:\n"
    "\n"
    "   To get the tonne-metre (TM) figure,\n"
    "   multiply the radius in metres by the\n"
    "   lifting capacity in tonnes, each to two\n"
    "   decimal places. For example, 2.50 metres\n"
    "   at 4.00 tonnes gives 10 TM. The\n"
    "   \u201cQuick TM Calculator\u201d below works it\n"
    "   out for you.\n"
    "\n"
    "   The approximate figures are worked out\n"
    "   as follows.\n"
    "\n"
    "   The total load moment is taken as 1.3 x\n"
    "   the crane class, about the truck centre\n"
    "   line.\n"
    "\n"
    "   The self weight of the crane is taken as\n"
    "   14% of the calculated lift at 1 m radius.\n"
    "\n"
    "   The stabilising widths are taken as split\n"
    "   equally along the truck centre line.\n"
    "\n"
    "   The working radius is taken as 8 m.\n"
    "\n"
    "   The truck weight comes from a moment\n"
    "   calculation about the stabiliser.\n"
    "\n"
    "   The stabiliser load is the sum of the\n"
    "   truck weight, the crane self weight and\n"
    "   the payload at the 8 m working radius.";

// Looked up by index, so the order is free except for the first entry, which entryFor uses as its
// fallback.
const std::vector<Instructions>& table() {
  static const std::vector<Instructions> t = {
      {1, "Lift Plan Preparation",
       "This tool is based on Annex L of the OSKRA Best Practice Guide for the Safe Use of Lorry Loaders. "
       "Please read the PDF of Annex L below in full before using this tool.",
       nullptr, "", {{"/downloads/Annex-L-App-Upload.pdf", "Annex L"}}, StartButton::StartsTool, false},
      {3, "Ready Reckoner", kReadyReckonerText, nullptr, "", {}, StartButton::StartsTool, true},
      {5, "Sail Effect of Wind", "", "IMG/ToolsScene/sail_instr.png", "PDF Documents",
       {{"/downloads/Beaufort-Scale.pdf", "Beaufort Scale"}}, StartButton::None, false},
      // The instructions document of this tool has no address yet: its row opens nothing.
      {10, "Pre-Operational Checks", "", nullptr, "PDF Documents", {{"", "Instructions"}}, StartButton::StartsTool,
       false},
  };
  return t;
}

const Instructions& entryFor(int index) {
  for (auto& e : table())
    if (e.index == index) return e;
  // Reached for a tool with no entry here, such as 4; the table must therefore never be empty.
  return table().front();
}


// Scrolls the view towards the bottom of its content over the given time,
// but no further than the offset `limit` (0 or negative).
void scrollDown(ScrollView& sv, double ms, double limit) {
  double from = sv.contentY();
  // An animation never outlives its owner, so the step may hold sv itself.
  rt().animate(sv.shared_from_this(), ms, Easing::Linear, [s = &sv, from, limit](double t) {
    // Offsets run from 0 at the top to negative values further down, so max picks the shorter
    // scroll: with a minimum of -600 and a limit of -450 the target is -450, with a minimum of
    // -300 it is -300. It is read again at each step, so a change in the content's height during
    // the animation is followed.
    double to = std::max(s->minContentY(), limit);
    s->setContentY(from + (to - from) * t);
  });
}

// Lays the page out from top to bottom in create, with y carrying the lower edge of what has been
// placed: text or picture, calculator, document rows, Start. Each block starts from the y left by
// the one before, so their order in the code is their order on screen.
class ToolsInstructionsScene : public Screen {
 public:
  void create(const SceneEvent&) override {
    const int index = storedToolIndex();
    const Instructions& e = entryFor(index);

    buildFrame({.title = e.title,
                .background = Background::ClearsFocus,
                .left = LeftButton::Back,
                .back =
                    [] {
                      gotoScene(scene::kToolsInfo);
                      changePage("tools");
                    },
                .scrollBackground = true});
    auto sv = scrollView;
    // A touch on the scrolling content ends the editing of a calculator field.
    sv->listener = [](const TouchEvent& ev) {
      if (ev.phase == TouchPhase::Began) rt().setKeyboardFocus(nullptr);
    };
    Group* c = &sv->content();
    const double textLeft = m.totalWidth / 2 - 115, textRight = m.totalWidth / 2 + 115;
    const double columnLeft = m.totalWidth / 2 - 116;

    double y;
    if (e.picture) {
      auto pic = newImage(c, e.picture, 256, 775);
      pic->x = m.totalWidth / 2;
      // Placed by its centre: a top margin of 5 puts the centre at 392.5 and the lower edge at
      // 780.
      pic->y = 5 + 775.0 / 2;
      y = bottomOf(*pic);
    } else {
      y = bottomOf(*placeText(c, e.description, textLeft, 20, kTopLeft, kInk, {G().font1, 11, 230}));
    }

    // Has to run while y is still the lower edge of the text, because the bullets' line height is
    // derived from it.
    if (e.quickTm) y = addQuickTm(sv, textLeft, textRight, y);

    if (!e.documents.empty()) {
      // Without a heading, a text ending at 300 puts the first row at 316; one row of 39 and the
      // 10 below it bring Start to 365.
      y += 16;
      if (*e.documentsHeading) {
        auto heading = placeText(c, e.documentsHeading, columnLeft, y, kTopLeft, kInk, {G().font1, 16});
        y = bottomOf(*heading) + 4;
      }
      for (auto& d : e.documents) {
        addDocumentRow(sv, d, y);
        y += 39;
      }
      y += 10;  // under the last row
    } else {
      y += 20;
    }

    if (e.start == StartButton::StartsTool) {
      pindleLib::LabelButtonOptions start;
      start.text = "Start";
      start.fontSize = 15;
      start.x = m.totalWidth / 2;
      start.y = y + 29.0 / 2;
      start.handOverTo = sv;
      // The index is captured by value, as the handler runs after create has returned.
      start.onRelease = [index] { startTool(index); };
      pindleLib::newLabelButton(c, start);
      // Now the lower edge of Start, where the invisible 250-point strip begins. The strip
      // lengthens the content and so lowers the minimum offset that scrollDown is held to.
      y += 29;
      // Room for the calculator's rows to rise above the keyboard.
      if (e.quickTm) newRect(c, m.totalWidth / 2, y + 125, 1, 250)->isVisible = false;
    }
  }

 private:
  void addDocumentRow(const std::shared_ptr<ScrollView>& sv, const Document& d, double top) {
    Group* c = &sv->content();
    auto row = pindleLib::newSimpleButton(c, "IMG/ToolsScene/smallBar.png", m.totalWidth, 39);
    row->x = m.totalWidth / 2;
    row->y = top + 39.0 / 2;
    auto icon = newImage(c, "IMG/ToolsScene/pdfIcon.png", 28, 28);
    // A margin of 10 and half the 28-point icon give 24; the title then starts at 48, 10 points
    // past the icon.
    icon->x = 10 + 14;
    icon->y = row->y;
    placeText(c, d.title, icon->x + 14 + 10, row->y, kMiddleLeft, grey(0.5), {G().font1, 12});
    // Copied into a string that the release handler can own.
    std::string path = d.path;
    row->touchBegan = [](pindleLib::SimpleButton& b) { b.setFillColor(0.7); };
    // A slide passes the drag to the scroll view, so the list can be scrolled from a row.
    row->touchMoved = pindleLib::handOverOnSlide(sv);
    row->touchEnded = [path](pindleLib::SimpleButton& b, bool) {
      b.setFillColor(1);
      openSiteDocument(path);
    };
  }

  // The Quick TM calculator under the text; returns the bottom of its Answer row.
  double addQuickTm(const std::shared_ptr<ScrollView>& sv, double textLeft, double textRight, double textBottom) {
    Group* c = &sv->content();
    // The bullets of the two notes stand beside the notes' first lines: the
    // first two indented paragraphs of the text, whose lines are hard-wrapped.
    std::vector<int> noteLines;
    int lineCount = 0;
    std::string previous = "";
    // The loop has no end condition because the last line has no newline after it: the break there
    // leaves lineCount at the last line's index, 38 for the present text, which is why 1 is added
    // for the line height.
    for (std::string_view rest = kReadyReckonerText;; ++lineCount) {
      size_t nl = rest.find('\n');
      std::string line(rest.substr(0, nl));
      if (line.rfind("   ", 0) == 0 && previous.empty() && noteLines.size() < 2) noteLines.push_back(lineCount);
      previous = line;
      if (nl == std::string_view::npos) break;
      rest.remove_prefix(nl + 1);
    }
    double lineHeight = (textBottom - 20) / (lineCount + 1);
    for (int line : noteLines) {
      auto dot = newImage(c, "IMG/ToolsScene/dot.png", 7, 7);
      dot->x = 23;
      // The text starts at 20 and the dot is centred on its line: with a text bottom of 566, 39
      // lines are 14 points each, and the dots stand at 167 and 279.
      dot->y = 20 + (line + 0.5) * lineHeight;
    }
    auto heading = placeText(c, "Quick TM Calculator", textLeft, textBottom + 16, kTopLeft, kInk, {G().font1, 16});
    // Centre of the first row, 10 points below the heading and taking half a row as 15. The rows
    // follow 36 apart, so the Answer row lies 72 further down.
    double rowY = bottomOf(*heading) + 10 + 15;
    const char* labels[] = {"Radius (metres):", "Lift Capacity (tonnes):", "Answer:"};
    for (int i = 0; i < 3; ++i) {
      placeText(c, labels[i], textRight - 100, rowY + 36.0 * i, kMiddleRight, kInk, {G().font1, 13});
    }
    auto answer = placeText(c, "None", textRight, rowY + 72, kMiddleRight, kInk, {G().font1, 13});

    // The edit handler is made before the fields exist, so it reaches them through this shared
    // list. The pointers are weak because the fields hold the handler, and strong ones would form
    // a cycle that keeps them alive.
    auto fields = std::make_shared<std::vector<std::weak_ptr<TextField>>>();
    kit::DecimalFieldOptions o;
    o.x = textRight - 35;
    o.onEdit = guard(answer, [fields](Text& a, TextField&) {
      // Entry 0 is the radius and entry 1 the capacity, in the order of the loop below, which must
      // have added both before an edit is handled.
      auto radius = (*fields)[0].lock(), capacity = (*fields)[1].lock();
      if (!radius || !capacity) return;
      auto r = kit::readField(*radius), t = kit::readField(*capacity);
      // A radius of 2.50 and a capacity of 4.00 give a product of 10; if either field yields no
      // value, the answer goes back to None.
      a.setText(r && t ? plainNumber(*r * *t) : "None");
    });
    // The rows rise above the keyboard, but the calculator's heading stops at
    // the top of the view, so the field being edited never leaves the screen.
    double limit = -heading->y;
    // The heading is placed by its top edge, so with its y at 582 the limit is -582, which brings
    // it exactly to the top of the view.
    o.onEvent = guard(sv, [limit](ScrollView& s, TextField&, const FieldEvent& ev) {
      if (ev.phase == FieldPhase::Began) scrollDown(s, 200, limit);
    });
    // Stays empty when there is no bottom bar or the bar has no children.
    std::weak_ptr<Object> barImage;
    if (bar && bar->numChildren() > 0) barImage = bar->child(0);
    // Both fields share the options and handlers and differ only in y.
    for (int i = 0; i < 2; ++i) {
      o.y = rowY + 36.0 * i;
      auto f = kit::newDecimalField(c, o);
      fields->push_back(f);
      kit::nativeFieldClip(f, {}, barImage, kit::ClipEdges::BelowOnly);
    }
    return rowY + 72 + 15;
  }
};

// Ties the page to the scene name that the information page's Instructions button goes to, for
// tools other than the Pad Size Calculator.
ENG_REGISTER_SCENE(scene::kToolsInstructions, ToolsInstructionsScene);

}  // namespace
}  // namespace app
