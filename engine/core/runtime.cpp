/*
 * Drives the engine one frame at a time and routes input to the display tree. A frame moves the
 * clock on, then runs queued callbacks, due timers, transitions, per-frame listeners and the
 * render hook in that order, so drawing sees the results of the rest. Callbacks may change the
 * lists they are called from, so the loops search again after each call and run a callback that
 * was copied or moved out first. Touches go straight to a focused object, else to the objects hit,
 * front to back, and last to the global listeners.
 */
#include "engine/core/runtime.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/core/scene.hpp"
#include "engine/core/visible.hpp"

namespace eng {

namespace {
// Set by the newest Runtime and not owned. Code must check hasCurrent() before current() when a
// runtime may not exist, since current() dereferences this unchecked.
Runtime* g_current = nullptr;
}

// OutQuad starts fast and slows down: t = 0.5 gives -0.5 * (0.5 - 2) = 0.75. Both curves map 0 to
// 0 and 1 to 1, and t outside that range is clamped.
double ease(Easing e, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (e) {
    case Easing::OutQuad:
      return -t * (t - 2);
    case Easing::Linear:
    default:
      return t;
  }
}

Runtime::Runtime(Services services) : services_(std::move(services)) {
  g_current = this;
  stage_ = std::make_shared<Group>();
  stage_->debugName = "stage";
  sceneLayer_ = std::make_shared<Group>();
  sceneLayer_->debugName = "sceneLayer";
  // Inserted before anything else can reach the stage, which makes the scene layer child 0.
  stage_->insert(sceneLayer_);
  scenes_ = std::make_unique<SceneManager>(*this);
}

Runtime::~Runtime() {
  // The scenes go first, while the stage, the lists and current() still work for whatever their
  // teardown calls.
  scenes_.reset();
  enterFrame_.clear();
  timers_.clear();
  transitions_.clear();
  posted_.clear();
  graveyard_.clear();
  stage_.reset();
  sceneLayer_.reset();
  // A runtime made later may have taken over the pointer; it must not be cleared from under that
  // one.
  if (g_current == this) g_current = nullptr;
}

Runtime& Runtime::current() { return *g_current; }
bool Runtime::hasCurrent() { return g_current != nullptr; }

// --- metrics -------------------------------------------------------------------

void Runtime::configureContent(double width, double height) {
  metrics_.contentWidth = width;
  metrics_.contentHeight = height;
  recompute();
}

void Runtime::setPixelSize(double pw, double ph, double safeTop, double safeBottom, double safeLeft,
                           double safeRight) {
  pixelW_ = pw;
  pixelH_ = ph;
  safeT_ = safeTop;
  safeB_ = safeBottom;
  safeL_ = safeLeft;
  safeR_ = safeRight;
  recompute();
  if (onResize) onResize();
}

// Fits the whole content area into the screen and shares the spare room equally on both sides.
// With content 320 x 480 and 640 x 1136 pixels, scale is min(2, 2.37) = 2, the visible height is
// 568 and originY is -(568 - 480) / 2 = -44. Safe insets arrive in pixels, hence the division by
// scale.
void Runtime::recompute() {
  auto& m = metrics_;
  // Without usable sizes the previous metrics stay, which also avoids dividing by zero.
  if (pixelW_ <= 0 || pixelH_ <= 0 || m.contentWidth <= 0 || m.contentHeight <= 0) return;
  m.scale = std::min(pixelW_ / m.contentWidth, pixelH_ / m.contentHeight);
  m.actualWidth = pixelW_ / m.scale;
  m.actualHeight = pixelH_ / m.scale;
  m.originX = -(m.actualWidth - m.contentWidth) / 2;
  m.originY = -(m.actualHeight - m.contentHeight) / 2;
  m.safeX = m.originX + safeL_ / m.scale;
  m.safeY = m.originY + safeT_ / m.scale;
  m.safeWidth = m.actualWidth - (safeL_ + safeR_) / m.scale;
  m.safeHeight = m.actualHeight - (safeT_ + safeB_) / m.scale;
}

// --- frame ---------------------------------------------------------------------

void Runtime::post(std::function<void()> fn) {
  wake();
  posted_.push_back(std::move(fn));
}

// An empty weak pointer looks the same as an expired one, so hasOwner tells an entry that never
// had an owner, and so never lapses, from one whose owner was freed.
bool Runtime::ownerGone(const std::weak_ptr<Object>& w, bool hasOwner) const {
  if (!hasOwner) return false;
  auto p = w.lock();
  return !p || p->removed();
}

void Runtime::frame(double nowMs) {
  // Time never runs backwards, even if the backend reports an earlier time than catchUp() did.
  nowMs_ = std::max(nowMs_, nowMs);
  ++frames_;
  inFrame_ = true;
  worked_ = !posted_.empty();

  // Queued input, network and timer callbacks.
  std::deque<std::function<void()>> work;
  // Swapped out so that a callback which posts again queues for the next frame and cannot keep
  // this loop going.
  work.swap(posted_);
  while (!work.empty()) {
    auto fn = std::move(work.front());
    work.pop_front();
    if (fn) fn();
  }

  // Timers, in order of due time; a callback may add or cancel timers.
  for (;;) {
    // The search starts over after each call because the callback may have changed timers_. A
    // timer added with no delay is already due and runs in this same frame.
    int best = -1;
    for (size_t i = 0; i < timers_.size(); ++i) {
      if (timers_[i].due <= nowMs_ && (best < 0 || timers_[i].due < timers_[best].due)) best = static_cast<int>(i);
    }
    if (best < 0) break;
    Timer& t = timers_[best];
    int id = t.id;
    if (ownerGone(t.owner, t.hasOwner)) {
      timers_.erase(timers_.begin() + best);
      continue;
    }
    // Copied and rescheduled before the call: the callback may cancel its own timer or add others,
    // after which t would no longer be valid.
    auto fn = t.fn;
    if (t.remaining == 1) {
      timers_.erase(timers_.begin() + best);
    } else {
      if (t.remaining > 1) --t.remaining;
      // Counts from the old due time, not from now, so a late frame catches up. With a delay of 20
      // due at 20, a frame at 50 runs it twice (20 and 40) and leaves it due at 60. The minimum of
      // 1 ms makes a repeating timer with no delay leave the loop in the end.
      t.due += std::max(1.0, t.delay);
    }
    (void)id;
    worked_ = true;
    if (fn) fn();
  }

  runTweens();

  // Per-frame listeners in registration order; added ones start next frame.
  std::vector<int> ids;
  ids.reserve(enterFrame_.size());
  for (auto& l : enterFrame_) ids.push_back(l.id);
  for (int id : ids) {
    auto it = std::find_if(enterFrame_.begin(), enterFrame_.end(), [&](const Listener& l) { return l.id == id; });
    if (it == enterFrame_.end()) continue;
    if (ownerGone(it->owner, it->hasOwner)) {
      enterFrame_.erase(it);
      continue;
    }
    // Watchers do not count as work, otherwise needsFrames() would stay true for as long as one is
    // registered.
    worked_ = worked_ || !it->watcher;
    auto fn = it->fn;  // copy: the listener may remove itself
    if (fn) fn();
  }

  if (render) render();
  // Removed objects are let go only after render, so code earlier in the frame could still hold
  // plain references to them.
  graveyard_.clear();
  inFrame_ = false;
}

bool Runtime::needsFrames() const {
  if (worked_ || !posted_.empty()) return true;
  if (std::any_of(enterFrame_.begin(), enterFrame_.end(), [](const Listener& l) { return !l.watcher; })) return true;
  auto due = nextDue();
  return due && *due <= nowMs_;
}

std::optional<double> Runtime::nextDue() const {
  std::optional<double> due;
  auto consider = [&](double t) { due = due ? std::min(*due, t) : t; };
  for (auto& t : timers_) consider(t.due);
  // A transition under way is due now, as it changes with each frame; one still waiting is due
  // when its delay ends.
  for (auto& t : transitions_) consider(t.begun ? nowMs_ : t.start + t.spec.delay);
  return due;
}

int Runtime::listen(std::function<void()> fn, std::weak_ptr<Object> owner, bool watcher) {
  wake();
  int id = nextId_++;
  // Must be read before owner is moved into the entry.
  bool has = !owner.expired();
  enterFrame_.push_back({id, std::move(fn), std::move(owner), has, watcher});
  return id;
}

int Runtime::addEnterFrame(std::function<void()> fn, std::weak_ptr<Object> owner) {
  return listen(std::move(fn), std::move(owner), false);
}

int Runtime::addWatcher(std::function<void()> fn, std::weak_ptr<Object> owner) {
  return listen(std::move(fn), std::move(owner), true);
}

void Runtime::removeEnterFrame(int id) {
  enterFrame_.erase(std::remove_if(enterFrame_.begin(), enterFrame_.end(), [&](const Listener& l) { return l.id == id; }),
                    enterFrame_.end());
}

bool Runtime::hasEnterFrame(int id) const {
  return std::any_of(enterFrame_.begin(), enterFrame_.end(), [&](const Listener& l) { return l.id == id; });
}

size_t Runtime::enterFrameCount() const { return enterFrame_.size(); }

int Runtime::animate(std::weak_ptr<Object> owner, double ms, Easing easing, std::function<bool(double)> step) {
  wake();  // a clock that stopped brings the time on before the start is taken
  const double start = nowMs_;
  const bool timed = std::isfinite(ms);
  // The listener has to know its own id to remove itself, but the id exists only once
  // addEnterFrame returns. The shared box is filled in afterwards, before the listener can first
  // run.
  auto id = std::make_shared<int>(0);
  *id = addEnterFrame(
      [this, start, ms, timed, easing, step = std::move(step), id] {
        // With ms = 200 and start = 1000, a frame at 1050 gives t = 0.25, which OutQuad turns into
        // 0.4375. A length of 0 or less gives one call with 1.
        double t = !timed ? 0 : ms <= 0 ? 1 : std::min(1.0, (nowMs_ - start) / ms);
        bool more = step(timed ? ease(easing, t) : 0);
        if (!more || (timed && t >= 1)) removeEnterFrame(*id);
      },
      std::move(owner));
  return *id;
}

int Runtime::timer(double delayMs, std::function<void()> fn, int iterations, std::weak_ptr<Object> owner) {
  wake();
  int id = nextId_++;
  bool has = !owner.expired();
  timers_.push_back({id, nowMs_ + delayMs, delayMs, iterations, std::move(fn), std::move(owner), has});
  return id;
}

void Runtime::cancelTimer(int id) {
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.id == id; }),
                timers_.end());
}

