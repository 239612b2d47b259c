// Tools menu, category lists, tool information and instructions pages.
#include <gtest/gtest.h>

#include "app_fixture.hpp"
#include "shell/bottomBar.hpp"
#include "shell/settings.hpp"
#include "shell/skeleton.hpp"
#include "tools/toolsInfo.hpp"

using namespace eng;
using testing_app::Booted;

namespace {

// Tool screens of other sections may not exist yet: a change to a missing
// scene prints a line and changes nothing.
bool triedToShow(Booted& b, const std::string& scene) {
  // Either outcome proves the name that was asked for, because the printed line carries it too.
  return b.scene() == scene || b->consoleHas("scene not found: " + scene);
}

// Returns titles in walk order, which the tests compare with the expected row order. Only texts
// that are direct children of the scroll content and have the doubled size 24 count, so another
// text of that size placed there would be taken for a tile.
std::vector<std::string> tileTitles(Booted& b) {
  std::vector<std::string> out;
  b->walk([&](const ObjectPtr& o) {
    if (o->kind() != Kind::Text || !o->parent() || o->parent()->debugName != "scrollContent") return;
    auto t = std::static_pointer_cast<Text>(o);
    if (t->fontSize == 24) out.push_back(t->text());  // tile titles at size 12
  });
  return out;
}

// Scrolls the object's scroll view so that the object stands in view, then taps it.
void tapInView(Booted& b, const ObjectPtr& o) {
  // A failed ASSERT leaves only this helper; the calling test runs on and fails at its next check.
  ASSERT_TRUE(o);
  // Stops at the nearest enclosing scroll view. An object outside any scroll view is tapped where
  // it stands.
  for (Group* p = o->parent(); p; p = p->parent()) {
    if (p->kind() != Kind::ScrollView) continue;
    auto* sv = static_cast<ScrollView*>(p);
    double viewMiddle = sv->contentBounds().centerY();
    // Shifts the content by the distance between the two middles: a view middle of 240 and an
    // object at 600 change an offset of 0 to -360.
    sv->setContentY(sv->contentY() + viewMiddle - o->contentBounds().centerY());
    break;
  }
  b->frame();
  b->tapObject(o);
}
void tapText(Booted& b, const std::string& text) { tapInView(b, b->findText(text)); }

// The index has to be stored before the scene change, because the page picks its entry from this
// variable.
void showTool(int index) {
  rt().scenes().setVariable("toolsInfoScene", index);
  app::gotoScene("toolsInfoScene");
}

// Gives null when the header group has no text of its own, so compare the result before using it
// wherever a title may be missing.
std::shared_ptr<Text> header(Booted& b) {
  std::shared_ptr<Text> out;
  b->walk([&](const ObjectPtr& o) {
    if (!out && o->kind() == Kind::Text && o->parent() && o->parent()->debugName == "header")
      out = std::static_pointer_cast<Text>(o);
  });
  return out;
}

}  // namespace

// Each round starts and ends on the tools menu, which lets the next category be tapped without a
// fresh boot.
TEST(ToolsMenu, CategoryRowsListTheirToolsAndTheInformationPageGoesBackToTheLastList) {
  Booted b;
  b->tapText("Tools");
  ASSERT_EQ(b.scene(), "toolsScene");
  EXPECT_EQ(header(b)->text(), "Tools");
  EXPECT_TRUE(b->findText("Tools for those planning lifts"));
  EXPECT_TRUE(b->findText("Calculation tools for examiners"));

  struct Case {
    const char* category;
    std::vector<std::string> titles;
  } cases[] = {
      {"Lift Planning",
       {"Lift Plan Preparation", "Pad Size Calculator", "Ready Reckoner", "Sling Selector", "Sail Effect of Wind"}},
      {"Thorough Examination",
       {"Test Load Calculator", "Sink Rate Calculator", "Calibration Check Calculator",
        "Stability Test Load Calculator"}},
  };
  for (auto& c : cases) {
    // Clears the tools mark first, so the check after the tap shows that the row sets it.
    app::changePage("home");
    b->tapText(c.category);
    ASSERT_EQ(b.scene(), "toolsSelectedScene");
    EXPECT_EQ(app::currentPageId(), "tools");
    EXPECT_EQ(header(b)->text(), c.category);
    EXPECT_EQ(tileTitles(b), c.titles);

    // The last row opens its information page; back returns to this list.
    tapText(b, c.titles.back());
    ASSERT_EQ(b.scene(), "toolsInfoScene");
    EXPECT_EQ(header(b)->text(), c.titles.back());
    b->tapImage("IMG/ToolsScene/back.png");
    EXPECT_EQ(b.scene(), "toolsSelectedScene");
    EXPECT_EQ(header(b)->text(), c.category);
    b->tapImage("IMG/ToolsScene/back.png");
    EXPECT_EQ(b.scene(), "toolsScene");
    EXPECT_EQ(app::currentPageId(), "tools");
  }
  // The last tile tapped was the fourth examination tool, which follows the five planning tools: 5
  // + 4 = 9.
  EXPECT_EQ(rt().scenes().getVariable("toolsInfoScene"), 9);
}

