/*
 * Creates display objects and inserts each into the given parent, or into the stage when the
 * parent is null. Texts go through setUpText, which alone applies the doubled size and the half
 * scale. The other helpers move or shrink an object that already exists, working from its content
 * bounds.
 */
#include "shell/drawing.hpp"

#include <algorithm>

#include "engine/core/runtime.hpp"

namespace app {

using namespace eng;

void detail::setUpText(const TextPtr& t, Group* parent, const std::string& text, double x, double y, Anchor anchor,
                       const Color& colour, const TextStyle& style) {
  t->font = style.font;
  t->fontSize = style.size * 2;
  t->wrapWidth = style.wrap * 2;
  t->fixedHeight = style.height;
  t->align = style.align;
  t->setText(text);
  t->x = x;
  t->y = y;
  t->xScale = t->yScale = 0.5;
  // Kept apart from xScale so that shrinkToWidth has a fixed base for its lower limit, however
  // often it runs.
  t->baseScale = 0.5;
  t->anchorX = anchor.x;
  t->anchorY = anchor.y;
  t->fill = colour;
  (parent ? *parent : rt().stage()).insert(t);
}

TextPtr newTextFromOptions(const TextOptions& o) {
  return placeText(o.parent, o.text, o.x, o.y, kCentre, kWhite, {o.font, o.fontSize, o.width, o.align, o.height});
}

std::shared_ptr<Image> newImage(Group* parent, const std::string& path, double w, double h) {
  auto img = std::make_shared<Image>(path, w, h);
  (parent ? *parent : rt().stage()).insert(img);
  return img;
}

std::shared_ptr<RectObj> newRect(Group* parent, double x, double y, double w, double h) {
  auto r = std::make_shared<RectObj>(w, h);
  r->x = x;
  r->y = y;
  (parent ? *parent : rt().stage()).insert(r);
  return r;
}

std::shared_ptr<Group> newGroup(Group* parent) {
  auto g = std::make_shared<Group>();
  (parent ? *parent : rt().stage()).insert(g);
  return g;
}

void placeByCentre(Object& o, double x, double y) {
  Bounds b = o.contentBounds();
  // The shift is measured in content units but added to parent coordinates, so the parent must not
  // be scaled or rotated.
  o.x += x - b.centerX();
  o.y += y - b.centerY();
}

void shrinkToWidth(eng::Text& t, double room) {
  // A wrapped text's box is its wrap width; a word too long to break runs past it.
  double width = t.contentBounds().width();
  if (auto* measurer = eng::rt().services().text)
    width = std::max(width, measurer->measure(t.text(), t.font, t.fontSize, t.wrapWidth).width * t.xScale);
  if (width <= room || width <= 0) return;
  // A text 200 wide at scale 0.5 in a room of 100 gets 0.25. The floor for a base of 0.5 is 0.125.
  double scale = std::max(0.25 * t.baseScale, t.xScale * std::max(room, 1.0) / width);
  t.xScale = t.yScale = scale;
}

}  // namespace app