int Runtime::transition(const ObjectPtr& obj, TransitionSpec spec) {
  // Ids start at 1, so 0 can mean that no transition was made; cancelling 0 does nothing.
  if (!obj || obj->removed()) return 0;
  wake();
  int id = nextId_++;
  Tween tw{id, obj, std::move(spec), nowMs_, false, {}};
  transitions_.push_back(std::move(tw));
  return id;
}

void Runtime::cancelTransition(int id) {
  transitions_.erase(
      std::remove_if(transitions_.begin(), transitions_.end(), [&](const Tween& t) { return t.id == id; }),
      transitions_.end());
}

// Drops the object's transitions without calling onComplete, and also sweeps out those whose
// object has been freed.
void Runtime::cancelTransitions(const Object* obj) {
  transitions_.erase(std::remove_if(transitions_.begin(), transitions_.end(),
                                    [&](const Tween& t) {
                                      auto p = t.obj.lock();
                                      return !p || p.get() == obj;
                                    }),
                     transitions_.end());
}

static void applyProps(Object& o, const TransitionProps& p) {
  if (p.x) o.x = *p.x;
  if (p.y) o.y = *p.y;
  if (p.alpha) o.alpha = *p.alpha;
  if (p.xScale) o.xScale = *p.xScale;
  if (p.yScale) o.yScale = *p.yScale;
  if (p.rotation) o.rotation = *p.rotation;
}