TEST(ToolsMenu, ListWithoutStoredCategoryShowsExaminationToolsUnderAnEmptyTitle) {
  Booted b;
  app::gotoScene("toolsSelectedScene");
  EXPECT_EQ(header(b), nullptr);  // no title text at all
  // Four tiles match the examination list; the planning list would give five.
  EXPECT_EQ(tileTitles(b).size(), 4u);
  EXPECT_TRUE(b->findText("Test Load Calculator"));
}

TEST(ToolsInfo, EntriesTitlesBacksAndStarts) {
  Booted b;
  app::gotoScene("toolsInfoScene");  // nothing stored: entry 1
  EXPECT_EQ(header(b)->text(), "Lift Plan Preparation");
  EXPECT_EQ(header(b)->fontSize, 30);

  // Stands in for a category tap, so that going back finds a list to show.
  rt().scenes().setVariable("toolsSelectedScene", {{"category", "lift"}, {"title", "Lift Planning"}});
  for (int i = 1; i <= 11; ++i) {
    const auto& info = app::toolInfo(i);
    showTool(i);
    EXPECT_EQ(header(b)->text(), info.title);
    // Texts are made at twice their size: entries 1 to 7 expect 30, the later ones 28.
    EXPECT_EQ(header(b)->fontSize, 2 * (i >= 8 ? 14 : 15)) << i;
    b->tapImage("IMG/ToolsScene/back.png");
    // Entry 10 belongs to neither category list, so its back button leads to the menu itself.
    EXPECT_EQ(b.scene(), i == 10 ? "toolsScene" : "toolsSelectedScene") << i;

    // Back has left the page, so it is shown again before Start is tried.
    showTool(i);
    app::changePage("home");
    tapText(b, "Start");
    EXPECT_TRUE(triedToShow(b, info.firstScene)) << i;
    EXPECT_EQ(app::currentPageId(), "tools");
  }
  EXPECT_EQ(app::toolInfo(2).firstScene, "ToolsPages.PadSize.padSizeCalc1");
  EXPECT_EQ(app::toolInfo(11).firstScene, "ToolsPages.SafetySystemsCheck.safetySystemsCheck");

  // A value above 11, one below 1, a fraction and a text all fall back to entry 1. The text "3" is
  // not converted to a number.
  for (eng::Json junk : {eng::Json(12), eng::Json(0), eng::Json(2.5), eng::Json("3")}) {
    rt().scenes().setVariable("toolsInfoScene", junk);
    EXPECT_EQ(app::storedToolIndex(), 1) << junk;
  }
}

