/*
 * Implements the display tree: editing the parent and child links, composing transforms, and
 * measuring boxes. A group holds shared pointers to its children while each child keeps a plain
 * pointer back, so the functions that move or remove an object update both sides. Positions are
 * local to the parent; content coordinates come from walking the parent chain up to the root. The
 * removed flag is kept in step with the tree for whole subtrees.
 */
#include "engine/core/display.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.hpp"
#include "engine/core/visible.hpp"

namespace eng {

// The result applies this transform first and o second. With a scale of 2 here and a shift of 10
// in o, x = 3 goes to 6 and then 16; the other order would give 26.
Affine Affine::then(const Affine& o) const {
  Affine r;
  r.a = o.a * a + o.c * b;
  r.b = o.b * a + o.d * b;
  r.c = o.a * c + o.c * d;
  r.d = o.b * c + o.d * d;
  r.tx = o.a * tx + o.c * ty + o.tx;
  r.ty = o.b * tx + o.d * ty + o.ty;
  return r;
}

// Leaves out untouched and returns false when the determinant is 0, as with a zero scale. out must
// be a different object, because a to d are still read while its fields are written.
bool Affine::invert(Affine& out) const {
  double det = a * d - b * c;
  if (det == 0) return false;
  out.a = d / det;
  out.b = -b / det;
  out.c = -c / det;
  out.d = a / det;
  // Uses the inverted out.a to out.d, so it must follow them. For a = 2 and tx = 10, out.a is 0.5
  // and out.tx is -5, which takes 16 back to 3.
  out.tx = -(out.a * tx + out.c * ty);
  out.ty = -(out.b * tx + out.d * ty);
  return true;
}

Object::~Object() = default;

bool Object::onStage() const {
  if (removed_) return false;
  const Object* o = this;
  while (o->parent_) o = o->parent_;
  return Runtime::hasCurrent() && o == &Runtime::current().stage();
}

void Object::markRemoved() {
  if (removed_) return;
  // Set before the callback runs, so a removeSelf from inside it returns at once.
  removed_ = true;
  if (Runtime::hasCurrent()) Runtime::current().cancelTransitions(this);
  if (onRemoved) {
    // Moved out first, so the callback runs once and may install a new one on the object.
    auto cb = std::move(onRemoved);
    onRemoved = nullptr;
    cb();
  }
  if (isGroup()) {
    // Children are marked but stay in children_, so the subtree can be inserted again as a whole.
    for (auto& c : static_cast<Group*>(this)->children_) c->markRemoved();
  }
}

void Object::markInserted() {
  removed_ = false;
  if (isGroup())
    for (auto& c : static_cast<Group*>(this)->children_) c->markInserted();
}

void Object::removeSelf() {
  if (removed_) return;
  // The parent's list may hold the last owning pointer; keep stops the object from being freed by
  // the erase while its own method still runs.
  ObjectPtr keep;
  if (parent_) {
    Group* p = parent_;
    int i = p->indexOf(this);
    if (i >= 0) {
      keep = p->children_[i];
      p->children_.erase(p->children_.begin() + i);
    }
    parent_ = nullptr;
  }
  markRemoved();
  if (keep && Runtime::hasCurrent()) Runtime::current().retire(std::move(keep));
}

void Object::toFront() {
  if (!parent_) return;
  Group* p = parent_;
  int i = p->indexOf(this);
  // The last child is the front-most, so there is nothing to do when it is already there.
  if (i < 0 || i == static_cast<int>(p->children_.size()) - 1) return;
  ObjectPtr self = p->children_[i];
  p->children_.erase(p->children_.begin() + i);
  p->children_.push_back(self);
}

void Object::toBack() {
  if (!parent_) return;
  Group* p = parent_;
  int i = p->indexOf(this);
  if (i <= 0) return;
  ObjectPtr self = p->children_[i];
  p->children_.erase(p->children_.begin() + i);
  p->children_.insert(p->children_.begin(), self);
}

Affine Object::localTransform() const {
  // Most objects are not turned: no sine and cosine on every walk.
  if (rotation == 0) return {xScale, 0, 0, yScale, x, y};
  // Scale applies first, then rotation, then the move to x, y. At 90 degrees with xScale 2, the
  // local point (1, 0) lands at (0, 2) from the origin. The anchor plays no part here; localBox
  // accounts for it.
  double r = rotation * M_PI / 180.0;
  double cs = std::cos(r), sn = std::sin(r);
  Affine t;
  t.a = cs * xScale;
  t.b = sn * xScale;
  t.c = -sn * yScale;
  t.d = cs * yScale;
  t.tx = x;
  t.ty = y;
  return t;
}

Affine Object::contentTransform() const {
  Affine t = localTransform();
  for (const Group* p = parent_; p; p = p->parent_) t = t.then(p->localTransform());
  return t;
}

Bounds Object::localBox() const {
  double w = width(), h = height();
  // The local origin is the anchor point: a width of 100 gives -50 to 50 at anchor 0.5, and 0 to
  // 100 at anchor 0.
  return {-anchorX * w, -anchorY * h, (1 - anchorX) * w, (1 - anchorY) * h};
}

Bounds Object::contentBounds() const { return transformedBox(contentTransform(), localBox()); }

void Object::contentToLocal(double cx, double cy, double& lx, double& ly) const {
  Affine inv;
  // A zero scale on the object or an ancestor cannot be inverted; the point then becomes (0, 0).
  if (!contentTransform().invert(inv)) {
    lx = ly = 0;
    return;
  }
  inv.apply(cx, cy, lx, ly);
}

void Object::localToContent(double lx, double ly, double& cx, double& cy) const {
  contentTransform().apply(lx, ly, cx, cy);
}

bool Object::visibleOnStage() const {
  if (removed_) return false;
  for (const Object* o = this; o; o = o->parent_)
    if (!o->isVisible) return false;
  return onStage();
}

double Object::effectiveAlpha() const {
  double a = 1;
  for (const Object* o = this; o; o = o->parent_) a *= o->alpha;
  return a;
}

// --- Group -------------------------------------------------------------------

void Group::insertAt(size_t index, const ObjectPtr& child) {
  if (!child || child.get() == this) return;
  // child may refer to the very slot in the old parent's list that is erased below, so a copy is
  // held.
  ObjectPtr keep = child;
  if (child->parent_) {
    Group* old = child->parent_;
    int i = old->indexOf(child.get());
    if (i >= 0) old->children_.erase(old->children_.begin() + i);
  }
  child->parent_ = this;
  child->markInserted();
  // Clamped after the erase, since a move within one group shortens the list: with three children,
  // index 3 becomes 2.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<long>(index), keep);
}

int Group::indexOf(const Object* o) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == o) return static_cast<int>(i);
  return -1;
}