static double lerp(double a, double b, double k) { return a + (b - a) * k; }

// Works on the ids present at the start, so a transition added by an onComplete waits for the next
// frame. When two transitions drive the same property, the one added later writes last and wins.
void Runtime::runTweens() {
  std::vector<int> ids;
  for (auto& t : transitions_) ids.push_back(t.id);
  for (int id : ids) {
    auto it = std::find_if(transitions_.begin(), transitions_.end(), [&](const Tween& t) { return t.id == id; });
    if (it == transitions_.end()) continue;
    auto obj = it->obj.lock();
    if (!obj || obj->removed()) {
      // The object is gone, so onComplete is not called either.
      transitions_.erase(it);
      continue;
    }
    double begin = it->start + it->spec.delay;
    if (nowMs_ < begin) continue;
    worked_ = true;
    // Start values are read here, after the delay and after from is applied, so changes made to
    // the object while it waited are respected. Only properties named in to are captured, and the
    // lerps below rely on that when they dereference fr.
    if (!it->begun) {
      it->begun = true;
      if (it->spec.from) applyProps(*obj, *it->spec.from);
      TransitionProps f;
      const auto& to = it->spec.to;
      if (to.x) f.x = obj->x;
      if (to.y) f.y = obj->y;
      if (to.alpha) f.alpha = obj->alpha;
      if (to.xScale) f.xScale = obj->xScale;
      if (to.yScale) f.yScale = obj->yScale;
      if (to.rotation) f.rotation = obj->rotation;
      it->fromValues = f;
    }
    // Measured from the planned begin, not from the first frame seen: with start 0, delay 100 and
    // time 500, a frame at 225 gives k = 0.25, so a linear x from 0 to 100 stands at 25. A time of
    // 0 or less finishes at once.
    double k = it->spec.time <= 0 ? 1.0 : (nowMs_ - begin) / it->spec.time;
    bool done = k >= 1.0;
    double e = done ? 1.0 : ease(it->spec.easing, k);
    const auto& to = it->spec.to;
    const auto& fr = it->fromValues;
    if (to.x) obj->x = lerp(*fr.x, *to.x, e);
    if (to.y) obj->y = lerp(*fr.y, *to.y, e);
    if (to.alpha) obj->alpha = lerp(*fr.alpha, *to.alpha, e);
    if (to.xScale) obj->xScale = lerp(*fr.xScale, *to.xScale, e);
    if (to.yScale) obj->yScale = lerp(*fr.yScale, *to.yScale, e);
    if (to.rotation) obj->rotation = lerp(*fr.rotation, *to.rotation, e);
    if (done) {
      // Taken out and erased first, so that the callback can start or cancel transitions. After
      // the erase, it, to and fr must not be used.
      auto cb = std::move(it->spec.onComplete);
      transitions_.erase(it);
      if (cb) cb();
    }
  }
}