TEST(ToolsInfo, InstructionsButtonDisclaimerAndVideoRow) {
  Booted b;
  // Gives -1 for a missing text, so that the comparison fails instead of reading from an empty
  // list.
  auto textTop = [&](const std::string& startsWith) {
    auto ts = b->findTexts(startsWith);
    return ts.empty() ? -1.0 : ts.front()->contentBounds().yMin;
  };
  // Which entries show Instructions, and where the disclaimer stands.
  for (int i = 1; i <= 11; ++i) {
    showTool(i);
    bool shown = i <= 3 || i == 5 || i == 10;
    EXPECT_EQ(b->findText("Instructions") != nullptr, shown) << i;
    auto disclaimer = b->findTexts("This tool is for guidance only");
    ASSERT_EQ(disclaimer.size(), 1u);
    bool padSentence = disclaimer[0]->text().find("pad assembly configurations") != std::string::npos;
    EXPECT_EQ(padSentence, i == 2) << i;
    auto label = b->findText("Disclaimer:");
    ASSERT_TRUE(label);
    // The label and the paragraph are two texts with the same top left corner, so they must move
    // together.
    EXPECT_EQ(label->contentBounds().yMin, disclaimer[0]->contentBounds().yMin);
    EXPECT_EQ(label->contentBounds().xMin, disclaimer[0]->contentBounds().xMin);
    if (i == 4) {
      double descriptionBottom = b->findTexts("This tool helps with choosing")[0]->contentBounds().yMax;
      EXPECT_DOUBLE_EQ(textTop("This tool is for guidance"), descriptionBottom + 10);
    }
    EXPECT_EQ(b->findText("Pre-Operational Checks") != nullptr && i != 10, false);
  }

  showTool(10);
  auto note = b->findTexts("OSKRA TV videos and this tool are NOT");
  ASSERT_EQ(note.size(), 1u);
  auto button = b->findImage("IMG/ToolsScene/emptyButtonSmall.png");
  // The button's top edge touches the note's bottom edge, with no gap between them.
  EXPECT_DOUBLE_EQ(button->contentBounds().yMin, note[0]->contentBounds().yMax);
  tapInView(b, b->findImage("IMG/OSKRATVScene/tv-preop-checks.jpg"));
  EXPECT_EQ(b.scene(), "oskraPreOperationalChecksScene");
  // The video row leaves the tools section, so the bar's mark has to move with it.
  EXPECT_EQ(app::currentPageId(), "oskratv");
}

TEST(ToolsInfo, DragAnywhereInTheBandScrollsAndTheTileStillHandsOverPastTenPoints) {
  // The default shape's content is 320 x 480; x = 10 is left of every text and button.
  Booted b;
  showTool(10);
  b->frame();
  auto icon0 = b->findImage("IMG/OSKRATVScene/tv-preop-checks.jpg");
  ASSERT_TRUE(icon0);
  // Two steps up, past the content group, reach the scroll view. The kind check that follows has
  // to hold before sv is used.
  auto* sv = static_cast<ScrollView*>(icon0->parent()->parent());
  ASSERT_EQ(sv->kind(), Kind::ScrollView);
  ASSERT_LT(sv->minContentY(), 0) << "the page must be taller than its band";
  // Starting 40 points above the bar keeps the finger inside the band and off the bar itself.
  double y = app::bottomBarImage()->contentBounds().yMin - 40;
  b->drag(10, y, 10, y - 100);
  EXPECT_LT(sv->contentY(), -50);

  // Ten points of travel in either direction still count as a tap; the eleventh hands the touch to
  // the scroll view.
  struct Case {
    double dy;
    bool acts;
  } cases[] = {{10, true}, {-10, true}, {11, false}, {-11, false}};
  for (auto c : cases) {
    showTool(10);
    b->frame();
    auto icon = b->findImage("IMG/OSKRATVScene/tv-preop-checks.jpg");
    auto* view = static_cast<ScrollView*>(icon->parent()->parent());
    // Starting away from the top leaves room both ways: 11 points down end at -9, 11 points up at
    // -31. From 0 a downward slide would already be at the end of the content.
    view->setContentY(-20);
    b->frame();
    auto ib = icon->contentBounds();
    double x = ib.centerX(), y0 = ib.centerY();
    b->touch(TouchPhase::Began, x, y0);
    b->touch(TouchPhase::Moved, x, y0 + c.dy);
    b->touch(TouchPhase::Ended, x, y0 + c.dy);
    b->frame();
    EXPECT_EQ(b.scene() == "oskraPreOperationalChecksScene", c.acts) << c.dy;
    // The view takes the full distance, including the points travelled before the handover: -20 +
    // 11 = -9.
    if (!c.acts) EXPECT_DOUBLE_EQ(view->contentY(), -20 + c.dy) << c.dy;
  }
}

