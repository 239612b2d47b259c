// The safety systems check's recommendation list.
#include <cmath>

#include "tools/ToolsPages/SafetySystemsCheck/safetySystemsCheckHelper.hpp"
#include "tools/ToolsPages/SafetySystemsCheck/safetySystemsCheckScenes.hpp"
#include "tools/ToolsPages/kit.hpp"
#include "engine/core/listView.hpp"
#include "shell/sceneNames.hpp"

namespace app::safetySystemsCheck {
namespace {

namespace helper = safetySystemsCheckHelper;

const eng::Color kRowBlue{231 / 255.0, 249 / 255.0, 255 / 255.0, 1};
// Read in two places: the list's height leaves room for the button, and the button's centre is set
// half this height above its lower edge.
constexpr double kRestartHeight = 29;

// A thin bar at the list's right edge that shows where the list stands;
// hidden while everything fits.
void addScrollBar(eng::Group* parent, const std::shared_ptr<eng::ScrollView>& list) {
  // With anchorY at 0, b.y below is the bar's upper edge, so the height set there grows downwards.
  auto bar = newRect(parent, 0, 0, 3, 0);
  bar->setFillColor(0, 0, 0, 0.35);
  bar->anchorY = 0;
  auto place = eng::guard(eng::owners(bar, list), [](eng::RectObj& b, eng::ScrollView& l) {
    // The bar is to the view as the view is to the whole list. With a view of 200 and content of
    // 800 it is 50 high; at contentY -300 of a range of -600, along is 0.5 and the bar starts 0.5
    // * 150 = 75 points below the list's top.
    double view = l.viewHeight(), total = l.contentHeight();
    b.isVisible = total > view + 0.5;
    if (!b.isVisible) return;
    double h = view * view / total;
    double range = l.minContentY();  // most negative offset
    double along = range < 0 ? l.contentY() / range : 0;
    b.setSize(3, h);
    b.x = l.x + l.viewWidth() - 3;
    b.y = l.y + along * (view - h);
  });
  place();
  bar->enterFrameId = eng::rt().addWatcher(place, bar);  // the list moves only by work (a drag, its coast)
}

// Lays the page out from the top down: the lead-in texts move y, and the list takes its top from
// where y ends. Text that is added or enlarged above therefore shifts the list as well.
class Recommendation : public kit::ToolPage {
  void create(const eng::SceneEvent&) override {
    buildFrame("Safety Systems Recommendation", backToInfo, 12);
    double areaTop = bandTop();
    double areaBottom = m.topSide + G().bottomBarTopY + 2;
    auto* g = container.get();

    // Lead-in texts, each directly under the one before.
    double y = areaTop + 10;
    auto lead = [&](const std::string& s, double size) {
      y = bottomOf(
          *placeText(g, s, m.centerX, y, kTopCentre, kInk, {G().boldedFont, size, kColumn, eng::Align::Center}));
    };
    // rec only picks the case here; the getters called without an argument work the answers out of
    // the store again. A re-installation shows just its hint above the list, without the
    // conformity sentence or the notes.
    const auto* rec = helper::getRecommendationData();
    if (!rec) {
      lead(kNoRecommendation, 12);
    } else if (helper::isReinstallation()) {
      lead(helper::getReinstallationHint(), 10);
    } else {
      if (auto c = helper::getConformity()) lead(*c, 12);
      for (const auto& n : helper::getNotes()) lead(n, 10);
      lead(helper::getRequirementsHint(), 10);
    }

    double listWidth = 0.9 * m.totalWidth;
    double listHeight = std::abs(areaBottom - 40 - kRestartHeight - y);
    double listTop = y + 10;

    auto frame = newRect(g, m.centerX, listTop + listHeight / 2, listWidth * 1.02, listHeight * 1.015);
    frame->setFillColor(0, 0, 0, 0.05);

    auto list = eng::ListView::make({.width = listWidth,
                                     .height = listHeight,
                                     .hideBackground = true,
                                     .listener = [](const eng::TouchEvent&) { eng::rt().setKeyboardFocus(nullptr); }});
    list->setAnchor(0, 0);
    list->x = m.centerX - listWidth / 2;
    list->y = listTop;
    g->insert(list);

    // Rows of one text each, as high as the text and 10 points more; white and blue by turns.
    auto rows = std::make_shared<std::vector<std::string>>(helper::getEffects());
    for (const auto& a : helper::getAdvices()) rows->push_back(a);
    // Used for measuring and for building, so a row's height fits the text drawn in it. The shared
    // pointer keeps the strings alive for rows built after create has returned.
    auto rowText = [rows, listWidth](eng::Group* parent, size_t i) {
      return placeText(parent, (*rows)[i], listWidth / 2, 0, kCentre, kInk,
                       {G().font1, 12, 0.96 * listWidth, eng::Align::Center});
    };
    std::vector<double> heights;
    // This group is not inserted into the page; it only holds the texts while their heights are
    // taken.
    auto measuring = std::make_shared<eng::Group>();
    for (size_t i = 0; i < rows->size(); ++i) {
      auto text = rowText(measuring.get(), i);
      heights.push_back(text->height() * text->yScale + 10);
    }
    list->buildRow = eng::guard(list, [rowText, listWidth](eng::ListView& l, eng::Group& row, size_t i) {
      double h = l.rowHeight(i);
      auto rect = std::make_shared<eng::RectObj>(listWidth, h);
      row.insert(rect);
      if (i % 2 == 1)
        rect->fill = kRowBlue;
      else
        rect->setFillColor(1);
      auto text = rowText(&row, i);
      rect->x = listWidth / 2;
      // h includes the 10 extra points, so centring leaves 5 above the text and 5 below.
      rect->y = text->y = h / 2;
    });
    list->setRows(heights);
    addScrollBar(g, list);

    // Where the bar rests (it may still be sliding in on the app's first screen).
    double barTop = m.topSide + G().bottomBarTopY;
    // With barTop at 400 the centre is 375.5, so the button spans 361 to 390. The FirstPage form
    // only changes the scene; it removes none of the stored answers.
    addRestartButton(g, {.form = kit::RestartForm::FirstPage,
                         .x = m.centerX,
                         .y = barTop - 10 - kRestartHeight / 2,
                         .firstPage = kForm});
  }
};

}  // namespace

ENG_REGISTER_SCENE(scene::kSafetyResult, Recommendation);

}  // namespace app::safetySystemsCheck