// --- touch ---------------------------------------------------------------------

void Runtime::hitList(Object& o, const Affine& parent, double x, double y, std::vector<ObjectPtr>& out,
                      bool& anyHit) {
  // Reports whether the point lies on anything in this subtree, even on objects without a touch
  // handler; a parent group uses it to decide whether its own handler applies.
  anyHit = false;
  // isHitTestable keeps a hidden or fully transparent object touchable, but the next line still
  // rules out a hidden group with all its children.
  if (!o.isVisible && !o.isHitTestable) return;
  if (o.isGroup() && !o.isVisible) return;
  if (!o.isGroup() && o.alpha <= 0 && !o.isHitTestable) return;
  Affine t = o.localTransform().then(parent), inv;
  // A transform that cannot be inverted, such as one with a scale of 0, leaves no local point to
  // test.
  if (!t.invert(inv)) return;
  double lx, ly;
  inv.apply(x, y, lx, ly);
  if (!o.isGroup()) {
    if (!o.localBox().contains(lx, ly)) return;
    anyHit = true;
    // The shared pointer keeps the object alive while handlers ahead of it in the list run.
    if (o.touch) out.push_back(o.shared_from_this());
    return;
  }
  auto& g = static_cast<Group&>(o);
  if (auto clip = g.clipLocal()) {
    if (!clip->contains(lx, ly)) return;
  } else {
    // A small group that lies elsewhere is passed over as a whole.
    Bounds box;
    if (inkBox(g, box) && !box.contains(lx, ly)) return;
  }
  // A scroll view takes a touch anywhere in its box, also on empty background.
  if (o.kind() == Kind::ScrollView) anyHit = true;
  // No handler runs during the walk: the children stay put.
  const auto& kids = g.children();
  // Later children are drawn on top, so they are asked first. The group itself is added after
  // them, which lets a touch rise from child to parent.
  for (size_t i = kids.size(); i-- > 0;) {
    bool hit = false;
    hitList(*kids[i], t, x, y, out, hit);
    anyHit = anyHit || hit;
  }
  if (anyHit && o.touch) out.push_back(o.shared_from_this());
}

