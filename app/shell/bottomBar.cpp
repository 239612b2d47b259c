/*
 * Builds one button bar, split over two pages, at the foot of the stage and keeps the current
 * page's button lit. createBottomBar walks the entry table and leaves the group and button handles
 * in the module state that the other functions read. A completed tap either flips the bar's page
 * or marks a new page id and changes scene; some screens also call changePage when shown. Before
 * the bar exists, changePage only records the id, and the build colours the buttons from it.
 */
#include "shell/bottomBar.hpp"

#include "shell/drawing.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "shell/globals.hpp"
#include "shell/sceneChange.hpp"
#include "shell/sceneNames.hpp"

namespace app {

using namespace eng;
using pindleLib::TouchAreaButton;

namespace {

constexpr double kBarHeight = 44;

// A bar tap ends the article and FAQ pages' visit: their page stack and where
// level-1 back returns go, so nothing of it reaches the next visit.
void endPageVisit() {
  auto& g = G();
  g.pageHistory.clear();
  g.initialPrevScene.reset();
}

struct BottomBarEntry {
  const char* id;
  const char* image;
  double iconW, iconH;
  double yOffset;
  const char* topScene;  // nullptr: a page flip
};

const BottomBarEntry kEntries[] = {
    {"tools", "IMG/HomeScene/toolsButton.png", 24, 35, 0, scene::kTools},
    {"training", "IMG/HomeScene/trainingButton.png", 33, 38, 2, scene::kTraining},
    {"info", "IMG/HomeScene/infoButton.png", 47, 35, 0, scene::kInfo},
    {"oskratv", "IMG/HomeScene/oskratvButton.png", 41, 33, 0, scene::kOskratv},
    {"more", "IMG/HomeScene/moreButton.png", 24, 27, 0, nullptr},
    {"more2", "IMG/HomeScene/moreButton.png", 24, 27, 0, nullptr},
    {"news", "IMG/HomeScene/newsButton.png", 24, 35, 0, scene::kNews},
    {"contact", "IMG/HomeScene/contactButton.png", 33, 34, 0, scene::kContact},
};
constexpr double kXOffset = 0;

// The group keeps the pages and buttons alive; the list holds weak handles only. The initial id
// "home" matches no entry, so no button is lit until a page is marked.
struct BarState {
  GroupPtr group;
  std::vector<std::weak_ptr<TouchAreaButton>> buttons;
  std::string currentPageId = "home";
};
BarState& barState() { return moduleState<BarState>(); }

std::vector<pindleLib::TouchAreaButtonPtr> liveButtons() {
  std::vector<pindleLib::TouchAreaButtonPtr> out;
  for (auto& w : barState().buttons)
    if (auto b = w.lock()) out.push_back(b);
  return out;
}

// The current page's button lit, the others dimmed.
void recolour() {
  for (auto& b : liveButtons()) b->image()->setFillColor(b->id == currentPageId() ? 1 : 0.7);
}

void showPage(int page) {
  // Child 0 is the bar image and children 1 and 2 are the pages, so a page number is also its
  // child index.
  if (!barState().group || barState().group->numChildren() < 3) return;
  barState().group->child(1)->isVisible = page == 1;
  barState().group->child(2)->isVisible = page == 2;
}

void runAction(const BottomBarEntry& e) {
  std::string id = e.id;
  if (id == "more") {
    showPage(2);
    return;
  }
  if (id == "more2") {
    showPage(1);
    return;
  }
  // The page-flip entries must have returned before this line: their topScene is null and cannot
  // be compared with a string.
  if (rt().scenes().currentName() == e.topScene) return;
  changePage(id);
  gotoScene(e.topScene);
}

}  // namespace

std::vector<pindleLib::TouchAreaButtonPtr> bottomBarButtons() { return liveButtons(); }

eng::GroupPtr bottomBarGroup() { return barState().group; }

std::shared_ptr<Image> bottomBarImage() {
  if (!barState().group || barState().group->numChildren() == 0) return nullptr;
  // The cast relies on the image being the first child put into the bar.
  return std::static_pointer_cast<Image>(barState().group->child(0));
}

GroupPtr createBottomBar() {
  auto& g = G();
  if (barState().group) return barState().group;

  auto bar = std::make_shared<Group>();
  bar->debugName = "bottomBar";
  rt().stage().insert(bar);
  barState().group = bar;
  auto img = newImage(bar.get(), "IMG/HomeScene/bottombar.png", g.totalWidth, kBarHeight);
  double left = img->x - img->width() / 2;

  int counter = 0;
  double cellW = img->width() / 5;
  std::shared_ptr<Group> page;
  int pageNo = 0;
  for (const auto& e : kEntries) {
    // The counter runs 1 to 5 and then drops to 0, so the sixth entry, more2, opens page two with
    // the last three buttons.
    if (counter == 0) {
      counter = 1;
      page = newGroup(bar.get());
      page->x = img->x;
      page->y = img->y;
      ++pageNo;
      if (pageNo > 1) {
        page->isVisible = false;
        cellW = img->width() / 3;
      }
    }
    auto b = pindleLib::newTouchAreaButton(page.get(), e.image, e.iconW, e.iconH, cellW, 44);
    // Measured from the page's centre: with a bar 320 wide, page one's cells are 64 wide and its
    // buttons sit at -128, -64, 0, 64 and 128.
    b->x = left + cellW * counter - cellW / 2 - page->x;
    b->y = img->y - 3 - page->y;
    auto icon = b->image();
    icon->x = kXOffset;
    // Aligns the icons by their lower edge, at 21 + yOffset, whatever their height: 35 high gives
    // a centre of 3.5.
    icon->y = 44.0 / 2 - 1 - e.iconH / 2 + e.yOffset;
    icon->setFillColor(0.7);
    b->id = e.id;
    b->page = page;
    const BottomBarEntry* entry = &e;
    b->touchBegan = [](TouchAreaButton& self, const TouchEvent&) { self.image()->setFillColor(0.3); };
    b->touchEnded = [entry](TouchAreaButton&, bool cancelled) {
      endPageVisit();
      if (!cancelled) runAction(*entry);
      recolour();  // a release that changed no page leaves the lit button as it was
    };
    barState().buttons.push_back(b);
    ++counter;
    if (counter > 5) counter = 0;
  }

  placeByCentre(*bar, rt().metrics().contentWidth / 2, g.bottomSide - kBarHeight / 2);

  recolour();
  // The bar stays above whatever else is put on the stage. Only work puts
  // anything there, and the frame after work still runs: a watcher.
  bar->enterFrameId = rt().addWatcher([] {
    if (auto& bg = barState().group) bg->toFront();
  });

  // The resting place is read before the bar is moved below the screen edge to start its slide.
  double target = bar->y;
  double half = bar->contentBounds().height() / 2;
  TransitionSpec slide;
  slide.from = TransitionProps{.y = g.bottomSide + half};
  slide.to.y = target;
  slide.time = 400;
  bar->y = g.bottomSide + half;
  rt().transition(bar, slide);
  return bar;
}

double bottomBarTop() { return G().bottomSide - kBarHeight; }

std::string& currentPageId() { return barState().currentPageId; }

void changePage(const std::string& id) {
  currentPageId() = id;
  recolour();
  for (auto& b : liveButtons()) {
    // An id without a button dims them all and leaves the visible page as it was.
    if (b->id != id) continue;
    auto page = b->page.lock();
    if (!page || !barState().group) return;
    barState().group->child(1)->isVisible = false;
    barState().group->child(2)->isVisible = false;
    page->isVisible = true;
    return;
  }
}

}  // namespace app