void Group::removeChild(Object* o) {
  if (o && o->parent_ == this) o->removeSelf();
}

Bounds Group::localBox() const {
  Bounds r{0, 0, -1, -1};
  bool any = false;
  for (auto& c : children_) {
    Bounds cb = transformedBox(c->localTransform(), c->localBox());
    // An empty group without a clip is skipped, or its zero-sized box would stretch the union to
    // its origin.
    if (c->isGroup() && static_cast<Group*>(c.get())->numChildren() == 0 && !static_cast<Group*>(c.get())->clipLocal())
      continue;
    if (!any) {
      r = cb;
      any = true;
    } else {
      r.xMin = std::min(r.xMin, cb.xMin);
      r.yMin = std::min(r.yMin, cb.yMin);
      r.xMax = std::max(r.xMax, cb.xMax);
      r.yMax = std::max(r.yMax, cb.yMax);
    }
  }
  // The clip stands in only when no child counted; it does not trim the union.
  if (auto clip = clipLocal()) {
    if (!any) return *clip;
  }
  return any ? r : Bounds{0, 0, 0, 0};
}

Bounds Group::contentBounds() const { return transformedBox(contentTransform(), localBox()); }

// --- Text --------------------------------------------------------------------

void Text::setText(const std::string& t) {
  text_ = t;
  relayout();
}

void Text::relayout() {
  // Without a text service the old size stays until the next relayout.
  if (!Runtime::hasCurrent() || !Runtime::current().services().text) return;
  auto sz = Runtime::current().services().text->measure(text_, font, fontSize, wrapWidth);
  // Wrapped text reports the full wrap width, even when its lines are shorter.
  width_ = wrapWidth > 0 ? wrapWidth : sz.width;
  height_ = fixedHeight > 0 ? fixedHeight : sz.height;
}

void forEachObject(const ObjectPtr& root, const std::function<void(const ObjectPtr&)>& fn, bool visibleOnly) {
  if (!root || (visibleOnly && !root->isVisible)) return;
  fn(root);
  if (!root->isGroup()) return;
  // Copied after fn(root), so children that fn adds to root are visited too.
  auto kids = std::static_pointer_cast<Group>(root)->children();  // fn may change the tree
  for (auto& c : kids) forEachObject(c, fn, visibleOnly);
}

}  // namespace eng
