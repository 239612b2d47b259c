/*
 * Drives the engine core through a `Headless` instance and checks geometry, touch delivery, object
 * lifetime, timing, frame demand, scrolling and scene changes. Each test builds its own
 * `Headless`, inserts objects on that runtime's stage, then moves the clock or sends input and
 * reads the result. Handlers and callbacks write to locals captured by reference, so those locals
 * must outlive the calls that run them. The scene test is the exception: its scenes log into a
 * global list, which has to be cleared before use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/controls.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/headless/headless.hpp"

using namespace eng;
using eng::headless::Headless;

namespace {

// The position is that of the anchor, which is the centre unless a test changes it: y 150 with
// height 100 spans 100..200. The parent holds the object too, so a caller may drop the returned
// pointer.
std::shared_ptr<RectObj> rectAt(Group& parent, double x, double y, double w, double h) {
  auto r = std::make_shared<RectObj>(w, h);
  r->x = x;
  r->y = y;
  parent.insert(r);
  return r;
}

}  // namespace

TEST(Display, BoundsFollowAnchorsScaleAndParents) {
  Headless h;
  auto g = std::make_shared<Group>();
  g->x = 100;
  g->y = 50;
  h.runtime().stage().insert(g);
  auto r = rectAt(*g, 10, 20, 40, 30);
  r->anchorX = 0;
  r->anchorY = 0;
  r->xScale = 0.5;
  // With a top-left anchor the left edge is 100 + 10 = 110 and the right edge 110 + 40 * 0.5 =
  // 130. The y scale is untouched, so y runs from 50 + 20 = 70 to 100.
  auto b = r->contentBounds();
  EXPECT_DOUBLE_EQ(b.xMin, 110);
  EXPECT_DOUBLE_EQ(b.yMin, 70);
  EXPECT_DOUBLE_EQ(b.xMax, 130);
  EXPECT_DOUBLE_EQ(b.yMax, 100);
  // A group's bounds come from its child, not from its own position at (100, 50).
  auto gb = g->contentBounds();
  EXPECT_DOUBLE_EQ(gb.xMin, 110);
  EXPECT_DOUBLE_EQ(gb.yMax, 100);
}

TEST(Touch, FrontMostHandlerWinsUnhandledFallsThroughThenGlobals) {
  Headless h;
  auto& st = h.runtime().stage();
  std::vector<std::string> got;
  auto back = rectAt(st, 50, 50, 100, 100);
  back->touch = [&](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) got.push_back("back");
    return true;
  };
  // Inserted after `back` at the same centre, so it lies in front and is asked first.
  auto front = rectAt(st, 50, 50, 20, 20);
  bool frontHandles = false;
  front->touch = [&](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) got.push_back("front");
    return frontHandles;
  };
  // Reached when no object has handled the touch, so the tap that `back` takes never gets here.
  h.runtime().addGlobalTouch([&](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) got.push_back("global");
    return false;
  });
  // `front` returns false, so the touch falls to `back`, whose true ends the search before the
  // global listener.
  h.tap(50, 50);
  EXPECT_EQ(got, (std::vector<std::string>{"front", "back"}));
  got.clear();
  frontHandles = true;
  h.tap(50, 50);
  EXPECT_EQ(got, (std::vector<std::string>{"front"}));
  got.clear();
  h.tap(300, 300);
  EXPECT_EQ(got, (std::vector<std::string>{"global"}));
}

TEST(Touch, InvisibleObjectsTakeTouchesOnlyWhenHitTestable) {
  Headless h;
  int n = 0;
  auto r = rectAt(h.runtime().stage(), 50, 50, 100, 100);
  r->touch = [&](const TouchEvent&) { ++n; return true; };
  r->isVisible = false;
  h.tap(50, 50);
  EXPECT_EQ(n, 0);
  // Being hit while invisible is opt-in; the same tap that was ignored above now lands.
  r->isHitTestable = true;
  h.tap(50, 50);
  EXPECT_EQ(n, 2);  // began and ended
}

TEST(Touch, FocusSendsLaterPhasesToOwnerAndClippingLimitsHits) {
  Headless h;
  auto clip = std::make_shared<Container>();
  clip->clip = {0, 0, 100, 100};
  h.runtime().stage().insert(clip);
  auto inside = rectAt(*clip, 50, 150, 100, 100);  // spans 100..200, outside the clip
  int hits = 0;
  inside->touch = [&](const TouchEvent&) { ++hits; return true; };
  h.tap(50, 150);
  EXPECT_EQ(hits, 0);

  auto btn = rectAt(h.runtime().stage(), 200, 200, 20, 20);
  std::vector<TouchPhase> phases;
  btn->touch = [&](const TouchEvent& e) {
    phases.push_back(e.phase);
    // Focus taken in Began is what keeps the moves coming: the button covers 190..210, and the
    // drag leaves that square on its way to 400.
    if (e.phase == TouchPhase::Began) h.runtime().setFocus(btn);
    return true;
  };
  h.drag(200, 200, 400, 400, 2);
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved, TouchPhase::Ended}));
  // No handler gives the focus up, so the end of the touch must release it.
  EXPECT_EQ(h.runtime().focusOf(), nullptr);
}

TEST(Lifetime, HandlerRemovingItsOwnObjectAndLateTimersAreSafe) {
  Headless h;
  auto g = std::make_shared<Group>();
  h.runtime().stage().insert(g);
  auto r = rectAt(*g, 50, 50, 40, 40);
  std::weak_ptr<RectObj> weak = r;
  int fired = 0;
  // The last argument is the owner. The timer (100 ms) and the transition (200 ms) would both
  // finish within the 500 ms advanced below if the owner stayed.
  h.runtime().timer(100, [&] { ++fired; }, 1, r);
  h.runtime().transition(r, {.to = {.x = 300}, .time = 200, .onComplete = [&] { ++fired; }});
  int frameRuns = 0;
  h.runtime().addEnterFrame([&] { ++frameRuns; }, r);
  // The handler captures a raw pointer because a shared one, stored in the object's own handler,
  // would form a cycle and `weak` could never expire.
  r->touch = [&, raw = r.get()](const TouchEvent&) {
    g->removeSelf();  // removes the object whose handler runs
    raw->x = 1;       // still alive until the frame ends
    return true;
  };
  // Leaves the group as the holder, so the checks below measure the engine's hold on the object
  // and not the test's.
  r.reset();
  h.touch(TouchPhase::Began, 50, 50);
  EXPECT_FALSE(weak.expired());
  g.reset();
  h.frame();
  EXPECT_TRUE(weak.expired());
  // Read after the frame that freed the object, so one later run of its listener would show as a
  // difference.
  int before = frameRuns;
  h.advance(500);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(frameRuns, before);
  EXPECT_EQ(h.runtime().activeTransitions(), 0u);
}

TEST(Lifetime, ReinsertedGroupBringsItsChildrenBack) {
  Headless h;
  auto g = std::make_shared<Group>();
  h.runtime().stage().insert(g);
  auto r = rectAt(*g, 10, 10, 5, 5);
  g->removeSelf();
  // Only the group was removed, yet the child reports it as well; reinserting the group must undo
  // this for both.
  EXPECT_TRUE(r->removed());
  h.runtime().stage().insert(g);
  EXPECT_FALSE(r->removed());
  EXPECT_TRUE(r->onStage());
}

TEST(Lifetime, AChildKeptPastItsFreedGroupHasNoParent) {
  Headless h;
  // Declared outside the block so that it outlives `g`, whose last reference in the test ends with
  // the block.
  std::shared_ptr<RectObj> kept;
  {
    auto g = std::make_shared<Group>();
    h.runtime().stage().insert(g);
    kept = rectAt(*g, 10, 10, 5, 5);
    g->removeSelf();
  }
  h.advance(20);  // the group is freed at the end of the frame
  // The parent link must read as null once the group is freed, or the two calls below would walk
  // into a dead object.
  EXPECT_EQ(kept->parent(), nullptr);
  EXPECT_FALSE(kept->visibleOnStage());
  EXPECT_DOUBLE_EQ(kept->effectiveAlpha(), 1);
}

TEST(Lifetime, GuardedCallbackDoesNothingOnceAnOwnerHasGone) {
  Headless h;
  auto g = std::make_shared<Group>();
  h.runtime().stage().insert(g);
  auto a = rectAt(*g, 10, 10, 5, 5), b = rectAt(*g, 20, 20, 5, 5);

  int calls = 0;
  // The guard hands the live owner to the callback ahead of the call's own arguments, so the
  // lambda need not capture `a` and keep it alive.
  std::function<bool(int)> one = guard(a, [&](RectObj& self, int n) {
    self.x = n;
    ++calls;
    return true;
  });
  // With several owners the callback runs only while both are there; losing `b` is enough to
  // silence it.
  std::function<void(int)> both = guard(owners(a, b), [&](RectObj& first, RectObj& second, int n) {
    first.y = second.y = n;
    ++calls;
  });
  // A callback that takes no owner parameter can be guarded too.
  std::function<int()> plain = guard(b, [&] { return ++calls; });

  EXPECT_TRUE(one(7));
  both(9);
  EXPECT_EQ(plain(), 3);
  EXPECT_EQ(a->x, 7);
  EXPECT_EQ(b->y, 9);

  b->removeSelf();  // removed from the tree counts as gone, before it is freed
  // A guarded call whose owner has gone returns the empty value of its type, here 0, and leaves
  // `calls` at 3.
  EXPECT_EQ(plain(), 0);
  both(1);
  EXPECT_TRUE(one(8)) << "the other owner is still there";
  std::weak_ptr<RectObj> wb = b;
  b.reset();
  h.frame();
  // Two guards still exist for `b`, so its expiry shows that they do not keep their owner alive.
  EXPECT_TRUE(wb.expired());
  a.reset();
  g->removeSelf();
  g.reset();
  h.frame();
  EXPECT_FALSE(one(9));
  // Three calls at first, then `one(8)`; the calls made after an owner had gone added nothing.
  EXPECT_EQ(calls, 4);
}

TEST(Timing, TimersRepeatAndTransitionsEase) {
  Headless h;
  int n = 0;
  // A count of 0 repeats until cancelled. In 260 ms it fires at 50, 100, 150, 200 and 250, hence
  // 5.
  int id = h.runtime().timer(50, [&] { ++n; }, 0);
  h.advance(260);
  EXPECT_EQ(n, 5);
  h.runtime().cancelTimer(id);
  h.advance(200);
  EXPECT_EQ(n, 5);

  // OutQuad is 1 - (1 - t)^2, so halfway gives 1 - 0.25 = 0.75.
  EXPECT_DOUBLE_EQ(ease(Easing::OutQuad, 0.5), 0.75);
  EXPECT_DOUBLE_EQ(ease(Easing::Linear, 0.25), 0.25);
  auto r = rectAt(h.runtime().stage(), 0, 0, 1, 1);
  bool done = false;
  h.runtime().transition(r, {.to = {.alpha = 0.0}, .time = 400, .delay = 100, .easing = Easing::OutQuad,
                             .onComplete = [&] { done = true; }});
  // Still inside the 100 ms delay, so alpha has not moved. The next advance brings the total to
  // 510 ms, past the end at 100 + 400.
  h.advance(90);
  EXPECT_DOUBLE_EQ(r->alpha, 1);
  h.advance(420);
  EXPECT_TRUE(done);
  EXPECT_DOUBLE_EQ(r->alpha, 0);
}

TEST(Timing, AnimationsStepOnTheFrameClockUntilDoneOrTheirOwnerGoes) {
  Headless h;
  auto& rt = h.runtime();
  auto owner = rectAt(rt.stage(), 0, 0, 1, 1);

  std::vector<double> shares;
  rt.animate(owner, 100, Easing::OutQuad, [&](double t) { shares.push_back(t); });
  h.advance(500);
  ASSERT_GE(shares.size(), 5u);
  EXPECT_GT(shares.front(), 0);
  // The callback gets the eased share; OutQuad passes 0.5 at about 29% of the time, so the first
  // step must come early in the 100 ms.
  EXPECT_LT(shares.front(), 0.5);
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
  EXPECT_EQ(std::count(shares.begin(), shares.end(), 1.0), 1) << "ends on the frame that reaches its time";

  int steps = 0;
  // Without a duration there is no share to report, so the callback gets 0 and its return value
  // decides: true at steps 1 and 2, false at 3, which ends it.
  rt.animate(owner, Runtime::kUntilDone, Easing::Linear, [&](double t) {
    EXPECT_EQ(t, 0);
    return ++steps < 3;
  });
  h.advance(200);
  EXPECT_EQ(steps, 3);

  int forever = 0;
  // A callback that returns nothing cannot end itself, so here the owner's removal has to.
  rt.animate(owner, Runtime::kUntilDone, Easing::Linear, [&](double) { ++forever; });
  h.frames(2);
  owner->removeSelf();
  h.frames(2);
  EXPECT_EQ(forever, 2);
  // Covers the three animations above: whether ended by time, by result or by owner, none may
  // leave a per-frame listener behind.
  EXPECT_EQ(rt.enterFrameCount(), 0u);
}

// What the frame clock may rest on: each addition asks for a frame (the
// backend's wake), then needs frames while it works and one frame after.
TEST(FrameClock, NeedsFramesWhileWorkRunsAndOneFrameAfter) {
  struct Case {
    const char* what;
    std::function<void(Runtime&, const ObjectPtr&)> add;
    bool needsAtOnce;
    int restsAfter;  // frames from the addition until no frame is needed; -1: never
  };
  // The queued callback rests after 2 frames, the one that runs it and one more. The watcher rests
  // after 1, which is just the frame the loop below forces.
  const std::vector<Case> cases = {
      {"a queued callback", [](Runtime& rt, const ObjectPtr&) { rt.post([] {}); }, true, 2},
      {"a transition of 100 ms",
       [](Runtime& rt, const ObjectPtr& o) { rt.transition(o, {.to = {.x = 50.0}, .time = 100}); }, true, 7},
      {"an animation of 100 ms",
       [](Runtime& rt, const ObjectPtr& o) { rt.animate(o, 100, Easing::Linear, [](double) {}); }, true, 7},
      {"a per-frame listener", [](Runtime& rt, const ObjectPtr& o) { rt.addEnterFrame([] {}, o); }, true, -1},
      {"a watcher", [](Runtime& rt, const ObjectPtr& o) { rt.addWatcher([] {}, o); }, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Headless h;
    auto& rt = h.runtime();
    auto obj = rectAt(rt.stage(), 0, 0, 1, 1);
    // Inserting the object may itself ask for frames; these let the clock come to rest so that
    // what follows is due to the addition alone.
    h.frames(2);
    ASSERT_FALSE(rt.needsFrames());
    int wakes = 0;
    rt.onWake = [&] { ++wakes; };
    c.add(rt, obj);
    EXPECT_GE(wakes, 1);
    EXPECT_EQ(rt.needsFrames(), c.needsAtOnce);
    int frames = 0;
    // The first frame runs even if none is needed, as for the watcher. The cap of 60 ends the loop
    // for the listener, which never rests and is then reported as -1.
    while (frames < 60 && (frames == 0 || rt.needsFrames())) {
      h.frame();
      ++frames;
    }
    EXPECT_EQ(rt.needsFrames() ? -1 : frames, c.restsAfter);
  }

  // A watcher runs in every frame there is, without asking for any.
  Headless h;
  auto& rt = h.runtime();
  int watched = 0, worked = 0;
  rt.addWatcher([&] { ++watched; });
  int id = rt.addEnterFrame([&] { ++worked; });
  h.frames(3);
  EXPECT_EQ(watched, 3);
  EXPECT_TRUE(rt.needsFrames());
  // With the listener gone the clock can rest. The watcher still sees both remaining frames (3 + 2
  // = 5), while `worked` stays at 3.
  rt.removeEnterFrame(id);
  h.frames(2);
  EXPECT_FALSE(rt.needsFrames());
  EXPECT_EQ(watched, 5);
  EXPECT_EQ(worked, 3);
}

TEST(FrameClock, ARestingClockWaitsForTheNextTimerOrDelayedTransition) {
  Headless h;
  auto& rt = h.runtime();
  h.frames(2);
  EXPECT_FALSE(rt.nextDue());
  auto r = rectAt(rt.stage(), 0, 0, 1, 1);
  double t0 = rt.now();
  bool fired = false;
  rt.timer(500, [&] { fired = true; });
  rt.transition(r, {.to = {.alpha = 0.0}, .time = 100, .delay = 300});
  ASSERT_TRUE(rt.nextDue());
  // The earlier of the two wins: the transition's delay ends at 300, the timer is due at 500.
  EXPECT_DOUBLE_EQ(*rt.nextDue(), t0 + 300);
  EXPECT_FALSE(rt.needsFrames()) << "nothing runs before the delay is up";

  // The clock stood; it starts again at the transition's start, whose frames run.
  rt.frame(t0 + 300);
  EXPECT_TRUE(rt.needsFrames());
  for (double t = t0 + 300; t <= t0 + 400; t += 20) rt.frame(t);
  // Steps past the end at 400, so the final alpha does not depend on the loop's sums landing
  // exactly there. The frame at 420 is the one after the work.
  rt.frame(t0 + 401);
  EXPECT_DOUBLE_EQ(r->alpha, 0);
  rt.frame(t0 + 420);
  EXPECT_FALSE(rt.needsFrames());
  EXPECT_DOUBLE_EQ(*rt.nextDue(), t0 + 500);

  // After a long stand the time jumps on: the timer due by then fires in the first frame.
  rt.frame(t0 + 5000);
  EXPECT_TRUE(fired);
  EXPECT_DOUBLE_EQ(rt.now(), t0 + 5000);
  EXPECT_FALSE(rt.nextDue());
}

TEST(ScrollViewControl, DragsVerticallyWithinContentAndLocks) {
  Headless h;
  ScrollViewOptions o;
  o.width = 200;
  o.height = 100;
  auto sv = ScrollView::make(o);
  sv->setAnchor(0, 0);
  h.runtime().stage().insert(sv);
  auto item = std::make_shared<RectObj>(200, 300);
  item->anchorX = item->anchorY = 0;
  sv->add(item);
  // The lowest offset is view height less content height: 100 - 300 = -200.
  EXPECT_DOUBLE_EQ(sv->minContentY(), -200);
  h.drag(100, 90, 100, 40, 5);
  h.advance(1000);
  // The finger moved 50 points up, but the content may coast on after release, so the test accepts
  // a range instead of one value.
  EXPECT_LE(sv->contentY(), -50);
  EXPECT_GE(sv->contentY(), -200);
  // An offset set from code is clamped to the same range as a drag.
  sv->setContentY(-1000);
  EXPECT_DOUBLE_EQ(sv->contentY(), -200);
  sv->setContentY(0);
  sv->setIsLocked(true);
  h.drag(100, 90, 100, 10, 5);
  EXPECT_DOUBLE_EQ(sv->contentY(), 0);
  // Children outside the view are clipped from hits.
  int hits = 0;
  item->touch = [&](const TouchEvent&) { ++hits; return true; };
  // y 150 lies within the item, which is 300 high, but below the view's 100 points.
  h.tap(100, 150);
  EXPECT_EQ(hits, 0);
}

TEST(ScrollViewControl, ScrollToRunsItsTimeAndYieldsToTheUser) {
  Headless h;
  auto sv = ScrollView::make({.width = 200, .height = 100});
  sv->setAnchor(0, 0);
  h.runtime().stage().insert(sv);
  auto item = std::make_shared<RectObj>(200, 300);
  item->anchorX = item->anchorY = 0;
  sv->add(item);

  sv->scrollTo(-150, 400);
  // Half the time has passed, so the offset must be strictly between start and target whatever the
  // easing.
  h.advance(200);
  EXPECT_LT(sv->contentY(), 0);
  EXPECT_GT(sv->contentY(), -150);
  h.advance(200);
  EXPECT_DOUBLE_EQ(sv->contentY(), -150);
  h.advance(100);
  EXPECT_DOUBLE_EQ(sv->contentY(), -150) << "ended";
  sv->scrollTo(-1000, 400);
  h.advance(400);
  EXPECT_DOUBLE_EQ(sv->contentY(), -200) << "within the range";

  // A finger on the view, or an offset set outright, stops it where it stands.
  struct Stop {
    const char* name;
    std::function<void()> act;
  } stops[] = {{"touch", [&] { h.touch(TouchPhase::Began, 100, 50); }}, {"set", [&] { sv->setContentY(-30); }}};
  // Both ways of stopping get the same check: note the offset right after the act, then see that
  // the remaining 300 ms of the scroll no longer move it.
  for (auto& s : stops) {
    sv->setContentY(0);
    sv->scrollTo(-150, 400);
    h.advance(100);
    s.act();
    double at = sv->contentY();
    h.advance(400);
    EXPECT_DOUBLE_EQ(sv->contentY(), at) << s.name;
    h.touch(TouchPhase::Ended, 100, 50);
  }
}

namespace {
// Shared by the scenes below, in the order their methods run.
std::vector<std::string> g_order;
std::string phaseName(const SceneEvent& e) { return e.phase == ScenePhase::Will ? "will" : "did"; }
struct OrderScene : Scene {
  void create(const SceneEvent&) override { g_order.push_back(name + ":create"); }
  void show(const SceneEvent& e) override { g_order.push_back(name + ":show:" + phaseName(e)); }
  void hide(const SceneEvent& e) override { g_order.push_back(name + ":hide:" + phaseName(e)); }
  int visits = 0;
};
// One class under two names; the log tells the two apart by `name`, which must therefore be set
// before `create` runs.
ENG_REGISTER_SCENE("test.A", OrderScene);
ENG_REGISTER_SCENE("test.B", OrderScene);
}  // namespace

TEST(Scenes, ChangeOrderNamesAndVariables) {
  Headless h;
  auto& sm = h.runtime().scenes();
  g_order.clear();
  sm.gotoScene("test.A");
  // Held weakly so that the test itself does not keep the old view alive.
  auto viewA = std::weak_ptr<Group>(sm.currentScene()->view);
  sm.gotoScene("test.B");
  // The old scene is hidden completely, both phases, before the new one is created.
  EXPECT_EQ(g_order, (std::vector<std::string>{"test.A:create", "test.A:show:will", "test.A:show:did",
                                                "test.A:hide:will", "test.A:hide:did", "test.B:create",
                                                "test.B:show:will", "test.B:show:did"}));
  EXPECT_EQ(sm.currentName(), "test.B");
  EXPECT_EQ(sm.previousName(), "test.A");
  // The old view is released by the end of a frame, not by the scene change alone.
  h.frame();
  EXPECT_TRUE(viewA.expired());
  // An unknown name is refused and leaves the current scene in place.
  EXPECT_FALSE(sm.gotoScene("test.missing"));
  EXPECT_EQ(sm.currentName(), "test.B");
  sm.setVariable("k", 3);
  EXPECT_EQ(sm.getVariable("k"), 3);
  // A variable that was never set reads as null instead of failing.
  EXPECT_TRUE(sm.getVariable("none").is_null());
}
