/*
 * Scrolling works by moving one inner content group: drags, coasting and timed scrolls feed
 * offsets to moveTo, which clamps them, and sync then places the group and calls the scrolled
 * hook. A touch, a coast and a scrollTo compete for the same offset, so starting one first stops
 * the others. The text field keeps its text here and turns user actions into listener events.
 */
#include "engine/core/controls.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/guard.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/visible.hpp"

namespace eng {

// --- ScrollView ------------------------------------------------------------------

ScrollView::ScrollView(const ScrollViewOptions& opt)
    : Group(Kind::ScrollView),
      viewW_(opt.width),
      viewH_(opt.height),
      bottomInset_(opt.bottomInset),
      locked_(opt.isLocked),
      hDisabled_(opt.horizontalScrollDisabled),
      vDisabled_(opt.verticalScrollDisabled),
      hideBg_(opt.hideBackground),
      bg_(opt.backgroundColor) {
  listener = opt.listener;
  content_ = std::make_shared<Group>();
  content_->debugName = "scrollContent";
  insert(content_);
  // Virtual dispatch stops at this class during construction, so a derived scrolled() does not run
  // here.
  sync();
}

// The touch handler needs an owning shared_ptr, which exists only after make_shared returns, so it
// cannot be set in the constructor.
std::shared_ptr<ScrollView> ScrollView::make(const ScrollViewOptions& opt) {
  auto sv = std::make_shared<ScrollView>(opt);
  installTouch(sv);
  return sv;
}

void ScrollView::installTouch(const std::shared_ptr<ScrollView>& sv) {
  // The view owns this handler; a strong pointer in it would be a cycle that keeps the view alive.
  std::weak_ptr<ScrollView> w = sv;
  sv->touch = [w](const TouchEvent& ev) {
    auto self = w.lock();
    return self ? self->onTouch(ev) : false;
  };
}

Bounds ScrollView::localBox() const {
  return {-anchorX * viewW_, -anchorY * viewH_, (1 - anchorX) * viewW_, (1 - anchorY) * viewH_};
}

void ScrollView::setAnchor(double ax, double ay) {
  anchorX = ax;
  anchorY = ay;
  sync();
}

void ScrollView::sync() {
  Bounds b = localBox();
  content_->x = b.xMin;
  content_->y = b.yMin + offset_;
  scrolled();
}

double ScrollView::contentHeight() const {
  if (fixedHeight_) return *fixedHeight_;
  // Within one drag and its momentum the content is measured once (again
  // only when children come or go), not on every step.
  bool gesture = dragging_ || momentumId_ != 0;
  if (gesture && measured_ && measuredChildren_ == content_->numChildren()) return *measured_;
  double h = 0;
  for (auto& c : content_->children()) h = std::max(h, transformedBox(c->localTransform(), c->localBox()).yMax);
  if (gesture) {
    measured_ = h;
    measuredChildren_ = content_->numChildren();
  }
  return h;
}

void ScrollView::setContentHeight(std::optional<double> h) {
  fixedHeight_ = h;
  moveTo(offset_);
}

// A 480 high view with inset 40 and content 1000 gives 480 - 40 - 1000 = -560. Content of 300
// gives 140, capped to 0, so short content does not scroll.
double ScrollView::minContentY() const { return std::min(0.0, viewH_ - bottomInset_ - contentHeight()); }

void ScrollView::setContentY(double y) {
  stopScroll();
  moveTo(y);
}

// minContentY() is at most 0, which keeps the clamp's bounds in order.
void ScrollView::moveTo(double y) {
  offset_ = std::clamp(y, minContentY(), 0.0);
  sync();
}

void ScrollView::drag(const TouchEvent& ev) {
  if (locked_ || vDisabled_) return;
  moveTo(startOffset_ + (ev.y - startY_));
  double t = Runtime::hasCurrent() ? rt().now() : 0;
  double dt = t - lastT_;
  // Speed is in points per millisecond. With no time passed the last speed stays, which avoids a
  // division by zero.
  if (dt > 0) velocity_ = (ev.y - lastY_) / dt;
  lastY_ = ev.y;
  lastT_ = t;
}

bool ScrollView::onTouch(const TouchEvent& ev) {
  auto self = std::static_pointer_cast<ScrollView>(shared_from_this());
  switch (ev.phase) {
    case TouchPhase::Began:
      stopMomentum();
      stopScroll();
      // Drops the height kept from the last gesture, so this one measures the content afresh.
      measured_.reset();
      rt().setFocus(self, ev.id);
      dragging_ = true;
      startY_ = ev.y;
      startOffset_ = offset_;
      lastY_ = ev.y;
      lastT_ = rt().now();
      velocity_ = 0;
      break;
    case TouchPhase::Moved:
      if (dragging_) drag(ev);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      if (dragging_) {
        dragging_ = false;
        rt().clearFocus(ev.id);
        // A finger that rested 100 ms or more before lifting leaves the view where it is.
        if (!locked_ && !vDisabled_ && rt().now() - lastT_ < 100) startMomentum();
      }
      break;
  }
  if (listener) listener(ev);
  return true;
}

void ScrollView::takeFocus(const TouchEvent& ev) {
  auto self = std::static_pointer_cast<ScrollView>(shared_from_this());
  stopMomentum();
  stopScroll();
  measured_.reset();
  rt().setFocus(self, ev.id);
  dragging_ = true;
  // The drag counts from where the finger went down, so the slide that
  // triggered the hand-over already scrolls.
  startY_ = ev.yStart;
  startOffset_ = offset_;
  lastY_ = ev.yStart;
  lastT_ = rt().now();
  drag(ev);
  if (listener) listener(ev);
}

void ScrollView::startMomentum() {
  if (std::abs(velocity_) < 0.05) return;
  double last = rt().now();
  // The coast ends with the view, so the step may hold the view itself.
  momentumId_ = rt().animate(shared_from_this(), Runtime::kUntilDone, Easing::Linear, [this, last](double) mutable {
    double now = rt().now();
    double dt = std::max(0.0, now - last);
    last = now;
    double before = offset_;
    moveTo(offset_ + velocity_ * dt);
    // The decay is 0.95 per 60th of a second whatever the frame rate: a step of 33.3 ms multiplies
    // the speed by 0.95 squared, about 0.90.
    velocity_ *= std::pow(0.95, dt / (1000.0 / 60.0));
    // An unchanged offset, as at either end of the range, ends the coast even while speed remains.
    if (std::abs(velocity_) >= 0.02 && offset_ != before) return true;
    momentumId_ = 0;
    return false;
  });
}

void ScrollView::stopMomentum() {
  if (momentumId_ && Runtime::hasCurrent()) rt().removeEnterFrame(momentumId_);
  momentumId_ = 0;
}

void ScrollView::scrollTo(double y, double ms) {
  stopScroll();
  stopMomentum();
  const double from = offset_;
  // The animation ends with the view, so the step may hold the view itself.
  scrollId_ = rt().animate(shared_from_this(), ms, Easing::Linear, [this, from, y](double t) {
    // Uses moveTo because setContentY would stop this very animation. From 0 to -200, t = 0.5
    // gives -100; a target beyond the range stops at its edge.
    moveTo(from + (y - from) * t);
    if (t >= 1) scrollId_ = 0;
  });
}

void ScrollView::stopScroll() {
  if (scrollId_ && Runtime::hasCurrent()) rt().removeEnterFrame(scrollId_);
  scrollId_ = 0;
}

// --- TextField -------------------------------------------------------------------

TextField::TextField(double w, double h, bool multiline) : Object(Kind::TextField), multiline_(multiline) {
  width_ = w;
  height_ = h;
}

std::shared_ptr<TextField> TextField::make(Group* parent, double x, double y, double w, double h, bool multiline) {
  auto f = std::make_shared<TextField>(w, h, multiline);
  f->x = x;
  f->y = y;
  // A touch on the field gives it the keyboard (headless; real widgets take
  // their own clicks on the Qt backend).
  f->touch = guard(f, [](TextField& self, const TouchEvent& ev) {
    // A touch on a field that already has the keyboard raises no second Began.
    if (ev.phase == TouchPhase::Began && rt().keyboardFocus().get() != &self) {
      rt().setKeyboardFocus(self.shared_from_this());
      self.userBegin();
    }
    return true;
  });
  if (parent) parent->insert(f);
  if (Runtime::hasCurrent() && rt().services().natives) rt().services().natives->attach(f);
  return f;
}

void TextField::userBegin() {
  if (listener) listener({FieldPhase::Began, text_, text_});
}

void TextField::userInput(const std::string& newText) {
  // The old text is copied before the assignment, so the listener gets both and text() already
  // returns the new one.
  std::string old = text_;
  text_ = newText;
  if (listener) listener({FieldPhase::Editing, text_, old});
}

void TextField::userEnd() {
  if (listener) listener({FieldPhase::Ended, text_, text_});
}

void TextField::userSubmit() {
  if (listener) listener({FieldPhase::Submitted, text_, text_});
}

}  // namespace eng