TEST(ToolsInfo, PadSizeInstructionsOpenTheSiteDocumentAndThePageStays) {
  Booted b;
  showTool(2);
  tapText(b, "Instructions");
  EXPECT_EQ(b.scene(), "toolsInfoScene");
  // Comparing the whole list also proves that the document was opened just once.
  EXPECT_EQ(b->system().openedUrls,
            std::vector<std::string>{app::settings().siteBase + "/downloads/Pad-Size-Calc-Instructions.pdf"});

  // Entry 3 has a page of its own for instructions. Going back shows the same entry because the
  // stored index has not changed.
  showTool(3);
  tapText(b, "Instructions");
  EXPECT_EQ(b.scene(), "toolsInstructionsScene");
  EXPECT_EQ(header(b)->text(), "Ready Reckoner");
  b->tapImage("IMG/ToolsScene/back.png");
  EXPECT_EQ(b.scene(), "toolsInfoScene");
  EXPECT_EQ(header(b)->text(), "Ready Reckoner");
}

TEST(ToolsInstructions, DocumentsPictureAndStartPerEntry) {
  Booted b;
  const std::string site = app::settings().siteBase;
  struct Case {
    int index;
    const char* row;
    std::string url;  // empty: the row opens nothing
    bool heading, picture, start;
  } cases[] = {
      {1, "Annex L", site + "/downloads/Annex-L-App-Upload.pdf", false, false, true},
      {5, "Beaufort Scale", site + "/downloads/Beaufort-Scale.pdf", true, true, false},
      {10, "Instructions", "", true, false, true},
  };
  for (auto& c : cases) {
    // One Booted serves all three entries, so addresses opened in an earlier round have to go
    // first.
    b->system().openedUrls.clear();
    showTool(c.index);
    app::gotoScene("toolsInstructionsScene");
    EXPECT_EQ(b->findText("PDF Documents") != nullptr, c.heading) << c.index;
    EXPECT_EQ(b->findImage("IMG/ToolsScene/sail_instr.png") != nullptr, c.picture) << c.index;
    EXPECT_EQ(b->findText("Start") != nullptr, c.start) << c.index;
    tapText(b, c.row);
    EXPECT_EQ(b.scene(), "toolsInstructionsScene");
    EXPECT_EQ(b->system().openedUrls, c.url.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.url});
  }
  // Entry 10's Start shows the pre-operational checks page.
  tapText(b, "Start");
  EXPECT_TRUE(triedToShow(b, "ToolsPages.PreopCheck.preopCheck1"));

  // A slide that begins on a document row scrolls the page and opens nothing.
  showTool(5);
  app::gotoScene("toolsInstructionsScene");
  b->system().openedUrls.clear();
  auto row = b->findImage("IMG/ToolsScene/smallBar.png");
  auto* sv = static_cast<ScrollView*>(row->parent()->parent());
  // Begins at the bottom end, so the 60 point downward slide has room to raise the offset.
  sv->setContentY(sv->minContentY());
  b->frame();
  auto rb = row->contentBounds();
  b->drag(rb.centerX(), rb.centerY(), rb.centerX(), rb.centerY() + 60);
  EXPECT_TRUE(b->system().openedUrls.empty());
  EXPECT_GT(sv->contentY(), sv->minContentY());
}

