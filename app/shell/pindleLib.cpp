/*
 * Makes touch buttons and the rows of menu tiles built from them. Both button kinds run on one
 * touch handler, in which isFocus says whether the button still owns the touch; callers add
 * behaviour through touchBegan, touchMoved and touchEnded. Label buttons and tiles are simple
 * buttons with text laid over them. Where a scroll view is given, a vertical slide passes the
 * touch to it and the button's release no longer fires.
 */
#include "shell/pindleLib.hpp"

#include <cmath>

#include "shell/drawing.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/runtime.hpp"
#include "shell/globals.hpp"

namespace pindleLib {

using namespace eng;

// The children are found by position: newTouchAreaButton inserts the image first and the area
// second. The casts are unchecked, so that order must hold.
std::shared_ptr<Image> TouchAreaButton::image() const {
  return numChildren() > 0 ? std::static_pointer_cast<Image>(child(0)) : nullptr;
}

std::shared_ptr<RectObj> TouchAreaButton::area() const {
  return numChildren() > 1 ? std::static_pointer_cast<RectObj>(child(1)) : nullptr;
}

namespace {

// The library's back: the last back or home corner button made.
struct BackState {
  // Weak, so back() gives null once the button has been destroyed.
  std::weak_ptr<TouchAreaButton> button;
};
BackState& backState() { return app::moduleState<BackState>(); }

// The touch handler both button kinds share. A move outside the bounds
// cancels the touch when cancelsOutside says so; otherwise the button keeps it.
template <class B, class Began, class CancelsOutside>
TouchListener buttonHandler(const std::shared_ptr<B>& button, Began began, CancelsOutside cancelsOutside) {
  return guard(button, [began, cancelsOutside](B& self, const TouchEvent& ev) -> bool {
    switch (ev.phase) {
      case TouchPhase::Began:
        // Taking the focus sends the rest of this touch here even after it leaves the button.
        rt().setFocus(self.shared_from_this(), ev.id);
        self.isFocus = true;
        began(self, ev);
        return true;
      case TouchPhase::Moved:
        if (!self.isFocus) return false;
        if (cancelsOutside(self) && !self.contentBounds().contains(ev.x, ev.y)) {
          // With isFocus dropped, the Ended that follows returns early, so touchEnded runs only
          // once for a touch.
          self.isFocus = false;
          rt().clearFocus(ev.id);
          if (self.touchEnded) self.touchEnded(self, true);
          return true;
        }
        if (self.touchMoved) self.touchMoved(self, ev);
        return true;
      case TouchPhase::Ended:
        if (!self.isFocus) return false;
        self.isFocus = false;
        rt().clearFocus(ev.id);
        if (self.touchEnded) self.touchEnded(self, false);
        return true;
      case TouchPhase::Cancelled:
        return false;
    }
    return false;
  });
}

}  // namespace

SimpleButtonPtr newSimpleButton(Group* parent, const std::string& path, double w, double h) {
  auto b = std::make_shared<SimpleButton>(path, w, h);
  (parent ? *parent : rt().stage()).insert(b);
  // While this is true, a release outside the button still counts. The handler reads it on every
  // move, so it can be changed after the button is made.
  b->notRemoveTouch = true;
  b->touch = buttonHandler(
      b,
      [](SimpleButton& self, const TouchEvent&) {
        if (self.touchBegan) self.touchBegan(self);
      },
      [](SimpleButton& self) { return !self.notRemoveTouch; });
  return b;
}

TouchAreaButtonPtr newTouchAreaButton(Group* parent, const std::string& path, double w, double h, double touchW,
                                      double touchH) {
  auto b = std::make_shared<TouchAreaButton>();
  // Without a parent the button is not put on display, whereas newSimpleButton falls back to the
  // stage.
  if (parent) parent->insert(b);
  b->insert(std::make_shared<Image>(path, w, h));
  auto area = std::make_shared<RectObj>(touchW, touchH);
  area->isVisible = false;
  area->isHitTestable = true;
  b->insert(area);
  b->touch = buttonHandler(
      b,
      [](TouchAreaButton& self, const TouchEvent& ev) {
        if (self.touchBegan) self.touchBegan(self, ev);
      },
      [](TouchAreaButton&) { return true; });
  // The picture's path alone decides this, and the newest match replaces the one before.
  if (path == "IMG/HomeScene/homeButton.png" || path == "IMG/ToolsScene/back.png") backState().button = b;
  return b;
}

TouchAreaButtonPtr back() { return backState().button.lock(); }
void resetBack() { backState().button.reset(); }

bool scrollHandOver(const TouchEvent& ev, const std::shared_ptr<ScrollView>& sv) {
  if (!sv || sv->removed()) return false;
  // Exactly 10 points still belongs to the button: a slide from y 200 to 210 stays, one to 211
  // goes to the view.
  if (std::abs(ev.y - ev.yStart) <= 10) return false;
  sv->takeFocus(ev);
  return true;
}

std::function<void(SimpleButton&, const TouchEvent&)> handOverOnSlide(std::weak_ptr<ScrollView> sv) {
  return [sv](SimpleButton& b, const TouchEvent& ev) {
    if (std::abs(ev.y - ev.yStart) > 10) {
      // touchEnded will not run for this touch, so the colour it would restore is restored here.
      // Clearing isFocus is what keeps the release from firing.
      b.setFillColor(1);
      b.isFocus = false;
      scrollHandOver(ev, sv.lock());
    }
  };
}

// --- label buttons ---------------------------------------------------------------

void LabelButton::setPosition(double x, double y) {
  button->x = x;
  button->y = y;
  label->x = x;
  label->y = y + app::G().buttonsOffsetY + (button->width() == 108 ? 1 : 0);
}

void LabelButton::removeSelf() {
  if (label) label->removeSelf();
  if (button) button->removeSelf();
}

// The label is a sibling of the button, not its child, so moving or removing one leaves the other
// behind; setPosition and removeSelf deal with both.
LabelButton newLabelButton(Group* parent, const LabelButtonOptions& opt) {
  LabelButton lb;
  lb.button = newSimpleButton(parent, opt.image, opt.width, opt.height);
  lb.label = app::placeText(parent, opt.text, 0, 0, app::kCentre, app::kWhite,
                            {opt.font.empty() ? app::G().buttonsFont : opt.font, opt.fontSize, 0, eng::Align::Center});
  lb.setPosition(opt.x, opt.y);
  // Copied because opt belongs to the caller and may be gone when the touch comes.
  auto onRelease = opt.onRelease;
  std::weak_ptr<ScrollView> sv = opt.handOverTo;
  bool handOver = static_cast<bool>(opt.handOverTo);
  lb.button->touchBegan = [](SimpleButton& b) { b.setFillColor(0.7); };
  if (handOver) {
    lb.button->touchMoved = handOverOnSlide(sv);
  }
  lb.button->touchEnded = [onRelease](SimpleButton& b, bool cancelled) {
    b.setFillColor(1);
    if (!cancelled && onRelease) onRelease();
  };
  return lb;
}

// --- menu tiles --------------------------------------------------------------------

std::vector<Tile> buildMenuTiles(const std::shared_ptr<ScrollView>& sv, const std::vector<MenuRow>& rows,
                                 const TileStyle& style) {
  std::vector<Tile> tiles;
  auto& content = sv->content();
  double w = app::G().totalWidth;
  double cx = sv->viewWidth() / 2;
  if (sv->viewWidth() != w) cx = w / 2;  // wider tool views keep tiles on the screen
  std::weak_ptr<ScrollView> wsv = sv;
  for (size_t i = 0; i < rows.size(); ++i) {
    const MenuRow& row = rows[i];
    Tile t;
    // Blocks are 78 high but 77 apart, so neighbours overlap by one point: the first covers 0 to
    // 78, the second 77 to 155.
    double y = 39 + 77.0 * static_cast<double>(i);
    t.block = newSimpleButton(&content, "IMG/HomeScene/tableBlock.png", w, 78);
    t.block->x = cx;
    t.block->y = y;
    double left = cx - w / 2, right = cx + w / 2;
    bool showArrow = style.arrow && (!style.arrowOnlyForMultipleVideos || row.isMultipleVideos);
    if (showArrow) {
      t.arrow = app::newImage(&content, "IMG/HomeScene/arrow.png", 9.52, 13.09);
      t.arrow->x = right - 11 - 9.52 / 2;
      t.arrow->y = y;
    }
    double side = style.iconSide;
    // An iconSlot of 0 or less means the icon's own side. The slot is kept even for a row without
    // an icon, so the titles line up: with a slot of 77 the text starts at left + 89.
    double slot = style.iconSlot > 0 ? style.iconSlot : side;
    if (!row.iconPath.empty()) {
      t.icon = app::newImage(&content, row.iconPath, side, side);
      t.icon->x = left + slot / 2;
      t.icon->y = y;
      t.icon->isVisible = row.isIconVisible;
    }
    double textLeft = left + slot + 12;
    if (style.twoLine) {
      t.title = app::placeText(&content, row.title, textLeft, y - 7, app::kMiddleLeft, app::kInk,
                               {app::G().font1, style.titleSize});
      t.description = app::placeText(&content, row.description, textLeft, y + 2, app::kTopLeft, app::grey(0.3),
                                     {app::G().font1, 10, style.descriptionWrap});
    } else {
      t.title = app::placeText(&content, row.title, textLeft, y, app::kMiddleLeft, app::kInk,
                               {app::G().font1, 13, style.oneLineWrap});
    }
    auto cb = row.callback;
    t.block->touchBegan = [](SimpleButton& b) { b.setFillColor(0.7); };
    t.block->touchMoved = handOverOnSlide(wsv);
    // A slide of more than 10 points has already given the touch away, so a scroll that starts on
    // a tile opens nothing.
    t.block->touchEnded = [cb](SimpleButton& b, bool) {
      b.setFillColor(1);
      if (cb) cb();
    };
    tiles.push_back(t);
  }
  return tiles;
}

}  // namespace pindleLib
