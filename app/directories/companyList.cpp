#include "directories/companyList.hpp"

#include "shell/listRows.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/guard.hpp"
#include "engine/core/listView.hpp"
#include "engine/core/runtime.hpp"
#include "shell/globals.hpp"
#include "shell/listRows.hpp"
#include "shell/pindleLib.hpp"
#include "shell/skeleton.hpp"

namespace app {

using namespace eng;

namespace {

constexpr double kWrap = 230;
constexpr double kTextLeft = 10;
constexpr double kInfoArea = 39;
constexpr double kStripW = 10, kStripH = 423, kAreaW = 36, kAreaH = 440;
// The shrinking stops at a small floor, so a very narrow screen cannot loop for ever.
constexpr int kFloorHundredths = 5;

double infoCentreX(double w) { return w - 20 - kInfoArea / 2; }

void placeLine(Text& t, double scale) {
  t.xScale = t.yScale = scale;
  t.x = kTextLeft;
}

// One row, built by the list when it comes near the band: the row group's origin is its top-left corner.
void addRow(Group& g, const directory::CompanyRow& row, double lineScale,
            const std::function<void(const directory::CompanyRow&)>& onInfo, const std::weak_ptr<ScrollView>& wsv) {
  double w = G().totalWidth, mid = kCompanyRowHeight / 2;
  auto bar = newImage(&g, "IMG/ToolsScene/smallBar.png", w, kCompanyRowHeight);
  bar->x = w / 2;
  bar->y = mid;
  auto title = placeText(&g, row.title, kTextLeft, mid - 6, kMiddleLeft, kInk, {G().font1, 12, kWrap});
  placeLine(*title, lineScale);
  auto second =
      placeText(&g, row.town + " " + row.tel, kTextLeft, mid + 10, kMiddleLeft, grey(0.45), {G().font1, 11, kWrap});
  placeLine(*second, lineScale);

  auto info = pindleLib::newTouchAreaButton(&g, "IMG/TPDirectoryScene/infoButton.png", 21, 21, kInfoArea, kInfoArea);
  info->x = infoCentreX(w);
  info->y = mid;
  info->touchBegan = [](pindleLib::TouchAreaButton& b, const TouchEvent&) { b.image()->setFillColor(0.7); };
  info->touchMoved = [wsv](pindleLib::TouchAreaButton& b, const TouchEvent& ev) {
    if (std::abs(ev.y - ev.yStart) > 10) {
      b.image()->setFillColor(1);
      b.isFocus = false;
      pindleLib::scrollHandOver(ev, wsv.lock());
    }
  };
  // Every end the button reports opens the details, a slide out of its area included.
  info->touchEnded = [row, onInfo](pindleLib::TouchAreaButton& b, bool) {
    b.image()->setFillColor(1);
    if (onInfo) onInfo(row);
  };
}

}  // namespace

double companyLineScale(double screenWidth) {
  double limit = infoCentreX(screenWidth) - 0.55 * kInfoArea;
  // The box is made at twice the wrap width and shown at the scale.
  int hundredths = 50;
  while (hundredths > kFloorHundredths && kTextLeft + 2 * kWrap * hundredths / 100.0 > limit) --hundredths;
  return hundredths / 100.0;
}

std::string AlphabetIndexBar::getValue(double y) const {
  auto img = image.lock();
  if (!img) return kLabels[0];
  Bounds b = img->contentBounds();
  double cell = b.height() / 27;
  double index = cell > 0 ? std::ceil((y - b.yMin) / cell) : 1;
  int i = static_cast<int>(std::clamp(std::isfinite(index) ? index : 1.0, 1.0, 27.0));
  return kLabels[i - 1];
}

void AlphabetIndexBar::setScrollView(const std::string& label) const {
  auto sv = list.lock();
  if (!sv || !rows) return;
  for (size_t i = 0; i < rows->size(); ++i)
    if (directory::matchesLabel((*rows)[i].title, label)) {
      sv->setContentY(-static_cast<double>(i) * kCompanyRowHeight);
      return;
    }
}

std::shared_ptr<CompanyList> buildCompanyList(CompanyListOptions o) {
  auto list = std::make_shared<CompanyList>();
  auto& g = G();
  // Rows are built only near the band, so ten thousand cost about a screenful.
  auto sv = ListView::make({.width = g.totalWidth,
                            .height = g.bottomBarTopY - o.top + g.topSide + 2,
                            .hideBackground = true,
                            .listener = [](const TouchEvent&) {}});
  sv->setAnchor(0, 0);
  sv->x = g.leftSide;
  sv->y = o.top;
  sv->debugName = "companyList";
  if (o.parent) o.parent->insert(sv);
  list->scrollView = sv;
  list->rows = std::make_shared<const std::vector<directory::CompanyRow>>(std::move(o.rows));
  list->lineScale = companyLineScale(g.totalWidth);
  std::weak_ptr<ScrollView> wsv = sv;
  sv->buildRow = [rows = list->rows, scale = list->lineScale, onInfo = o.onInfo, wsv](Group& row, size_t i) {
    addRow(row, (*rows)[i], scale, onInfo, wsv);
  };
  sv->setRows(list->rows->size(), kCompanyRowHeight);

  if (list->rows->empty() && !o.emptyText.empty()) {
    list->emptyText = placeListMessage(&sv->content(), o.emptyText, g.totalWidth / 2, 0);
  }

  // The letter strip, fixed beside the list, shrunk to a short list area.
  double h = sv->viewHeight(), f = h < kStripH ? (h - 5) / kStripH : 1;
  list->indexGroup = newGroup(o.parent);
  list->indexGroup->debugName = "alphabetIndex";
  auto image = newImage(list->indexGroup.get(), "IMG/TPDirectoryScene/alphabetList.png", kStripW * f, kStripH * f);
  list->indexArea = newRect(list->indexGroup.get(), 0, 0, kAreaW * f, kAreaH * f);
  list->indexArea->isVisible = false;
  list->indexArea->isHitTestable = true;
  double right = sv->x + sv->viewWidth() + 5;
  list->indexGroup->x = right - kAreaW * f / 2;
  list->indexGroup->y = sv->y + h / 2;
  list->index.image = image;
  list->index.list = sv;
  list->index.rows = list->rows;

  AlphabetIndexBar bar = list->index;
  // Only a touch that began on the strip moves the list, and only until it slides off.
  auto active = std::make_shared<bool>(false);
  list->indexArea->touch = guard(list->indexArea, [bar, active](RectObj& area, const TouchEvent& ev) {
    switch (ev.phase) {
      case TouchPhase::Began:
        *active = true;
        rt().setFocus(area.shared_from_this(), ev.id);
        bar.setScrollView(bar.getValue(ev.y));
        return true;
      case TouchPhase::Moved:
        if (!*active) return false;
        if (!area.contentBounds().contains(ev.x, ev.y)) {
          *active = false;
          rt().clearFocus(ev.id);
          return true;
        }
        bar.setScrollView(bar.getValue(ev.y));
        return true;
      default:
        if (!*active) return false;
        *active = false;
        rt().clearFocus(ev.id);
        return true;
    }
  });
  return list;
}

}  // namespace app