TEST(ToolsInstructions, QuickTmMultipliesAndScrollsToTheBottomWhenEditingBegins) {
  Booted b;
  showTool(3);
  app::gotoScene("toolsInstructionsScene");
  EXPECT_EQ(b->findImages("IMG/ToolsScene/dot.png").size(), 2u);
  auto fields = b->fields();
  ASSERT_EQ(fields.size(), 2u);
  auto radius = fields[0], capacity = fields[1];
  // Found by its starting text and then kept: once an answer replaces "None", the same search
  // would no longer find it.
  auto answerText = b->findText("None");
  ASSERT_TRUE(answerText);
  auto shown = [&] { return answerText->text(); };
  EXPECT_EQ(shown(), "None");

  auto* sv = static_cast<ScrollView*>(radius->parent()->parent());
  auto heading = b->findText("Quick TM Calculator");
  double viewTop = sv->contentBounds().yMin;
  // The offset that lifts the heading to the top of the view is viewTop minus the heading's top.
  // The content must be able to scroll beyond that, or the end of the page would stop the heading
  // short.
  ASSERT_LT(sv->minContentY(), viewTop - heading->contentBounds().yMin);
  b->type(radius, "2,5");  // editing begins: a 200 ms scroll down
  // Halfway through the 200 ms the page has moved but not arrived; the further 120 ms go past the
  // end.
  b->advance(100);
  EXPECT_LT(sv->contentY(), 0);
  EXPECT_GT(heading->contentBounds().yMin, viewTop);
  b->advance(120);
  // Towards the bottom, until the calculator's heading reaches the top of the view.
  EXPECT_DOUBLE_EQ(heading->contentBounds().yMin, viewTop);
  EXPECT_GT(radius->contentBounds().yMin, viewTop);
  EXPECT_EQ(radius->text(), "2.5");
  EXPECT_EQ(shown(), "None");

  // Both fields must read as numbers, otherwise the answer is "None". Zero is a valid input, so 0
  // x 7.5 shows "0", and 0.1 x 3 shows "0.3" without the binary remainder.
  struct Case {
    const char* r;
    const char* c;
    const char* answer;
  } cases[] = {{"2.5", "4", "10"}, {"0.1", "3", "0.3"}, {"0", "7.5", "0"}, {".", "4", "None"},
               {"", "4", "None"},  {"1.2.3", "", "None"}};
  for (auto& c : cases) {
    b->type(radius, c.r);
    b->type(capacity, c.c);
    EXPECT_EQ(shown(), c.answer) << c.r << " x " << c.c;
  }
  EXPECT_EQ(radius->text(), "1.23");
  // Unlike the Next button of a tool page, unreadable input here raises no alert.
  EXPECT_TRUE(b->alerts().all().empty());
}

TEST(ToolsInstructions, QuickTmFieldsHideOnlyBelowTheBarsTopEdge) {
  Booted b;
  b->advance(500);
  showTool(3);
  app::gotoScene("toolsInstructionsScene");
  std::vector<std::shared_ptr<TextField>> fields;
  b->walk([&](const ObjectPtr& o) {
    if (o->kind() == Kind::TextField) fields.push_back(std::static_pointer_cast<TextField>(o));
  }, false);
  ASSERT_EQ(fields.size(), 2u);
  auto f = fields[0];
  auto* sv = static_cast<ScrollView*>(f->parent()->parent());
  double barTop = app::bottomBarImage()->contentBounds().yMin;
  double headerBottom = b->findImage("IMG/HomeScene/topbar.png")->contentBounds().yMax;
  // Edges are measured at offset 0, so adding an offset gives the edge's place after scrolling.
  sv->setContentY(0);
  double top0 = f->contentBounds().yMin, bottom0 = f->contentBounds().yMax;
  // The field has to start beneath the bar, or the hidden cases below would test nothing.
  ASSERT_GT(bottom0, barTop);
  auto visibleAt = [&](double offset) {
    sv->setContentY(offset);
    // Makes sure the view accepted the offset unchanged; a limited one would put the edges
    // elsewhere.
    EXPECT_DOUBLE_EQ(sv->contentY(), offset);
    b->frame();
    return f->isVisible;
  };
  EXPECT_FALSE(visibleAt(0));
  // Leaves the bottom edge one point below the bar's top, which is enough to hide the field.
  EXPECT_FALSE(visibleAt(barTop + 1 - bottom0));
  EXPECT_TRUE(visibleAt(barTop - bottom0));            // bottom edge exactly on the bar's top edge
  // The top edge ends 5 points above the header's bottom edge. A field clipped by the tool page
  // kit would hide here; these fields react only to the bar.
  EXPECT_TRUE(visibleAt(headerBottom - 5 - top0));     // partly above the header: still shown
}
