/*
 * Builds the frame that screens share and takes it down again. buildFrame() stacks the layers
 * inside one clipping container, sized from the metrics that the constructor binds; the header
 * must exist before the content, whose top is measured from it. hide() drops the references and
 * sweeps the listeners out of the view, then lets the subclass finish. Both the metrics and the
 * fonts must be set before the first frame is built.
 */
#include "shell/skeleton.hpp"

#include "shell/bottomBar.hpp"
#include "shell/sceneNames.hpp"

namespace app {

using namespace eng;

// --- wrappers ----------------------------------------------------------------------

std::shared_ptr<ScrollView> newScrollView(ScrollViewOptions opt) {
  opt.horizontalScrollDisabled = true;
  return ScrollView::make(opt);
}

// Clears the ids after removing the listeners, so a second sweep of the same object removes
// nothing twice.
static void sweepOne(Object& o) {
  if (o.enterFrameId) {
    rt().removeEnterFrame(*o.enterFrameId);
    o.enterFrameId.reset();
  }
  if (o.touch) o.touch = nullptr;
  if (o.globalTouchId) {
    rt().removeGlobalTouch(*o.globalTouchId);
    o.globalTouchId.reset();
  }
}

// Works depth first: the object itself, then its children from last to first. Groups recurse, so
// nested listeners are reached too.
void listenerSweep(Object& root) {
  sweepOne(root);
  if (!root.isGroup()) return;
  auto kids = static_cast<Group&>(root).children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    if ((*it)->isGroup())
      listenerSweep(**it);
    else
      sweepOne(**it);
  }
}

// --- skeleton ------------------------------------------------------------------------

Screen::Screen() : m(screen::metrics()) {}

// Acts only on the "will" phase. The sweep starts from view, so it still finds objects whose
// references were reset just before. onHide() runs while container and scrollView are still set,
// so an override can use them.
void Screen::hide(const SceneEvent& e) {
  if (e.phase != ScenePhase::Will) return;
  header.reset();
  bar.reset();
  content.reset();
  titleText.reset();
  if (view) listenerSweep(*view);
  onHide();
  container.reset();
  scrollView.reset();
}

void Screen::buildFrame(const FrameOptions& o) {
  container = std::make_shared<Container>();
  container->debugName = "clip";
  container->clip = {2 * m.leftSide, m.topSide, 2 * m.rightSide, m.bottomSide};
  view->insert(container);
  addBackground(o.background);
  makeHeader(o.title, o.titleSize);
  if (o.logo) newImage(header.get(), "IMG/HomeScene/logo.png", 85.88, 21.85)->y = 9;
  if (o.left == LeftButton::Home) addHomeButton();
  if (o.left == LeftButton::Back) cornerButton(true, "IMG/ToolsScene/back.png", o.backWidth, o.backHeight, o.back);
  if (o.settings) addSettingsButton();
  if (o.right) cornerButton(false, o.right->image, o.right->width, o.right->height, o.right->action);
  // Placed only after its children are in. 27.5 is half of the top bar's 55 points, which puts the
  // image's top edge at topSide.
  placeByCentre(*header, m.centerX, m.topSide + 27.5);
  if (o.bar) bar = createBottomBar();
  buildContent(o.content, o.extraWidth, o.locked, o.scrollBackground);
}

// None and Group return early and leave the stacking order alone. Fixed and Scroll go on to raise
// the header, since their new content would otherwise be drawn over it.
void Screen::buildContent(Content kind, double extraWidth, bool locked, bool scrollBackground) {
  switch (kind) {
    case Content::None:
      return;
    case Content::Group:
      content = newGroup(container.get());
      content->debugName = "content";
      return;
    case Content::Fixed:
      content = newGroup(container.get());
      content->debugName = "content";
      content->x = m.leftSide;
      content->y = headerBottom();
      break;
    case Content::Scroll:
      makeContentScrollView(extraWidth, locked, scrollBackground);
      break;
  }
  header->toFront();
}

void Screen::addBackground(Background kind) {
  auto bg = newImage(container.get(), "IMG/HomeScene/bg.png", m.totalWidth, m.totalHeight);
  bg->x = m.centerX;
  bg->y = m.centerY;
  if (kind == Background::Plain) return;
  // Both focus-clearing kinds share one handler and differ only in this result, which decides
  // whether the touch goes on to objects below.
  bool handled = kind == Background::ClearsFocus;
  bg->touch = [handled](const TouchEvent& ev) {
    if (ev.phase == TouchPhase::Began) rt().setKeyboardFocus(nullptr);
    return handled;
  };
}