void Runtime::dispatchTouch(TouchEvent ev) {
  if (ev.phase == TouchPhase::Began) {
    ev.xStart = ev.x;
    ev.yStart = ev.y;
  }
  auto fit = std::find_if(focus_.begin(), focus_.end(), [&](const Focus& f) { return f.touchId == ev.id; });
  if (fit != focus_.end()) {
    auto obj = fit->obj.lock();
    bool last = ev.phase == TouchPhase::Ended || ev.phase == TouchPhase::Cancelled;
    // Released before the handler runs, so the handler sees the touch as free. The touch is used
    // up here even when the focused object is gone; it does not fall through to others.
    if (last) focus_.erase(fit);
    if (obj && !obj->removed() && obj->touch) {
      ev.target = obj;
      auto fn = obj->touch;
      fn(ev);
    }
    return;
  }
  std::vector<ObjectPtr> hits;
  bool any = false;
  hitList(*stage_, Affine{}, ev.x, ev.y, hits, any);
  for (auto& h : hits) {
    // An earlier handler may have removed this object or cleared its handler since the list was
    // made.
    if (h->removed() || !h->touch) continue;
    // A focus taken by an earlier handler for this touch ends propagation.
    ev.target = h;
    auto fn = h->touch;
    if (fn(ev)) return;
    if (std::any_of(focus_.begin(), focus_.end(), [&](const Focus& f) { return f.touchId == ev.id; })) return;
  }
  // A copy, so that listeners can add or remove entries; such changes count from the next touch.
  auto globals = globalTouch_;
  for (auto& [id, fn] : globals) {
    if (fn && fn(ev)) return;
  }
}

// A touch has at most one focus, so a new one replaces the old, and a null object just clears it.
// The pointer held is weak and does not keep the object alive.
void Runtime::setFocus(const ObjectPtr& obj, int touchId) {
  clearFocus(touchId);
  if (obj) focus_.push_back({touchId, obj});
}

void Runtime::clearFocus(int touchId) {
  focus_.erase(std::remove_if(focus_.begin(), focus_.end(), [&](const Focus& f) { return f.touchId == touchId; }),
               focus_.end());
}

ObjectPtr Runtime::focusOf(int touchId) const {
  for (auto& f : focus_)
    if (f.touchId == touchId) return f.obj.lock();
  return nullptr;
}

int Runtime::addGlobalTouch(TouchListener fn) {
  int id = nextId_++;
  globalTouch_.push_back({id, std::move(fn)});
  return id;
}

void Runtime::removeGlobalTouch(int id) {
  globalTouch_.erase(std::remove_if(globalTouch_.begin(), globalTouch_.end(), [&](auto& p) { return p.first == id; }),
                     globalTouch_.end());
}

// --- keys ----------------------------------------------------------------------

int Runtime::addKeyListener(KeyListener fn) {
  int id = nextId_++;
  keys_.push_back({id, std::move(fn)});
  return id;
}

void Runtime::removeKeyListener(int id) {
  keys_.erase(std::remove_if(keys_.begin(), keys_.end(), [&](auto& p) { return p.first == id; }), keys_.end());
}

bool Runtime::dispatchKey(const KeyEvent& ev) {
  auto ls = keys_;
  bool handled = false;
  // Unlike touches, a key goes to each listener even after one has handled it.
  for (auto& [id, fn] : ls) {
    if (fn && fn(ev)) handled = true;
  }
  return handled;
}

void Runtime::setKeyboardFocus(const ObjectPtr& field) {
  keyboardFocus_ = field;
  if (services_.natives) services_.natives->setKeyboardFocus(field);
}

void Runtime::retire(ObjectPtr obj) { graveyard_.push_back(std::move(obj)); }

void Runtime::print(const std::string& line) {
  // Drops the oldest lines in one large block, so the costly shift of the vector is rare: at 20001
  // lines the next print removes 10000 and leaves 10002 with the new one.
  if (console_.size() > 20000) console_.erase(console_.begin(), console_.begin() + 10000);
  console_.push_back(line);
  if (echoConsole) std::cout << line << std::endl;
}

}  // namespace eng