void Screen::makeHeader(const std::string& title, double titleSize) {
  header = newGroup(container.get());
  header->debugName = "header";
  newImage(header.get(), "IMG/HomeScene/topbar.png", m.totalWidth, 55);
  if (!title.empty())
    titleText =
        placeText(header.get(), title, 0, 9, kCentre, kWhite, {G().headerFont, titleSize, 0, eng::Align::Center});
}

// The image keeps its own size inside a 40 by 40 touch area. It is dimmed while pressed and
// restored on release; the action runs only if the touch was not cancelled.
pindleLib::TouchAreaButtonPtr Screen::cornerButton(bool left, const std::string& path, double w, double h,
                                                   std::function<void()> action) {
  auto b = pindleLib::newTouchAreaButton(header.get(), path, w, h, 40, 40);
  // The header's origin is its centre, so 20 is half the touch area in from the edge. With
  // totalWidth 320 the left button is at -139 and the right one at 140.
  b->x = left ? -m.totalWidth / 2 + 1 + 20 : m.totalWidth / 2 - 20;
  b->y = 9;
  b->touchBegan = [](pindleLib::TouchAreaButton& self, const TouchEvent&) { self.image()->setFillColor(0.6); };
  b->touchEnded = [action](pindleLib::TouchAreaButton& self, bool cancelled) {
    self.image()->setFillColor(1);
    if (!cancelled && action) action();
  };
  return b;
}

void Screen::addHomeButton() {
  cornerButton(true, "IMG/HomeScene/homeButton.png", 22, 20, [] {
    gotoScene(scene::kHome);
    changePage("home");
  });
}

void Screen::addSettingsButton() {
  cornerButton(false, "IMG/HomeScene/settingButton.png", 20, 20, [] {
    changePage("home");
    gotoScene(scene::kSettings);
  });
}

double Screen::headerBottom() const {
  if (!header || header->numChildren() == 0) return m.topSide + 55;
  // Child 0 is the top bar image because makeHeader() inserts it first. Inserting anything before
  // it would move the content of every screen that calls this.
  return header->child(0)->contentBounds().yMax;
}

void Screen::buildScrollContentFrom(double top) {
  makeContentScrollView(0, false, false, top);
  header->toFront();
}

void Screen::makeContentScrollView(double extraWidth, bool locked, bool showBackground, std::optional<double> from) {
  ScrollViewOptions o;
  double top = from ? *from : headerBottom();
  o.width = m.totalWidth + extraWidth;
  // bottomBarTopY counts from topSide while top is a screen coordinate, hence the added topSide.
  // With bottomBarTopY 525, topSide -44 and top 11 the height is 472, so the view ends at 483, 2
  // points below the bar's top edge at 481.
  o.height = G().bottomBarTopY - top + m.topSide + 2;
  // The view reaches under the bar; at the end of the range the content's last
  // item stands kBarClearance points above the bar's top.
  o.bottomInset = std::max(0.0, top + o.height - bottomBarTop() + kBarClearance);
  o.scrollWidth = m.totalWidth;
  o.scrollHeight = 5000;
  o.hideBackground = !showBackground;
  o.horizontalScrollDisabled = true;
  o.isLocked = locked;
  o.listener = [](const TouchEvent&) {};
  scrollView = newScrollView(o);
  // With the anchor at the top left corner, x and y below are the view's corner and not its
  // centre.
  scrollView->setAnchor(0, 0);
  scrollView->x = m.leftSide;
  scrollView->y = top;
  content = newGroup(container.get());
  content->debugName = "content";
  // content only wraps the scroll view: what should scroll goes into scrollView, and what is put
  // straight into content stays still.
  content->insert(scrollView);
}

void setFonts() {
  auto& g = G();
  const Platform platform = rt().services().device.platform;
  g.font1 = "HelveticaNeueCyr-Roman.otf";
  g.headerFont = "HelveticaNeueCyr-Bold.otf";
  g.boldedFont = "HelveticaNeueCyr-Bold.otf";
  g.italicFont = "HelveticaNeueCyr-Italic.otf";
  g.buttonsFont = "HelveticaNeueCyr-Light.otf";
  g.fontOffsetY = platform == Platform::Ios ? 4 : 0;
  g.boldOffsetY = platform == Platform::Ios ? -4 : platform == Platform::Android ? -1 : 0;
}

}  // namespace app
